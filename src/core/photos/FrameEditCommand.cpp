/*
 * Records a photo's frame before and after an edit, so undo restores the first and redo the
 * second, with the first redo skipped because the edit was already made. mergeWith folds later
 * steps of the same key, session and photo into one step, which becomes obsolete once it ends
 * where it began. ApplyToAllCommand undoes or redoes its batch's step on each other photo's own
 * stack, then runs `afterwards` once.
 */
#include "core/photos/FrameEditCommand.h"

#include <QUndoStack>

FrameEditCommand::FrameEditCommand(const PhotoPtr& photo, FrameState before, FrameState after,
                                   const QString& text, QString mergeKey, int session, quint64 batch)
    : HistoryStep(text), _photo(photo), _before(std::move(before)), _after(std::move(after)),
      _mergeKey(std::move(mergeKey)), _session(session), _batch(batch) {}

void FrameEditCommand::undo() {
    stampUndone();
    if (const PhotoPtr photo = _photo.lock())
        photo->restoreFrame(_before);
}

void FrameEditCommand::redo() {
    stampDone();
    if (_skipRedo) {
        _skipRedo = false;
        return;
    }
    if (const PhotoPtr photo = _photo.lock())
        photo->restoreFrame(_after);
}

bool FrameEditCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const FrameEditCommand*>(other);
    if (!next || next->_mergeKey != _mergeKey || next->_session != _session ||
        next->_photo.lock() != _photo.lock())
        return false;
    // This step keeps its own _before and takes the newer _after, so the merged step runs from the
    // first state to the last.
    _after = next->_after;
    stampDone();
    // Typing a field back to what it held leaves no step behind.
    setObsolete(_before.sameAs(_after));
    return true;
}

void FrameEditCommand::replaceCustomText(qint64 id, const QString& from, const QString& text) {
    // Both states get the text, so undo and redo each keep the place name.
    _before.replaceCustomText(id, from, text);
    _after.replaceCustomText(id, from, text);
}

ApplyToAllCommand::ApplyToAllCommand(QList<std::weak_ptr<Photo>> photos, quint64 batch, const QString& text,
                                     std::function<void()> afterwards)
    : HistoryStep(text), _photos(std::move(photos)), _afterwards(std::move(afterwards)), _batch(batch) {}

namespace {

bool isStepOf(const QUndoCommand* command, quint64 batch) {
    const auto* edit = dynamic_cast<const FrameEditCommand*>(command);
    return edit && edit->batch() == batch;
}

} // namespace

void ApplyToAllCommand::undo() {
    stampUndone();
    for (const std::weak_ptr<Photo>& weak : _photos) {
        const PhotoPtr photo = weak.lock();
        // A photo that no longer exists, or has no stack, is skipped.
        QUndoStack* stack = photo ? photo->undoStack() : nullptr;
        // Only the step just below the stack's index is undone, and only if it is this batch's; a
        // photo edited since has a later step there and keeps it.
        if (stack && stack->index() > 0 && isStepOf(stack->command(stack->index() - 1), _batch))
            stack->undo();
    }
    if (_afterwards)
        _afterwards();
}

void ApplyToAllCommand::redo() {
    stampDone();
    if (_skipRedo) {
        _skipRedo = false;
        return;
    }
    for (const std::weak_ptr<Photo>& weak : _photos) {
        const PhotoPtr photo = weak.lock();
        QUndoStack* stack = photo ? photo->undoStack() : nullptr;
        // The mirror of undo: only the step at the index, when it is this batch's.
        if (stack && stack->index() < stack->count() && isStepOf(stack->command(stack->index()), _batch))
            stack->redo();
    }
    if (_afterwards)
        _afterwards();
}
