#pragma once

#include "core/photos/Photo.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <utility>

class ImportRun;
class QUndoStack;

// The photos the user has opened, in the order they were added, and which of
// them is current (shown in the preview, edited by the panels). It adds
// photos (a file already in the set is not added again), reads the new ones
// in the background, and removes photos; each removal is one step of the
// set's own history, apart from the photos' histories of frame edits.
//
// Changing the current photo here only changes which photo it is: the photo
// service's setSelectFileIndex also prepares and renders it.
class PhotoSet : public QObject {
    Q_OBJECT
public:
    explicit PhotoSet(QObject* parent = nullptr);
    ~PhotoSet() override;

    const QList<PhotoPtr>& photos() const { return _photos; }
    int size() const { return int(_photos.size()); }
    bool isEmpty() const { return _photos.isEmpty(); }
    // The photo at `index`; null outside the set.
    PhotoPtr at(int index) const;
    // -1 when the photo is not in the set.
    int indexOf(const PhotoPtr& photo) const;

    // The current photo and its place; null and -1 when there is none.
    const PhotoPtr& current() const { return _current; }
    int currentIndex() const { return indexOf(_current); }
    // Makes photo `index` current; -1 (or any index outside the set): none.
    void setCurrent(int index);

    // What an addition did: the photos added, in order, and how many of the
    // files were in the set already (or named twice).
    struct Added {
        QList<PhotoPtr> photos;
        int alreadyThere = 0;
    };
    // New photos for the files not in the set yet (the same file under
    // another name counts as there: see fileIdentity), appended and read in
    // the background.
    Added addFiles(const QStringList& paths);
    // How many of these files addFiles would add.
    int countNew(const QStringList& paths) const;
    // Appends photos as they are, without reading them.
    void add(const QList<PhotoPtr>& photos);

    // Takes photos out of the set as one undoable step ("Remove from list");
    // when the current photo goes, its neighbour (the next, else the one
    // before) becomes current. Returns whether anything was removed.
    bool remove(const QList<PhotoPtr>& photos);
    // Takes every photo out as one undoable step ("Clear list").
    bool clear();
    // The removals and clearings, the last kHistorySteps of them.
    QUndoStack* undoStack() const { return _undoStack; }
    static constexpr int kHistorySteps = 20;

    // Photos are still being read.
    bool importing() const { return !_runs.isEmpty(); }

    // What names one file: its device and inode (so "a.jpg", "./a.jpg", a
    // link or a hard link to it, another letter case on a vfat card are
    // one), else the clean absolute path.
    static QString fileIdentity(const QString& path);

Q_SIGNALS:
    // Photos were added, removed or put back.
    void photosChanged();
    void currentChanged();
    // A photo has been read by the import (its thumbnail and facts are in);
    // `first`: it is the first photo of its addition.
    void photoRead(const PhotoPtr& photo, bool first);
    // Another five photos of an import have been read.
    void batchRead();
    // An import has read all its photos; `unreadable` of them could not be
    // read (their thumbnails carry the reason).
    void importEnded(int photos, int unreadable);

private:
    friend class RemovePhotosCommand;
    // Takes the photos out; a current photo among them gives way to its
    // neighbour. Returns where each one was, in ascending order.
    QList<std::pair<int, PhotoPtr>> takeOut(const QList<PhotoPtr>& photos);
    // Puts photos back at the places they had, with `current` current.
    void putBack(const QList<std::pair<int, PhotoPtr>>& places, const PhotoPtr& current);
    bool removeAsStep(const QList<PhotoPtr>& photos, const QString& text);
    void setCurrentPhoto(const PhotoPtr& photo);

    QList<PhotoPtr> _photos;
    PhotoPtr _current;
    QList<ImportRun*> _runs;
    QUndoStack* _undoStack;
};
