#pragma once

#include "core/frame/BorderSettingInfo.h"
#include "core/frame/TemplateSettingInfo.h"
#include "core/photos/ImageThumbnail.h"
#include "core/photos/PhotoBasicEntity.h"

#include <QString>

#include <memory>

class QUndoStack;

// One imported photo. The service's list holds these by shared pointer, so a
// record keeps its identity (selection, "every photo but the current one").
class ImageDetailInfo {
public:
    ImageDetailInfo(QString path, PhotoBasicEntity entity, ImageThumbnail thumb)
        : file(std::move(path)), thumbnail(std::move(thumb)), basicEntity(std::move(entity)) {}

    QString file;
    ImageThumbnail thumbnail;
    PhotoBasicEntity basicEntity;
    BorderSettingInfo borderSettingInfo;
    TemplateSettingInfo templateSettingInfo;
    // The photo's own history of frame edits; made by the photo service at
    // the first edit, so switching photos keeps each photo's history.
    std::shared_ptr<QUndoStack> undoStack;
};

using ImageDetailInfoPtr = std::shared_ptr<ImageDetailInfo>;
