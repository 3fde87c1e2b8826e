#include "core/render/TemplateComposer.h"

#include "core/export/KeptJpegData.h"
#include "core/files/RegularFile.h"
#include "core/frame/FrameKeys.h"
#include "core/imagebridge/ImageExTool.h"
#include "core/imagebridge/ImageLimits.h"
#include "core/imagebridge/ImageUtils.h"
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
QImage paintArea(const ComponentSnapshot& snapshot, const QRect& area, const QRect& shade = QRect()) {
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(-area.topLeft());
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
    return plan.geometry.templateKey == FrameKeys::templateGaussianBlur;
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
        throw PhotoChangedError(QStringLiteral("The photo changed on disk after it was imported"));
    return read.bytes;
}

} // namespace

QFuture<void> placeComponents(const ImageDetailInfoPtr& photo, const FrameGeometry& geometry,
                              const std::optional<CammeraLogo>& logo) {
    // Said again by this layout when its logo cannot be drawn.
    photo->templateSettingInfo.logoProblem.clear();
    if (geometry.templateKey == FrameKeys::templateGaussianBlur) {
        createImageWithTextForBlurBackgroud(geometry.canvasWidth, geometry.textBandHeight,
                                            geometry.canvasHeight, photo);
        return QtFuture::makeReadyFuture();
    }
    if (geometry.templateKey == FrameKeys::templateCenter)
        return layoutCenterTemplate(photo, logo, geometry);
    if (geometry.templateKey == FrameKeys::templateOverlay)
        return layoutOverlayTemplate(photo, logo, geometry);
    if (geometry.templateKey == FrameKeys::templateInstant)
        return layoutInstantTemplate(photo, logo, geometry);
    return initTemplateTextAndLogo(photo, logo, geometry.canvasWidth, geometry.canvasHeight,
                                   geometry.barHeight, photo->borderSettingInfo);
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
    if (geometry.templateKey != FrameKeys::templateOverlay || !settings.overlayOptionShowShade)
        return {};
    return QRect(0, geometry.shadeTop, geometry.canvasWidth, geometry.shadeHeight);
}

QString frameSizeProblem(const FrameGeometry& geometry) {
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
    const int w = photoWidth;
    const int h = photoHeight;
    FrameGeometry g;
    g.photoWidth = w;
    g.photoHeight = h;
    // A quarter of the shorter side at most: a 30000 x 200 panorama would
    // otherwise get a bar 13 times as tall as itself.
    g.barHeight = std::min(static_cast<int>(w > h ? w * 0.09 : w * 0.10), std::min(w, h) / 4);
    const int B = g.barHeight;
    g.emptyOverlayHeight = B;
    g.emptyOverlayWidth = w;

    // The photo inside an even border of `side`, over a text band of `band`
    // that takes the place of the bottom border. On a photo's block grid the
    // border is rounded to it (a few pixels on a border of hundreds), so
    // that the photo's coded blocks can stay as they are.
    const auto inBorderOverBand = [&g, w, h, blockGrid](int side, int band) {
        if (blockGrid > 0) {
            g.blockGrid = blockGrid;
            side = std::max(blockGrid, (side + blockGrid / 2) / blockGrid * blockGrid);
        }
        g.sideBorder = side;
        g.canvasWidth = w + 2 * side;
        g.canvasHeight = side + h + band;
        g.photoX = side;
        g.photoY = side;
        g.barHeight = band;
        g.textBandHeight = band;
        g.emptyOverlayWidth = g.canvasWidth;
        g.emptyOverlayHeight = band;
    };

    const QString key = templateKey.value_or(FrameKeys::templateBottomNormal);
    if (key == FrameKeys::templateAroundBoder) {
        const int s = static_cast<int>(w * 0.02);
        g.templateKey = FrameKeys::templateAroundBoder;
        inBorderOverBand(s, B);
    } else if (key == FrameKeys::templateGaussianBlur) {
        const int m = static_cast<int>(w * 0.08);
        const int e = static_cast<int>(h * 0.01);
        g.templateKey = FrameKeys::templateGaussianBlur;
        g.canvasWidth = w + 2 * m;
        g.canvasHeight = h + B / 2 + B + e;
        g.photoX = m;
        g.photoY = B / 2;
        g.textBandHeight = B + e;
        g.marginLeft = m;
        g.marginTop = B / 2;
        g.marginRight = m;
        g.marginBottom = B + e;
        g.shadow1 = w / 60;
        g.shadow2 = w / 60;
        g.blur = w / 20.0;
    } else if (key == FrameKeys::templateCenter) {
        // Border and band follow the longer side, so a portrait photo gets the
        // same frame as the same photo turned.
        const int longer = std::max(w, h);
        const int s = static_cast<int>(std::lround(longer * 0.03));
        const int band = static_cast<int>(std::lround(longer * 0.14));
        g.templateKey = FrameKeys::templateCenter;
        inBorderOverBand(s, band);
    } else if (key == FrameKeys::templateOverlay) {
        const int shade = static_cast<int>(std::lround(h * 0.18));
        g.templateKey = FrameKeys::templateOverlay;
        // The texts stay inside the shade, also on a wide panorama.
        g.barHeight = std::min(B, shade);
        g.emptyOverlayHeight = g.barHeight;
        g.canvasWidth = w;
        g.canvasHeight = h;
        g.textBandHeight = shade;
        g.shadeTop = h - shade;
        g.shadeHeight = shade;
    } else if (key == FrameKeys::templateInstant) {
        const int side = static_cast<int>(std::lround(w * 0.055));
        const int bottom = static_cast<int>(std::lround(w * 0.24));
        g.templateKey = FrameKeys::templateInstant;
        inBorderOverBand(side, bottom);
    } else {
        g.templateKey = FrameKeys::templateBottomNormal;
        g.canvasWidth = w;
        g.canvasHeight = h + B;
        g.textBandHeight = B;
        g.blockGrid = blockGrid;
    }
    return g;
}

QSize checkedPhotoSize(const ImageDetailInfoPtr& photo) {
    if (!photo)
        throw RenderError(QStringLiteral("No photo to frame"));
    // A photo the import could not read is not read again for every render:
    // its reason stands.
    if (!photo->thumbnail.error.isEmpty())
        throw RenderError(photo->thumbnail.error);
    const PhotoBasicEntity& entity = photo->basicEntity;
    if (!entity.width || !entity.height || *entity.width <= 0 || *entity.height <= 0)
        throw RenderError(QStringLiteral("The size of %1 is unknown").arg(photo->file));
    return {*entity.width, *entity.height};
}

FrameGeometry chosenFrameGeometry(const TemplateSettingInfo& settings, const QSize& size, int blockGrid) {
    const std::optional<QString> key =
        settings.selectOption ? std::optional<QString>(settings.selectOption->value) : std::nullopt;
    return frameGeometry(key, size.width(), size.height(), blockGrid);
}

FrameGeometry checkedFrameGeometry(const ImageDetailInfoPtr& photo, const ExportOptions& options) {
    const FrameGeometry geometry = chosenFrameGeometry(photo->templateSettingInfo, checkedPhotoSize(photo),
                                                       keptDataGrid(photo->basicEntity));
    // The sizes come from the photo's header: check them before the layout
    // sizes a logo for them or anything is painted or decoded.
    const QSize canvas = options.placeOnCanvas(QSize(geometry.canvasWidth, geometry.canvasHeight)).canvas;
    const QSize written = options.writtenSize(canvas);
    QString tooLarge;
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
        .then(
            RenderThreads::uiContext(),
            [photo, geometry, plan, isExport]() -> QFuture<Overlay> {
                const QRect canvas(0, 0, geometry.canvasWidth, geometry.canvasHeight);
                const QRect shade = frameShade(geometry, photo->templateSettingInfo);
                const bool withComponents = isExport && photo->templateSettingInfo.showTemplateTextAndLogo;
                const PhotoBasicEntity facts = photo->basicEntity;
                if (!withComponents && shade.isEmpty()) {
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
                return QtConcurrent::run(RenderThreads::pool(), [snapshot, canvas, shade, geometry, facts,
                                                                 options = plan.options] {
                    // Only the part of the frame that carries the shade and
                    // the components is painted and encoded; the library
                    // places it.
                    const QRect inked = snapshot.empty() ? QRect() : coveredArea(snapshot, canvas);
                    QRect area = shade | inked;
                    if (area.isEmpty())
                        area = QRect(0, 0, 1, 1);
                    Overlay overlay{ImageUtils::encodePng(paintArea(snapshot, area, shade)), area.topLeft()};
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
