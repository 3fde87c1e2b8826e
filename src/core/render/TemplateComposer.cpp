#include "core/render/TemplateComposer.h"

#include "core/export/KeptJpegData.h"
#include "core/files/RegularFile.h"
#include "core/imagebridge/ImageExTool.h"
#include "core/imagebridge/ImageLimits.h"
#include "core/imagebridge/ImageUtils.h"
#include "core/layouts/FrameColours.h"
#include "core/layouts/LayoutEngine.h"
#include "core/layouts/LayoutLibrary.h"
#include "core/layouts/WatermarkLayout.h"
#include "core/presets/FramePresets.h"
#include "core/render/RenderError.h"
#include "core/render/RenderThreads.h"
#include "core/render/WatermarkPainter.h"

#include <QImage>
#include <QLoggingCategory>
#include <QMutex>
#include <QPainter>
#include <QtConcurrent>

#include <algorithm>

Q_LOGGING_CATEGORY(lcTemplateComposer, "TemplateComposer")

namespace {

// Copies of a frame's components, taken on the UI thread for painting on a
// render thread.
struct ComponentSnapshot {
    QList<LogoPaintInfo> logos;
    QList<LineInfo> lines;
    QList<TextWatermark> texts;
    bool empty() const { return logos.isEmpty() && lines.isEmpty() && texts.isEmpty(); }
};

ComponentSnapshot snapshotOf(const TemplateSettingInfo& settings) {
    ComponentSnapshot snapshot;
    for (const LogoPaintInfoPtr& logo : settings.logoPaintInfoList) {
        if (logo)
            snapshot.logos.append(*logo);
    }
    for (const LineInfoPtr& line : settings.lineInfoList) {
        if (line)
            snapshot.lines.append(*line);
    }
    for (const TextWatermarkPtr& text : settings.textWatermarkList) {
        if (text)
            snapshot.texts.append(*text);
    }
    return snapshot;
}

// The canvas pixels the components cover.
QRect coveredArea(const ComponentSnapshot& snapshot, const QRect& canvas) {
    QRectF area;
    for (const LogoPaintInfo& logo : snapshot.logos)
        area |= WatermarkPainter::imageBounds(logo.position, logo.width, logo.height);
    for (const LineInfo& line : snapshot.lines)
        area |= WatermarkPainter::imageBounds(line.position, line.width, line.height);
    for (const TextWatermark& text : snapshot.texts)
        area |= WatermarkPainter::textBounds(text);
    // One pixel more on each side for antialiased edges and italic overhang.
    return area.toAlignedRect().adjusted(-1, -1, 1, 1) & canvas;
}

// The `area` of the canvas with the shade (when given) and the components
// over it painted on transparency.
// A coloured frame: the background under everything but the photo.
struct FrameFill {
    QColor colour;
    QRect photo;
};

QImage paintArea(const ComponentSnapshot& snapshot, const QRect& area, const QRect& shade = QRect(),
                 const std::optional<FrameFill>& fill = std::nullopt) {
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(-area.topLeft());
    if (fill) {
        painter.fillRect(area, fill->colour);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(fill->photo, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    WatermarkPainter::paintShade(painter, shade);
    WatermarkPainter::paintComponents(painter, snapshot.logos, snapshot.lines, snapshot.texts);
    painter.end();
    return image;
}

// A transparent picture to lay over the canvas, and where it goes; whether
// the export asks to keep the photo's JPEG data under it.
struct Overlay {
    QByteArray png;
    QPoint at;
    bool keepJpegData = false;
};

// The frame's geometry and where it sits on the canvas the options ask for.
struct CanvasPlan {
    FrameGeometry geometry;
    ExportOptions options;
    ExportOptions::Placement placement;
};

bool isBlurred(const CanvasPlan& plan) {
    return plan.geometry.blurredBackground;
}

ImageExTool::ExportChoices choicesOf(const CanvasPlan& plan, bool keepJpegData) {
    ImageExTool::ExportChoices choices;
    choices.quality = plan.options.quality;
    choices.longEdge = plan.options.longEdge;
    choices.size = plan.options.size;
    choices.keepJpegData = keepJpegData;
    choices.convertToSrgb = plan.options.convertToSrgb;
    return choices;
}

// The frame from the photo file as read, in one pass (the library turns the
// photo upright itself): the blurred frame's background, shadow, photo and
// overlay, or the light frame with the photo placed on it, its JPEG data
// kept where it can be. The blurred background reaches the whole canvas of
// the ratio.
ImageExTool::FramedExport composite(const QByteArray& photoFile, const Overlay& overlay,
                                    const CanvasPlan& plan) {
    const FrameGeometry& geometry = plan.geometry;
    const QPoint at = plan.placement.frameAt;
    const QPoint overlayAt = overlay.at + at;
    if (isBlurred(plan)) {
        return ImageExTool::composeBlurredFramedExport(
            photoFile, overlay.png, geometry.blurMarginsOn(plan.placement.canvas, at), geometry.shadow1,
            geometry.shadow2, geometry.blur, overlayAt, choicesOf(plan, false));
    }
    return ImageExTool::composeFramedExport(photoFile, overlay.png, plan.placement.canvas,
                                            QPoint(geometry.photoX, geometry.photoY) + at, overlayAt,
                                            choicesOf(plan, overlay.keepJpegData));
}

QMutex readerMutex;
std::function<FileRead(const QString&)> photoReader;

// The size and time of the photo file the import read.
struct FileIdentity {
    qint64 size = -1;
    QDateTime modified;
};

std::optional<FileIdentity> importedIdentity(const PhotoBasicEntity& entity) {
    if (!entity.fileSize || !entity.lastModified || !entity.lastModified->isValid())
        return std::nullopt;
    return FileIdentity{*entity.fileSize, *entity.lastModified};
}

// Runs on a render thread: the photo file as it is. The library turns it
// upright while it composes: turning it here would decode and encode the
// whole photo once more, and lose its JPEG data.
QByteArray baseImage(const QString& file, const std::optional<FileIdentity>& expected) {
    const FileRead read = readPhotoFile(file);
    if (!read.ok())
        throw RenderError(read.error);
    if (expected && (read.size != expected->size ||
                     read.modified.toMSecsSinceEpoch() != expected->modified.toMSecsSinceEpoch()))
        throw PhotoChangedError(Reason(Reason::Key::photoChangedAfterImport));
    return read.bytes;
}

} // namespace

QFuture<void> placeComponents(const ImageDetailInfoPtr& photo, const FrameGeometry& geometry,
                              const std::optional<CammeraLogo>& logo) {
    if (!photo)
        return QtFuture::makeReadyFuture();
    // Said again by this layout when its logo cannot be drawn.
    photo->templateSettingInfo.logoProblem.clear();
    const Layout layout = LayoutLibrary::find(geometry.templateKey);
    return LayoutEngine::place(photo, layout, geometry, logo, layoutChoices(*photo));
}

void setPhotoReaderForTesting(std::function<FileRead(const QString&)> reader) {
    QMutexLocker lock(&readerMutex);
    photoReader = std::move(reader);
}

FileRead readPhotoFile(const QString& file) {
    std::function<FileRead(const QString&)> reader;
    {
        QMutexLocker lock(&readerMutex);
        reader = photoReader;
    }
    return reader ? reader(file) : RegularFile::read(file, RegularFile::kPhotoLimit);
}

// The layout, then the look of a preset chosen for the photo.
QFuture<void> layoutComponents(const ImageDetailInfoPtr& photo, const FrameGeometry& geometry) {
    QFuture<void> placed = placeComponents(photo, geometry, photo->borderSettingInfo.getSelectLogoItem());
    if (!photo->templateSettingInfo.pendingLook)
        return placed;
    return placed
        .then(RenderThreads::uiContext(),
              [photo, geometry] { return FramePresets::applyPendingLook(photo, geometry); })
        .unwrap();
}

QRect frameShade(const FrameGeometry& geometry, const TemplateSettingInfo& settings) {
    if (geometry.shadeHeight <= 0)
        return {};
    const Layout layout = LayoutLibrary::find(geometry.templateKey);
    if (!layout.showsShade(LayoutEngine::optionValues(layout, layoutChoices(settings).options)))
        return {};
    return QRect(0, geometry.shadeTop, geometry.canvasWidth, geometry.shadeHeight);
}

Reason frameSizeProblem(const FrameGeometry& geometry) {
    if (!ImageLimits::fits(geometry.photoWidth, geometry.photoHeight))
        return ImageLimits::photoTooLarge(geometry.photoWidth, geometry.photoHeight);
    if (std::min(geometry.photoWidth, geometry.photoHeight) < ImageLimits::kMinFramedSide)
        return ImageLimits::photoTooSmall();
    if (!ImageLimits::fits(geometry.canvasWidth, geometry.canvasHeight))
        return ImageLimits::frameTooLarge(geometry.canvasWidth, geometry.canvasHeight);
    return {};
}

int keptDataGrid(const PhotoBasicEntity& entity) {
    if (!entity.jpegBlockGrid || !entity.width || !entity.height)
        return 0;
    const QSize grid = *entity.jpegBlockGrid;
    if (grid.width() < 1 || grid.height() < 1 || *entity.width % grid.width() != 0 ||
        *entity.height % grid.height() != 0)
        return 0;
    // One grid for both sides: a border is as wide as it is high.
    return std::max(grid.width(), grid.height());
}

FrameGeometry frameGeometry(const std::optional<QString>& templateKey, int photoWidth, int photoHeight,
                            int blockGrid) {
    const Layout layout = LayoutLibrary::find(templateKey.value_or(LayoutLibrary::defaultId()));
    return LayoutEngine::geometry(layout, photoWidth, photoHeight, {}, blockGrid);
}

LayoutEngine::Choices layoutChoices(const TemplateSettingInfo& settings) {
    LayoutEngine::Choices choices;
    choices.options = settings.layoutOptions;
    choices.style = settings.frameStyle;
    return choices;
}

LayoutEngine::Choices layoutChoices(const ImageDetailInfo& photo) {
    LayoutEngine::Choices choices = layoutChoices(photo.templateSettingInfo);
    const QString background = choices.style.background.value_or(
        LayoutLibrary::find(photo.templateSettingInfo._selectValue).background);
    if (background == QStringLiteral("auto"))
        choices.photoColour = photoColour(photo);
    return choices;
}

QColor photoColour(const ImageDetailInfo& photo) {
    // Worked out once from the import's thumbnail: a few thousand pixels
    // tell the colour, and the thumbnail never changes.
    if (!photo.thumbnail.dominantColour) {
        const QImage thumbnail = QImage::fromData(photo.thumbnail.bytes);
        photo.thumbnail.dominantColour = FrameColours::dominantColour(thumbnail);
    }
    return *photo.thumbnail.dominantColour;
}

QSize checkedPhotoSize(const ImageDetailInfoPtr& photo) {
    if (!photo)
        throw RenderError(Reason(Reason::Key::noPhotoToFrame));
    // A photo the import could not read is not read again for every render:
    // its reason stands.
    if (!photo->thumbnail.error.isEmpty())
        throw RenderError(photo->thumbnail.error);
    const PhotoBasicEntity& entity = photo->basicEntity;
    if (!entity.width || !entity.height || *entity.width <= 0 || *entity.height <= 0)
        throw RenderError(Reason(Reason::Key::photoSizeUnknown, {photo->file}));
    return {*entity.width, *entity.height};
}

FrameGeometry chosenFrameGeometry(const TemplateSettingInfo& settings, const QSize& size, int blockGrid) {
    const Layout layout = LayoutLibrary::find(settings._selectValue);
    return LayoutEngine::geometry(layout, size.width(), size.height(), layoutChoices(settings), blockGrid);
}

FrameGeometry checkedFrameGeometry(const ImageDetailInfoPtr& photo, const ExportOptions& options) {
    const QSize size = checkedPhotoSize(photo);
    const Layout layout = LayoutLibrary::find(photo->templateSettingInfo._selectValue);
    const FrameGeometry geometry = LayoutEngine::geometry(
        layout, size.width(), size.height(), layoutChoices(*photo), keptDataGrid(photo->basicEntity));
    // The sizes come from the photo's header: check them before the layout
    // sizes a logo for them or anything is painted or decoded.
    const QSize canvas = options.placeOnCanvas(QSize(geometry.canvasWidth, geometry.canvasHeight)).canvas;
    const QSize written = options.writtenSize(canvas);
    Reason tooLarge;
    if (written == canvas) {
        tooLarge = frameSizeProblem(geometry);
        if (tooLarge.isEmpty() && !ImageLimits::fits(canvas.width(), canvas.height()))
            tooLarge = ImageLimits::frameTooLarge(canvas.width(), canvas.height());
    } else if (!ImageLimits::fits(geometry.photoWidth, geometry.photoHeight)) {
        tooLarge = ImageLimits::photoTooLarge(geometry.photoWidth, geometry.photoHeight);
    } else if (std::min(geometry.photoWidth, geometry.photoHeight) < ImageLimits::kMinFramedSide) {
        tooLarge = ImageLimits::photoTooSmall();
    } else if (!ImageLimits::fits(written.width(), written.height())) {
        // Written reduced, the canvas never exists at full size (the photo
        // is decoded reduced, the margins drawn reduced): only the written
        // size must fit, as a 100:1 panorama canvas with a 4096 long edge does.
        tooLarge = ImageLimits::frameTooLarge(canvas.width(), canvas.height());
    }
    if (!tooLarge.isEmpty())
        throw RenderError(tooLarge);
    return geometry;
}

namespace {

// The framed image of the photo with the library's report: the layout, the
// overlay painted and the photo read meanwhile, then one composition.
QFuture<ImageExTool::FramedExport> composeFrame(const ImageDetailInfoPtr& photo,
                                                const FrameGeometry& geometry, const CanvasPlan& plan,
                                                bool isExport) {
    // An export checks that the file is still the one whose sizes the frame
    // is laid out for.
    const std::optional<FileIdentity> expected =
        isExport ? importedIdentity(photo->basicEntity) : std::nullopt;
    QFuture<QByteArray> base = QtConcurrent::run(
        RenderThreads::pool(), [file = photo->file, expected] { return baseImage(file, expected); });

    return layoutComponents(photo, geometry)
        .then(RenderThreads::uiContext(),
              [photo, geometry, isExport, plan]() -> QFuture<Overlay> {
                  const QRect canvas(0, 0, geometry.canvasWidth, geometry.canvasHeight);
                  const QRect shade = frameShade(geometry, photo->templateSettingInfo);
                  const bool withComponents = isExport && photo->templateSettingInfo.showTemplateTextAndLogo;
                  const PhotoBasicEntity facts = photo->basicEntity;
                  // The image library lays the photo on white: a frame of
                  // another colour is painted over it, on the whole canvas
                  // of the export's ratio, with a hole where the photo is.
                  std::optional<FrameFill> fill;
                  if (!geometry.blurredBackground && geometry.background != QColor(Qt::white))
                      fill = FrameFill{geometry.background, geometry.photoRect()};
                  const QRect filled(-plan.placement.frameAt, plan.placement.canvas);
                  if (!withComponents && shade.isEmpty() && !fill) {
                      // Nothing to draw: no overlay at all. A fully transparent
                      // picture of the bar would change no pixel and cost a
                      // full-width image in memory and time.
                      Overlay none;
                      none.keepJpegData = asksToKeepJpegData(geometry, facts, plan.options, QRect());
                      return QtFuture::makeReadyFuture(none);
                  }
                  ComponentSnapshot snapshot;
                  if (withComponents)
                      snapshot = snapshotOf(photo->templateSettingInfo);
                  return QtConcurrent::run(RenderThreads::pool(), [snapshot, canvas, shade, fill, filled,
                                                                   geometry, facts, options = plan.options] {
                      // Only the part of the frame that carries the shade and
                      // the components is painted and encoded; the library
                      // places it.
                      const QRect inked = snapshot.empty() ? QRect() : coveredArea(snapshot, canvas);
                      QRect area = shade | inked;
                      if (fill)
                          area = filled;
                      if (area.isEmpty())
                          area = QRect(0, 0, 1, 1);
                      Overlay overlay{ImageUtils::encodePng(paintArea(snapshot, area, shade, fill)),
                                      area.topLeft()};
                      // The fill leaves the photo's place clear; only ink on
                      // the photo costs its data.
                      overlay.keepJpegData = asksToKeepJpegData(geometry, facts, options, inked | shade);
                      return overlay;
                  });
              })
        .unwrap()
        .then(RenderThreads::pool(),
              [base, plan](const Overlay& overlay) mutable {
                  // Compose once the photo is ready too. Chained, not waited for: a
                  // photo file that is slow to read must not hold a render thread
                  // that other renders need.
                  return base.then(RenderThreads::pool(), [overlay, plan](const QByteArray& photoFile) {
                      return composite(photoFile, overlay, plan);
                  });
              })
        .unwrap();
}

// The photo's frame checked and placed on the options' canvas; the future
// that fails with the reason when the frame cannot be made.
std::optional<CanvasPlan> plannedFrame(const ImageDetailInfoPtr& photo, const ExportOptions& options,
                                       std::exception_ptr& failure) {
    try {
        const FrameGeometry geometry = checkedFrameGeometry(photo, options);
        return CanvasPlan{
            geometry, options,
            options.placeOnCanvas(QSize(geometry.canvasWidth, geometry.canvasHeight), geometry.blockGrid)};
    } catch (const RenderError&) {
        failure = std::current_exception();
        return std::nullopt;
    }
}

} // namespace

QFuture<QByteArray> createTemplateImage(const ImageDetailInfoPtr& photo, bool isExport, bool refreshWatermark,
                                        const ExportOptions& options) {
    std::exception_ptr failure;
    const std::optional<CanvasPlan> plan = plannedFrame(photo, options, failure);
    if (!plan)
        return QtFuture::makeExceptionalFuture<QByteArray>(failure);
    if (refreshWatermark) {
        // Only the components change; the preview keeps its image, so there is
        // nothing to read or compose.
        return layoutComponents(photo, plan->geometry).then(RenderThreads::uiContext(), [] {
            return QByteArray();
        });
    }
    return composeFrame(photo, plan->geometry, *plan, isExport)
        .then(RenderThreads::pool(), [](const ImageExTool::FramedExport& framed) { return framed.bytes; });
}

QFuture<ExportedFrame> createExportImage(const ImageDetailInfoPtr& photo, const ExportOptions& options) {
    std::exception_ptr failure;
    const std::optional<CanvasPlan> plan = plannedFrame(photo, options, failure);
    if (!plan)
        return QtFuture::makeExceptionalFuture<ExportedFrame>(failure);
    return composeFrame(photo, plan->geometry, *plan, true)
        .then(RenderThreads::pool(), [file = photo->file](const ImageExTool::FramedExport& framed) {
            if (framed.bytes.isEmpty() && !framed.error.isEmpty())
                qCWarning(lcTemplateComposer).noquote() << file << framed.error;
            if (!framed.whyNotLossless.isEmpty())
                qCDebug(lcTemplateComposer).noquote()
                    << QStringLiteral("%1 re-encoded: %2").arg(file, framed.whyNotLossless);
            return ExportedFrame{framed.bytes, framed.lossless, framed.whyNotLossless};
        });
}

QFuture<QByteArray> _createWatermarkImage(const ImageDetailInfoPtr& photo, int canvasWidth,
                                          int canvasHeight) {
    ComponentSnapshot snapshot;
    if (photo)
        snapshot = snapshotOf(photo->templateSettingInfo);
    return QtConcurrent::run(RenderThreads::pool(), [snapshot, canvasWidth, canvasHeight] {
        return ImageUtils::encodePng(paintArea(snapshot, QRect(0, 0, canvasWidth, canvasHeight)));
    });
}
