#include "core/render/PreviewRenderer.h"

#include "core/export/ExportOptions.h"
#include "core/render/RenderError.h"
#include "core/render/RenderThreads.h"
#include "core/render/TemplateComposer.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QtConcurrent>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcPhotoService)

namespace {

// A picture within this much of the scale asked for is sharp enough.
constexpr double kScaleSlack = 0.95;
// A zoom renders this much beyond what it needs, so that the next zoom step
// still finds enough pixels.
constexpr double kZoomHeadroom = 1.5;

// The photo alone, when the frame is switched off.
FrameGeometry unframed(const ImageDetailInfoPtr& photo) {
    const QSize size = checkedPhotoSize(photo);
    FrameGeometry g;
    g.photoWidth = g.canvasWidth = size.width();
    g.photoHeight = g.canvasHeight = size.height();
    return g;
}

void warnFailed(const QString& file, const char* why) {
    // The preview keeps what it shows; nothing is announced.
    qCWarning(lcPhotoService).noquote()
        << QStringLiteral("Rendering %1 failed: %2").arg(file, QString::fromUtf8(why));
}

} // namespace

PreviewRenderer::PreviewRenderer(std::optional<PreviewImage>& picture, Owner owner, QObject* parent)
    : QObject(parent), _picture(picture), _owner(std::move(owner)) {}

void PreviewRenderer::clear() {
    // A render of an earlier photo still under way may no longer set it.
    startTicket();
    _picture = std::nullopt;
    _shown.reset();
}

void PreviewRenderer::show(const PreviewShape& shape, const PreviewImage& image) {
    RenderThreads::assertUiThread();
    _picture = image;
    _shown = shape;
}

QFuture<PreviewImage> PreviewRenderer::renderSharp(const PreviewShape& shape, double scale) const {
    return QtConcurrent::run(RenderThreads::pool(), [shape, scale] {
        const FileRead read = readPhotoFile(shape.file);
        if (!read.ok())
            throw RenderError(read.error);
        return PreviewFrame::render(read.bytes, shape, scale);
    });
}

QFuture<void> PreviewRenderer::render(bool refreshWatermark) {
    if (!_owner.enabled()) {
        // Nobody looks at a preview (the batch program): skip the composition.
        _owner.notify();
        return QtFuture::makeReadyFuture();
    }
    const ImageDetailInfoPtr photo = _owner.photo();
    if (!photo) {
        clear();
        _owner.notify();
        return QtFuture::makeReadyFuture();
    }
    const QPointer<PreviewRenderer> self(this);
    const auto failed = whenFailed(photo->file);
    const auto canceled = whenCanceled();

    if (refreshWatermark && _owner.framed()) {
        // Only the components change; the picture under them stays, so there
        // is nothing to read or draw, and no competing for the picture.
        ++_running;
        return createTemplateImage(photo, false, true)
            .then(RenderThreads::uiContext(),
                  [self](const QByteArray&) {
                      if (!self)
                          return;
                      RenderThreads::assertUiThread();
                      --self->_running;
                      self->_owner.notify();
                  })
            .onFailed(RenderThreads::uiContext(), failed)
            .onCanceled(RenderThreads::uiContext(), canceled);
    }

    const quint64 ticket = startTicket();
    PreviewShape shape;
    QFuture<void> laidOut;
    try {
        shape.file = photo->file;
        if (_owner.framed()) {
            // The preview shows the canvas ratio of the export; quality and
            // size are for the written files only.
            ExportOptions ratio;
            ratio.ratio = _owner.canvasRatio();
            shape.geometry = checkedFrameGeometry(photo, ratio);
            shape.shade = frameShade(shape.geometry, photo->templateSettingInfo);
            if (!ratio.ratio.isEmpty()) {
                const ExportOptions::Placement placement =
                    ratio.placeOnCanvas(shape.frameSize(), shape.geometry.blockGrid);
                shape.canvas = placement.canvas;
                shape.frameAt = placement.frameAt;
            }
            laidOut = layoutComponents(photo, shape.geometry);
        } else {
            shape.geometry = unframed(photo);
            laidOut = QtFuture::makeReadyFuture();
        }
    } catch (const RenderError& error) {
        warnFailed(photo->file, error.what());
        return QtFuture::makeReadyFuture();
    }

    const double scale = PreviewFrame::sharpScale(shape.canvasSize(), _viewPixels);
    const bool sameShape = _shown == shape && _picture;
    QFuture<PreviewImage> sharp;
    bool quick = false;
    if (sameShape && _picture->scale() >= scale * kScaleSlack) {
        // A text edit or a template chosen again: the picture is the same.
        sharp = QtFuture::makeReadyFuture(*_picture);
    } else {
        if (!sameShape) {
            // Something to look at at once: the frame drawn from the import's
            // thumbnail (a few milliseconds), until the sharp one is there.
            const PreviewImage fromThumbnail = PreviewFrame::fromThumbnail(photo->thumbnail.bytes, shape);
            if (!fromThumbnail.image.isNull()) {
                show(shape, fromThumbnail);
                quick = true;
            }
        }
        sharp = renderSharp(shape, scale);
    }
    ++_running;
    QObject* ui = RenderThreads::uiContext();
    return laidOut
        .then(ui,
              [self, ticket, quick, sharp] {
                  // The quick picture with its texts in place, while the sharp
                  // one is being drawn.
                  if (self && quick && self->isLatest(ticket) && !sharp.isFinished())
                      self->_owner.notify();
                  return sharp;
              })
        .unwrap()
        .then(ui,
              [self, ticket, shape](const PreviewImage& image) {
                  if (!self)
                      return;
                  RenderThreads::assertUiThread();
                  --self->_running;
                  if (self->isLatest(ticket))
                      self->show(shape, image);
                  self->_owner.notify();
                  self->sharpen();
              })
        .onFailed(ui, failed)
        .onCanceled(ui, canceled);
}

void PreviewRenderer::showScale(double scale) {
    _wantedScale = scale;
    sharpen();
}

void PreviewRenderer::sharpen() {
    if (!_shown || !_picture || _running > 0)
        return; // a render under way calls again when it is done
    const double have = _picture->scale();
    if (have >= 1.0 || _wantedScale <= have / kScaleSlack)
        return;
    const ImageDetailInfoPtr photo = _owner.photo();
    if (!photo || photo->file != _shown->file)
        return;
    const double scale = std::min(1.0, _wantedScale * kZoomHeadroom);
    const PreviewShape shape = *_shown;
    const quint64 ticket = startTicket();
    ++_running;
    const QPointer<PreviewRenderer> self(this);
    renderSharp(shape, scale)
        .then(RenderThreads::uiContext(),
              [self, ticket, shape](const PreviewImage& image) {
                  if (!self)
                      return;
                  RenderThreads::assertUiThread();
                  --self->_running;
                  // Only onto the frame it was drawn for.
                  if (self->isLatest(ticket) && self->_shown == shape) {
                      self->show(shape, image);
                      self->_owner.notify();
                  }
                  // The view may have zoomed in further meanwhile.
                  self->sharpen();
              })
        .onFailed(RenderThreads::uiContext(), whenFailed(shape.file))
        .onCanceled(RenderThreads::uiContext(), whenCanceled());
}

std::function<void(const std::exception&)> PreviewRenderer::whenFailed(const QString& file) {
    return [self = QPointer<PreviewRenderer>(this), file](const std::exception& error) {
        if (!self)
            return;
        --self->_running;
        warnFailed(file, error.what());
    };
}

std::function<void()> PreviewRenderer::whenCanceled() {
    return [self = QPointer<PreviewRenderer>(this)] {
        if (self)
            --self->_running;
    };
}
