#include "core/photos/FrameEditCommand.h"

#include "core/photos/PhotoService.h"

#include <QUndoStack>

FrameEditCommand::FrameEditCommand(PhotoService& service, const ImageDetailInfoPtr& photo, FrameState before,
                                   FrameState after, const QString& text, QString mergeKey, int session,
                                   quint64 batch)
    : QUndoCommand(text), _service(service), _photo(photo), _before(std::move(before)),
      _after(std::move(after)), _mergeKey(std::move(mergeKey)), _session(session), _batch(batch) {}

void FrameEditCommand::undo() {
    if (const ImageDetailInfoPtr photo = _photo.lock())
        _service.applyFrameState(photo, _before);
}

void FrameEditCommand::redo() {
    if (_skipRedo) {
        _skipRedo = false;
        return;
    }
    if (const ImageDetailInfoPtr photo = _photo.lock())
        _service.applyFrameState(photo, _after);
}

bool FrameEditCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const FrameEditCommand*>(other);
    if (!next || next->_mergeKey != _mergeKey || next->_session != _session ||
        next->_photo.lock() != _photo.lock())
        return false;
    _after = next->_after;
    // Typing a field back to what it held leaves no step behind.
    setObsolete(_before.sameAs(_after));
    return true;
}

void FrameEditCommand::replaceCustomText(qint64 id, const QString& from, const QString& text) {
    _before.replaceCustomText(id, from, text);
    _after.replaceCustomText(id, from, text);
}

ApplyToAllCommand::ApplyToAllCommand(PhotoService& service, QList<std::weak_ptr<ImageDetailInfo>> photos,
                                     quint64 batch, const QString& text)
    : QUndoCommand(text), _service(service), _photos(std::move(photos)), _batch(batch) {}

namespace {

bool isStepOf(const QUndoCommand* command, quint64 batch) {
    const auto* edit = dynamic_cast<const FrameEditCommand*>(command);
    return edit && edit->batch() == batch;
}

} // namespace

void ApplyToAllCommand::undo() {
    for (const std::weak_ptr<ImageDetailInfo>& weak : _photos) {
        QUndoStack* stack = _service.undoStack(weak.lock());
        if (stack && stack->index() > 0 && isStepOf(stack->command(stack->index() - 1), _batch))
            stack->undo();
    }
    _service.notifyListeners();
}

void ApplyToAllCommand::redo() {
    if (_skipRedo) {
        _skipRedo = false;
        return;
    }
    for (const std::weak_ptr<ImageDetailInfo>& weak : _photos) {
        QUndoStack* stack = _service.undoStack(weak.lock());
        if (stack && stack->index() < stack->count() && isStepOf(stack->command(stack->index()), _batch))
            stack->redo();
    }
    _service.notifyListeners();
}
