#pragma once

#include "core/logos/CammeraLogo.h"

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QString>

#include <memory>
#include <optional>

enum class WaterMarkerTypeEnum { text, image, line };

// The look of a frame text.
struct TextStyle {
    QColor color = QColor(0, 0, 0);
    std::optional<double> fontSize;
    bool bold = false;
    bool italic = false;
    double height = 1.0; // line height factor
    QString fontFamily = QStringLiteral("Aileron");
    std::optional<double> letterSpacing;
    bool operator==(const TextStyle&) const = default;
};

// Anything placed on a frame; position is the top-left corner in framed-image
// pixels.
class DrawComponent {
public:
    virtual ~DrawComponent() = default;
    virtual WaterMarkerTypeEnum type() const = 0;
    bool isSelected = false;
    QPointF position;
};

class TextWatermark : public DrawComponent {
public:
    TextWatermark(QString textKey, TextStyle style, QString content, QPointF at = QPointF(50, 50))
        : textStyle(std::move(style)), text(std::move(content)), key(std::move(textKey)) {
        position = at;
        standardFontSize = textStyle.fontSize.value_or(14.0);
    }
    WaterMarkerTypeEnum type() const override { return WaterMarkerTypeEnum::text; }
    TextStyle textStyle;
    QString text;
    Qt::LayoutDirection textDirection = Qt::LeftToRight;
    double standardFontSize = 14.0;
    double scale = 1.0;
    QString key;
    // The room of the text's place in the frame, in framed-image pixels: a
    // longer text is drawn cut with "…" (the text itself stays whole). Set by
    // the layout; none means no limit.
    std::optional<double> maxWidth;
    // Where the layout put it last; a text still there was never moved by
    // the user and follows the layout.
    std::optional<QPointF> layoutPosition;
};

class LogoPaintInfo : public DrawComponent {
public:
    WaterMarkerTypeEnum type() const override { return WaterMarkerTypeEnum::image; }
    double width = 0;
    double height = 0;
    QByteArray bytes;
    double standardHeight = 0;
    CammeraLogo logo;
    double scale = 1.0;
    // The colour every pixel of the picture takes (alpha kept), also when it
    // is resized again: a built-in mark is drawn in the frame's text colour.
    // None: the picture's own colours (the user's own logos).
    std::optional<QColor> color;
};

class LineInfo : public DrawComponent {
public:
    WaterMarkerTypeEnum type() const override { return WaterMarkerTypeEnum::line; }
    double width = 0;
    double height = 0;
    QByteArray bytes;
};

using TextWatermarkPtr = std::shared_ptr<TextWatermark>;
using LogoPaintInfoPtr = std::shared_ptr<LogoPaintInfo>;
using LineInfoPtr = std::shared_ptr<LineInfo>;
