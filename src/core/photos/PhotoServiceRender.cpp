/*
 * Passes the photo service's preview calls to its preview renderer, and lets the border texts of
 * the current photo reach the text watermarks already placed on its frame before rendering again.
 */
#include "core/photos/PhotoService.h"

#include "core/frame/FrameKeys.h"
#include "core/render/PreviewRenderer.h"
#include "core/util/CommonUtils.h"

void PhotoService::clearPreview() {
    _preview->clear();
}

QFuture<void> PhotoService::createTemplateImageWithSelectItem(bool refreshWatermark) {
    return _preview->render(refreshWatermark);
}

bool PhotoService::rendering() const {
    return _preview->rendering();
}

QFuture<void> resetWatermarkData(PhotoService& service) {
    const ImageDetailInfoPtr photo = service.getSelectItem();
    // No current photo: a finished future is returned, so a caller's continuation still runs (the
    // views still refresh).
    if (!photo)
        return QtFuture::makeReadyFuture();
    const BorderSettingInfo& border = photo->borderSettingInfo;
    for (const TextWatermarkPtr& text : photo->templateSettingInfo.textWatermarkList) {
        if (!text)
            continue;
        // Only these keys are copied from the border; every other watermark keeps its text.
        if (text->key == FrameKeys::cameraBrand)
            text->text = border.cameraBrand;
        else if (text->key == FrameKeys::cameraModel)
            text->text = border.cameraModel;
        else if (text->key == FrameKeys::lensModel)
            text->text = border.lensModel;
        else if (text->key == FrameKeys::shootDateTime)
            text->text = border.shootDateTime;
        else if (text->key == FrameKeys::rightInfo)
            text->text = CommonUtils::getRightInfo(border);
    }
    // True, as in the other edits that only change texts on the framed image.
    return service.createTemplateImageWithSelectItem(true);
}
