#include "service/PhotoService.h"

#include "model/FrameKeys.h"
#include "service/RenderThreads.h"
#include "service/TemplateComposer.h"
#include "utils/CommonUtils.h"
#include "utils/RegularFile.h"

#include <QLoggingCategory>
#include <QtConcurrent>

Q_DECLARE_LOGGING_CATEGORY(lcPhotoService)

namespace {

// Preview renders are numbered per service; only the newest one started may
// set the preview image, so a slow render of an earlier photo never replaces
// the photo the user selected last.
const char* const kLatestRenderProperty = "_latestPreviewRender";

quint64 startPreviewRender(PhotoService& service) {
    const quint64 ticket = service.property(kLatestRenderProperty).toULongLong() + 1;
    service.setProperty(kLatestRenderProperty, ticket);
    return ticket;
}

bool isLatestPreviewRender(const PhotoService& service, quint64 ticket) {
    return service.property(kLatestRenderProperty).toULongLong() == ticket;
}

QByteArray readPhotoFile(const QString& file) {
    FileRead read = RegularFile::read(file, RegularFile::kPhotoLimit);
    if (!read.ok())
        throw std::runtime_error(read.error.toStdString());
    return std::move(read.bytes);
}

} // namespace

void PhotoService::clearPreview() {
    // A render of an earlier photo still under way may no longer set it.
    startPreviewRender(*this);
    templateImageBytes = std::nullopt;
}

QFuture<void> PhotoService::createTemplateImageWithSelectItem(bool refreshWatermark) {
    if (!previewEnabled) {
        // Nobody looks at a preview (the batch program): skip the composition.
        notifyListeners();
        return QtFuture::makeReadyFuture();
    }
    const ImageDetailInfoPtr photo = getSelectItem();
    if (!photo) {
        clearPreview();
        notifyListeners();
        return QtFuture::makeReadyFuture();
    }

    QFuture<QByteArray> render;
    // A refresh only lays the components out again; it does not compete for
    // the preview image.
    quint64 ticket = 0;
    if (showWatermark) {
        if (!refreshWatermark)
            ticket = startPreviewRender(*this);
        // The preview shows the canvas ratio of the export; quality and
        // size are for the written files only.
        ExportOptions preview;
        preview.ratio = exportOptions.ratio;
        render = createTemplateImage(photo, false, refreshWatermark, preview);
    } else {
        // Without the frame the preview shows the file as stored, not turned.
        ticket = startPreviewRender(*this);
        render =
            QtConcurrent::run(RenderThreads::pool(), [file = photo->file] { return readPhotoFile(file); });
    }
    const bool setsImage = !showWatermark || !refreshWatermark;

    ++_rendersRunning;
    return render
        .then(this,
              [this, ticket, setsImage](const QByteArray& bytes) {
                  --_rendersRunning;
                  if (setsImage && isLatestPreviewRender(*this, ticket))
                      templateImageBytes = bytes;
                  notifyListeners();
              })
        .onFailed(
            this,
            [this, file = photo->file](const std::exception& error) {
                --_rendersRunning;
                // The preview keeps what it shows; nothing is announced.
                qCWarning(lcPhotoService).noquote()
                    << QStringLiteral("Rendering %1 failed: %2").arg(file, QString::fromUtf8(error.what()));
            })
        .onCanceled(this, [this] { --_rendersRunning; });
}

QFuture<void> resetWatermarkData(PhotoService& service) {
    const ImageDetailInfoPtr photo = service.getSelectItem();
    if (!photo)
        return QtFuture::makeReadyFuture();
    const BorderSettingInfo& border = photo->borderSettingInfo;
    for (const TextWatermarkPtr& text : photo->templateSettingInfo.textWatermarkList) {
        if (!text)
            continue;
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
    return service.createTemplateImageWithSelectItem(true);
}
