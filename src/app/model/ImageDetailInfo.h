#pragma once

#include "BorderSettingInfo.h"
#include "ImageThumbnail.h"
#include "PhotoBasicEntity.h"
#include "TemplateSettingInfo.h"

#include <QString>

#include <memory>

// One imported photo. The service's list holds these by shared pointer, so a
// record keeps its identity (selection, "every photo but the current one").
class ImageDetailInfo {
public:
    ImageDetailInfo(QString file, PhotoBasicEntity basicEntity, ImageThumbnail thumbnail)
        : file(std::move(file)), thumbnail(std::move(thumbnail)), basicEntity(std::move(basicEntity)) {}

    QString file;
    ImageThumbnail thumbnail;
    PhotoBasicEntity basicEntity;
    BorderSettingInfo borderSettingInfo;
    TemplateSettingInfo templateSettingInfo;
};

using ImageDetailInfoPtr = std::shared_ptr<ImageDetailInfo>;
