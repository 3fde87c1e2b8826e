#pragma once

#include "core/export/ExportOptions.h"
#include "core/files/RegularFile.h"
#include "core/layouts/FrameGeometry.h"
#include "core/layouts/LayoutEngine.h"
#include "core/logos/CammeraLogo.h"
#include "core/photos/ImageDetailInfo.h"

#include <QByteArray>
#include <QFuture>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

// The framed image of a photo: geometry per template, layout of texts, logo
// and line (WatermarkLayout), and the native composition of canvas and
// overlay. Serves the preview (empty overlay; the preview shows the components
// itself) and the export (components drawn into the overlay).
//
// Call on the UI thread. File reads, native calls and overlay painting run on
// RenderThreads::pool(); the layout and every other change of the photo's
// state happen on the UI thread.

// The frame of a w x h photo (upright) in a layout, with the layout's
// defaults. An absent or unknown id gives the bottom layout's frame.
// `blockGrid` (see keptDataGrid): the borders above and beside the photo are
// rounded to it, so that an export can keep the photo's JPEG data.
FrameGeometry frameGeometry(const std::optional<QString>& templateKey, int photoWidth, int photoHeight,
                            int blockGrid = 0);

// The block grid (8 or 16 pixels) of a JPEG photo whose coded data can be
// placed on a frame as it is: its upright size is on its grid. 0 for any
// other photo.
int keptDataGrid(const PhotoBasicEntity& entity);

// Why a frame cannot be made at this size: the photo or its canvas exceeds
// what the image library handles, or the photo is too small to carry a
// frame. Empty when it fits.
Reason frameSizeProblem(const FrameGeometry& geometry);

// The framed image (JPEG) of a photo. Runs the layout first, so the photo's
// component lists are always refreshed. With refreshWatermark only the layout
// runs and the result is empty (no file read, no composition). With isExport
// and the photo's showTemplateTextAndLogo on, the texts, logo and line are
// drawn into the image. The future fails (RenderError) before any layout when
// the photo's width or height is unknown, when its import could not read it,
// or when it or its frame is too large for the image library; later when its
// file cannot be read, or when the layout fails. An export fails with
// PhotoChangedError when the file's size or time differs from what the import
// recorded. A native failure gives an empty result, not an error.
// `options` give the JPEG quality, the long edge the whole image is scaled to
// and the canvas ratio, reached by extending the frame's background evenly
// around it; the layout stays in the frame's own pixels.
QFuture<QByteArray> createTemplateImage(const ImageDetailInfoPtr& photo, bool isExport = false,
                                        bool refreshWatermark = false, const ExportOptions& options = {});

// An exported frame: the JPEG, and whether the photo's JPEG data was kept
// (else why not, when it was asked).
struct ExportedFrame {
    QByteArray bytes; // empty when the image library could not compose it
    bool lossless = false;
    QString whyNotLossless;
};

// createTemplateImage for an export (texts, logo and line drawn in when the
// photo shows them), with what the image library reports: the export keeps
// a JPEG photo's data where the options ask for it and the frame allows it
// (asksToKeepJpegData). Fails as createTemplateImage fails.
QFuture<ExportedFrame> createExportImage(const ImageDetailInfoPtr& photo, const ExportOptions& options);

// Places the texts, logo and line of the frame's template; completes when
// they are in place. Texts are placed at once; only a logo is waited for.
QFuture<void> placeComponents(const ImageDetailInfoPtr& photo, const FrameGeometry& geometry,
                              const std::optional<CammeraLogo>& logo);

// What a photo chose for its layout (options and the Frame section).
LayoutEngine::Choices layoutChoices(const TemplateSettingInfo& settings);
LayoutEngine::Choices layoutChoices(const ImageDetailInfo& photo);
// The photo's dominant colour (for an "auto" background), from its
// thumbnail; white without one. Call on the UI thread.
QColor photoColour(const ImageDetailInfo& photo);

// The frame of the photo's chosen template for an upright photo of `size`,
// unchecked (see checkedFrameGeometry).
FrameGeometry chosenFrameGeometry(const TemplateSettingInfo& settings, const QSize& size, int blockGrid = 0);

// The upright photo's size as the import read it; throws RenderError for a
// photo the import could not read or whose size is unknown.
QSize checkedPhotoSize(const ImageDetailInfoPtr& photo);

// The photo's frame for its template, checked as createTemplateImage checks
// it before any layout (with the canvas the options' ratio puts it on);
// throws RenderError.
FrameGeometry checkedFrameGeometry(const ImageDetailInfoPtr& photo, const ExportOptions& options = {});

// Places texts, logo and line for the frame (the layout createTemplateImage
// runs); completes on the UI thread when they are in place.
QFuture<void> layoutComponents(const ImageDetailInfoPtr& photo, const FrameGeometry& geometry);

// The on-photo template's shade, in frame pixels; empty for every other frame
// and when the photo's shade option is off.
QRect frameShade(const FrameGeometry& geometry, const TemplateSettingInfo& settings);

// A photo file read as compositions read it (see setPhotoReaderForTesting).
FileRead readPhotoFile(const QString& file);

// How compositions read photo files: tests hold a render back with a reader
// of their own. An empty function restores the checked read.
void setPhotoReaderForTesting(std::function<FileRead(const QString&)> reader);

// A PNG of canvasWidth x canvasHeight with the photo's components (logos, then
// lines, then texts) on a transparent background.
QFuture<QByteArray> _createWatermarkImage(const ImageDetailInfoPtr& photo, int canvasWidth, int canvasHeight);
