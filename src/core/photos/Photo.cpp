/*
 * Builds a photo record that owns its undo stack as a Qt child, replaces its import results and
 * restores history frames while emitting the matching signals.
 */
#include "core/photos/Photo.h"

#include "core/photos/FrameState.h"

#include <QUndoStack>

Photo::Photo(QString path, PhotoBasicEntity facts, ImageThumbnail thumb)
    : file(std::move(path)), thumbnail(std::move(thumb)), basicEntity(std::move(facts)),
      _undoStack(new QUndoStack(this)) {}

Photo::~Photo() = default;

void Photo::setRead(ImageThumbnail thumb, PhotoBasicEntity facts) {
    thumbnail = std::move(thumb);
    basicEntity = std::move(facts);
    Q_EMIT thumbnailUpdated();
    Q_EMIT metaInfoUpdated();
}

void Photo::restoreFrame(const FrameState& state) {
    // Asked before restore, because afterwards templateSettingInfo already equals the state and no
    // change would show.
    const bool newPicture = state.changesImageOf(templateSettingInfo);
    state.restore(*this);
    Q_EMIT frameRestored(newPicture);
}
