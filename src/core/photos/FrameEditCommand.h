#pragma once

#include "core/photos/FrameState.h"
#include "core/photos/HistoryStep.h"
#include "core/photos/Photo.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// One undoable edit of one photo's frame: the frame as it was before and
// after. The edit itself has already been made when the step is recorded, so
// the first redo (the one QUndoStack::push runs) changes nothing.
//
// Steps with the same merge key in the same editing session become one step
// (the keystrokes of one field edit, the moves of one nudge series).
class FrameEditCommand : public HistoryStep {
public:
    FrameEditCommand(const PhotoPtr& photo, FrameState before, FrameState after, const QString& text,
                     QString mergeKey = {}, int session = 0, quint64 batch = 0);

    void undo() override;
    void redo() override;
    int id() const override { return _mergeKey.isEmpty() ? -1 : 1; }
    bool mergeWith(const QUndoCommand* other) override;

    // The "Apply to all" run this step belongs to (0: none).
    quint64 batch() const { return _batch; }
    const FrameState& before() const { return _before; }
    const FrameState& after() const { return _after; }
    // A place name that arrived for a custom text belongs to it in every
    // state that still shows the text it had when it was asked for.
    void replaceCustomText(qint64 id, const QString& from, const QString& text);

private:
    std::weak_ptr<Photo> _photo;
    FrameState _before;
    FrameState _after;
    QString _mergeKey;
    int _session;
    quint64 _batch;
    bool _skipRedo = true;
};

// "Apply to all" on the photo where it was chosen: its undo and redo take the
// step of the same run back or forward on every other photo, as long as that
// step is still where the photo's own history left it (a photo edited since
// keeps its later edits). `afterwards` runs once all of them are done (the
// views are told once).
class ApplyToAllCommand : public HistoryStep {
public:
    ApplyToAllCommand(QList<std::weak_ptr<Photo>> photos, quint64 batch, const QString& text,
                      std::function<void()> afterwards);

    void undo() override;
    void redo() override;

private:
    QList<std::weak_ptr<Photo>> _photos;
    std::function<void()> _afterwards;
    quint64 _batch;
    bool _skipRedo = true;
};
