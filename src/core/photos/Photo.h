#pragma once

#include "core/frame/BorderSettingInfo.h"
#include "core/frame/TemplateSettingInfo.h"
#include "core/photos/ImageThumbnail.h"
#include "core/photos/PhotoBasicEntity.h"

#include <QObject>
#include <QString>

#include <memory>

class FrameState;
class QUndoStack;

// One imported photo: its file, what the import read from it (the thumbnail
// and the facts), its frame settings and its own history of frame edits.
// Photos are held by shared pointer, so a photo keeps its identity (the
// current photo, undo steps, "every photo but the current one") however the
// photo set changes around it. Lives on the UI thread; a worker only ever
// sees copies of what it needs (the path, a snapshot of the frame).
class Photo : public QObject {
    Q_OBJECT
public:
    explicit Photo(QString path, PhotoBasicEntity facts = {}, ImageThumbnail thumb = {});
    ~Photo() override;

    // The file as imported; a photo never changes its file.
    const QString file;
    // What reading the file gave (set through setRead).
    ImageThumbnail thumbnail;
    PhotoBasicEntity basicEntity;
    // The frame: texts, logo and custom texts; template, options and the
    // placed texts, logo and line.
    BorderSettingInfo borderSettingInfo;
    TemplateSettingInfo templateSettingInfo;

    // The file was read (at import, or again when it changed on disk): the
    // thumbnail and the facts are replaced.
    void setRead(ImageThumbnail thumb, PhotoBasicEntity facts);

    // The photo's own history of frame edits; it stays with the photo while
    // other photos are shown, and while the photo is out of the set.
    QUndoStack* undoStack() const { return _undoStack; }

    // Puts a frame state of the history back (undo and redo) and says so.
    void restoreFrame(const FrameState& state);

Q_SIGNALS:
    // A new thumbnail (or the reason there is none).
    void thumbnailUpdated();
    // New facts: sizes, dates, EXIF rows.
    void metaInfoUpdated();
    // A frame state came back from the history; `newPicture`: the framed
    // picture itself changes (another template, the shade), not only what
    // is placed on it.
    void frameRestored(bool newPicture);

private:
    QUndoStack* _undoStack;
};

using PhotoPtr = std::shared_ptr<Photo>;
