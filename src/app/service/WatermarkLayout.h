#pragma once

#include "model/BorderSettingInfo.h"
#include "model/CammeraLogo.h"
#include "model/DrawComponent.h"
#include "model/ImageDetailInfo.h"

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

// A new logo component sized for a canvas of canvasWidth with a bar of
// barHeight (at position (0, 0)). A logo without picture gives a component of
// size 0 without bytes; a picture the image library cannot resize fails the
// future (RenderError).
QFuture<LogoPaintInfoPtr> getLogoPaintInfo(const CammeraLogo& logo, int canvasWidth, int barHeight);

// Resizes the given logo component to standardHeight x scale; position and
// standardHeight stay. Completes with the same object, updated on the UI
// thread.
QFuture<LogoPaintInfoPtr> reGenerateLogoInfo(const LogoPaintInfoPtr& logoPaintInfo);

// The height at which a logo is drawn in a bar of barHeight on a canvas
// canvasWidth wide: 0.8 of the bar, or less for a wide logo so that it spans
// at most a sixth of the canvas.
double logoDrawHeight(const CammeraLogo& logo, double canvasWidth, double barHeight);

// The separator line of a bar of barHeight at `position`.
LineInfoPtr createSeparatorLine(double barHeight, const QPointF& position);

// The first text of the list with the key, or null.
TextWatermarkPtr getTextWatermarkListByKey(const QList<TextWatermarkPtr>& list, const QString& key);

// Removes the first text with the key and returns it; null (and the list
// unchanged) when there is none.
TextWatermarkPtr removeTextWatermarkByKey(QList<TextWatermarkPtr>& list, const QString& key);
