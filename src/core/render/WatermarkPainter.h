#pragma once

#include "core/frame/DrawComponent.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;
class QPaintDevice;

// The one place that turns draw components into pixels. The export overlay and
// the preview both paint through here, so a frame looks the same on screen and
// in the written file.
//
// A style's font size is in framed-image pixels. A text is one paragraph whose
// lines are fontSize x line height factor tall; each line's ascent and descent
// are scaled to that height, and lines are right-aligned to the widest one.
// Every routine is safe to call from any thread once the fonts are registered.
class WatermarkPainter {
public:
    // The font of a style for painting on `device` (null: a framed-image
    // device, one point per pixel). The device's resolution turns the style's
    // pixel size into points, so the text covers the same image pixels on a
    // widget as in the exported file.
    static QFont fontFor(const TextStyle& style, const QPaintDevice* device = nullptr);

    // The size of `text` in `style` laid out as one paragraph: its natural
    // width (capped at maxWidth when given, the text then wraps) and the
    // paragraph's height.
    static QSizeF measureText(const QString& text, const TextStyle& style,
                              std::optional<double> maxWidth = std::nullopt);

    // A frame text is one line: control characters (line breaks, U+2028 and
    // U+2029 among them) become spaces. Every measuring and painting routine
    // here applies it.
    static QString singleLine(const QString& text);

    // What is drawn of a text watermark: its text, cut with "…" so that it is
    // no wider than its maxWidth.
    static QString shownText(const TextWatermark& text);

    // The height of the capital letters of the style's font, in framed-image
    // pixels: the measure a logo standing beside the text is sized by.
    static double capHeight(const TextStyle& style);

    // Paints `text` as a right-aligned paragraph without width limit, its
    // top-left corner at topLeft, in the style's colour.
    static void paintText(QPainter& painter, const QString& text, const TextStyle& style,
                          const QPointF& topLeft);
    static void paintText(QPainter& painter, const TextWatermark& text);

    // Decodes an encoded picture (logo, line; first frame) and paints it
    // unscaled with its top-left corner at topLeft. Undecodable bytes paint
    // nothing.
    static void paintImage(QPainter& painter, const QByteArray& encoded, const QPointF& topLeft);

    // The rectangle in framed-image pixels that a component covers (a text:
    // what is drawn of it).
    static QRectF textBounds(const TextWatermark& text);
    static QRectF imageBounds(const QPointF& position, double width, double height);

    // Paints a frame's components in their drawing order: logos, then lines,
    // then texts (texts over lines over logos). Takes copies so that it can
    // run on a worker thread while the model lives on.
    static void paintComponents(QPainter& painter, const QList<LogoPaintInfo>& logos,
                                const QList<LineInfo>& lines, const QList<TextWatermark>& texts);

    // The separator line's picture: a vertical stroke of `strokeWidth` from
    // (0, 0) to (0, length), butt ends, centred on x = 0 (so only its right
    // half falls inside), grey #5A5A5A unless another colour is given, on a
    // transparent image of ceil(strokeWidth) x ceil(length + strokeWidth)
    // pixels.
    static QImage renderSeparatorLine(double length, double strokeWidth,
                                      const QColor& color = QColor(0x5A, 0x5A, 0x5A));

    // The on-photo template's shade over `area`: black, from fully
    // transparent at the top edge to 45% opaque at the bottom edge.
    static void paintShade(QPainter& painter, const QRectF& area);
    static constexpr double shadeOpacity = 0.45;
};
