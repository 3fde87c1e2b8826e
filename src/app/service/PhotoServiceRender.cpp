#include "service/PhotoService.h"

// Composition arrives with the engine; until then the preview image stays none.
QFuture<void> PhotoService::createTemplateImageWithSelectItem(bool) {
    return QtFuture::makeReadyFuture();
}

QFuture<void> resetWatermarkData(PhotoService& service) {
    return service.createTemplateImageWithSelectItem();
}
