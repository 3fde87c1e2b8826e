#pragma once

#include "core/frame/BorderSettingInfo.h"
#include "core/frame/DrawComponent.h"
#include "core/layouts/FrameGeometry.h"
#include "core/logos/CammeraLogo.h"
#include "core/logos/LogoMarks.h"
#include "core/photos/ImageDetailInfo.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

// The layout of a frame's texts, logo and separator line, in framed-image
// pixels, kept as draw components in the photo's TemplateSettingInfo lists.
//
// Texts are incremental: a text already in the list (found by its key) only
// gets its text refreshed, so what the user moved or restyled survives. Logo
// and line are rebuilt at their computed places on every bar layout run.
//
// Call on the UI thread. Only the logo sizing leaves it (file read and native
// resize on the render pool); its result is applied back on the UI thread.

// Lays out the bar templates ("templateBottomNormal", "templateAroundBoder")
// on a canvas of canvasWidth x canvasHeight whose bottom barHeight rows are the
// bar. Texts are placed before this returns; the future completes once the
// logo and the line are in place, and fails (RenderError) when the logo could
// not be resized. Does nothing when the photo's template option is absent or
// another template.
QFuture<void> initTemplateTextAndLogo(const ImageDetailInfoPtr& photo, const std::optional<CammeraLogo>& logo,
                                      int canvasWidth, int canvasHeight, int barHeight,
                                      const BorderSettingInfo& borderSettings);

// Lays out the blurred template: white texts centred in the bottom bandHeight
// rows of the canvas; no logo, no line, no lens text. Synchronous.
void createImageWithTextForBlurBackgroud(int canvasWidth, int bandHeight, int canvasHeight,
                                         const ImageDetailInfoPtr& photo);

// Lays out the on-photo template: the bottom template's texts, logo and line
// in the bottom barHeight rows of the photo itself, in white, the logo drawn
// white. Completes like initTemplateTextAndLogo.
QFuture<void> layoutOverlayTemplate(const ImageDetailInfoPtr& photo, const std::optional<CammeraLogo>& logo,
                                    const FrameGeometry& geometry);

// Lays out the centred template: in the band below the photo, centred one
// above the other, the logo (or the brand text for "Others"), "model · lens",
// the exposure line and the date. No line. Completes once the logo is sized.
QFuture<void> layoutCenterTemplate(const ImageDetailInfoPtr& photo, const std::optional<CammeraLogo>& logo,
                                   const FrameGeometry& geometry);

// Lays out the instant film template: the model and the date in a handwriting
// face centred in the bottom border, the exposure line small beneath; the
// logo (or the brand text) at the border's right end only with the photo's
// instantOptionShowLogo on. No line.
QFuture<void> layoutInstantTemplate(const ImageDetailInfoPtr& photo, const std::optional<CammeraLogo>& logo,
                                    const FrameGeometry& geometry);

// The rows of the centred template's band, in canvas pixels: each text row's
// top and font size. The logo (or the brand text) is centred in the logo row.
struct CenterBandRows {
    double logoTop = 0;
    double logoHeight = 0;
    double brandSize = 0;
    double titleTop = 0;
    double titleSize = 0;
    double exposureTop = 0;
    double dateTop = 0;
    double detailSize = 0;
};
CenterBandRows centerBandRows(const FrameGeometry& geometry);

// The rows of the instant film template's bottom border, likewise; the logo
// sits at the border's right end, as far from it as the side border is wide.
struct InstantBandRows {
    double modelTop = 0;
    double modelSize = 0;
    double dateTop = 0;
    double dateSize = 0;
    double exposureTop = 0;
    double exposureSize = 0;
    double logoHeight = 0;
    double logoCentreY = 0;
    double logoRight = 0;
};
InstantBandRows instantBandRows(const FrameGeometry& geometry);

// "model · lens", or the one of them that is not empty.
QString modelAndLensText(const BorderSettingInfo& borderSettings);

// A new logo component (at position (0, 0)): the logo's mark trimmed to its
// ink and sized for `fit` by LogoMarks::inkHeight, so its width and height
// are those of its visible pixels. A built-in mark is drawn in `color` (the
// frame's text colour), alpha kept; the user's own logo keeps its colours. A
// logo without picture gives a component of size 0 without bytes; a picture
// that cannot be drawn fails the future (RenderError).
QFuture<LogoPaintInfoPtr> getLogoPaintInfo(const CammeraLogo& logo, const LogoFit& fit,
                                           const std::optional<QColor>& color = std::nullopt);

// Draws the given logo component again at standardHeight x scale, in its
// colour; position and standardHeight stay. Completes with the same object,
// updated on the UI thread.
QFuture<LogoPaintInfoPtr> reGenerateLogoInfo(const LogoPaintInfoPtr& logoPaintInfo);

// The separator line of a bar of barHeight at `position`, grey unless another
// colour is given.
LineInfoPtr createSeparatorLine(double barHeight, const QPointF& position,
                                const QColor& color = QColor(0x5A, 0x5A, 0x5A));

// The first text of the list with the key, or null.
TextWatermarkPtr getTextWatermarkListByKey(const QList<TextWatermarkPtr>& list, const QString& key);

// Removes the first text with the key and returns it; null (and the list
// unchanged) when there is none.
TextWatermarkPtr removeTextWatermarkByKey(QList<TextWatermarkPtr>& list, const QString& key);
