#include "service/PreviewRenderer.h"

#include "service/PhotoService.h"
#include "service/RenderThreads.h"
#include "service/TemplateComposer.h"
#include "utils/RegularFile.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QtConcurrent>

Q_DECLARE_LOGGING_CATEGORY(lcPhotoService)

namespace {

QByteArray readPhotoFile(const QString& file) {
    FileRead read = RegularFile::read(file, RegularFile::kPhotoLimit);
    if (!read.ok())
        throw std::runtime_error(read.error.toStdString());
    return std::move(read.bytes);
}

} // namespace

PreviewRenderer::PreviewRenderer(PhotoService& service) : QObject(&service), _service(service) {}

void PreviewRenderer::clear() {
    // A render of an earlier photo still under way may no longer set it.
    startTicket();
    _service.templateImageBytes = std::nullopt;
}

QFuture<void> PreviewRenderer::render(bool refreshWatermark) {
    if (!_service.previewEnabled) {
        // Nobody looks at a preview (the batch program): skip the composition.
        _service.notifyListeners();
        return QtFuture::makeReadyFuture();
    }
    const ImageDetailInfoPtr photo = _service.getSelectItem();
    if (!photo) {
        clear();
        _service.notifyListeners();
        return QtFuture::makeReadyFuture();
    }

    QFuture<QByteArray> render;
    // A refresh only lays the components out again; it does not compete for
    // the preview image.
    quint64 ticket = 0;
    if (_service.showWatermark) {
        if (!refreshWatermark)
            ticket = startTicket();
        // The preview shows the canvas ratio of the export; quality and
        // size are for the written files only.
        ExportOptions preview;
        preview.ratio = _service.exportOptions.ratio;
        render = createTemplateImage(photo, false, refreshWatermark, preview);
    } else {
        // Without the frame the preview shows the file as stored, not turned.
        ticket = startTicket();
        render =
            QtConcurrent::run(RenderThreads::pool(), [file = photo->file] { return readPhotoFile(file); });
    }
    const bool setsImage = !_service.showWatermark || !refreshWatermark;

    // The service owns this object: once either is gone, the result is
    // dropped.
    const QPointer<PreviewRenderer> self(this);
    ++_running;
    return render
        .then(RenderThreads::uiContext(),
              [self, ticket, setsImage](const QByteArray& bytes) {
                  if (!self)
                      return;
                  RenderThreads::assertUiThread();
                  --self->_running;
                  if (setsImage && self->isLatest(ticket))
                      self->_service.templateImageBytes = bytes;
                  self->_service.notifyListeners();
              })
        .onFailed(
            RenderThreads::uiContext(),
            [self, file = photo->file](const std::exception& error) {
                if (!self)
                    return;
                RenderThreads::assertUiThread();
                --self->_running;
                // The preview keeps what it shows; nothing is announced.
                qCWarning(lcPhotoService).noquote()
                    << QStringLiteral("Rendering %1 failed: %2").arg(file, QString::fromUtf8(error.what()));
            })
        .onCanceled(RenderThreads::uiContext(), [self] {
            if (self)
                --self->_running;
        });
}
