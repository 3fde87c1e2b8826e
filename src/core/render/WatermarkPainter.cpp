/*
 * Turns frame texts, logos, separator lines and the shade into pixels with QPainter and
 * QTextLayout. Each text goes through the file-local Paragraph, which lays it out as one
 * right-aligned paragraph. The same Paragraph gives measureText its size, and shownText and
 * textBounds rely on measureText, so a measured width always matches a painted one. Measuring uses
 * a one-pixel image as its device, so sizes come out in framed-image pixels. paintComponents
 * decodes logo and line bytes on each call and draws logos, then lines, then texts.
 */
#include "core/render/WatermarkPainter.h"

#include "core/fonts/FontRegistry.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Used whenever a style leaves fontSize unset, both for the font and for the line height.
constexpr double kDefaultFontSize = 14.0;
// A framed-image pixel is one point: the resolution of a default QImage.
constexpr double kImageDpi = 72.0;

double fontSizeOf(const TextStyle& style) {
    return style.fontSize.value_or(kDefaultFontSize);
}

// A null device counts as a framed image, 72 dpi, so a style's pixel size passes to points
// unchanged.
double dpiOf(const QPaintDevice* device) {
    return device ? device->logicalDpiY() : kImageDpi;
}

// A paragraph laid out the way frame texts are measured and painted.
struct Paragraph {
    // The font is built before the layout because the member initializer of layout reads it; this
    // order matches the declaration order of font and layout.
    explicit Paragraph(const QString& text, const TextStyle& style, const QPaintDevice* device,
                       std::optional<double> maxWidth)
        : font(WatermarkPainter::fontFor(style, device)),
          layout(WatermarkPainter::singleLine(text), font, device) {
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setWrapMode(maxWidth ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        option.setAlignment(Qt::AlignLeft);
        layout.setTextOption(option);

        // Example: fontSize 14 and height 1.2 give a 16.8 line box; with ascent 12 and descent 4
        // (natural 16) the baseline below computes to 12 × 16.8 / 16 = 12.6.
        lineHeight = fontSizeOf(style) * style.height;
        const QFontMetricsF metrics(font, device);
        const double natural = metrics.ascent() + metrics.descent();
        // The line box is lineHeight tall; ascent and descent share it in
        // their natural proportion, which puts the baseline here.
        baseline = natural > 0 ? metrics.ascent() * lineHeight / natural : lineHeight;

        // Without maxWidth the line is given a width no text reaches, so NoWrap leaves the text on
        // one line.
        const double lineWidth = maxWidth ? std::max(0.0, *maxWidth) : std::numeric_limits<double>::max() / 4;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidth);
            width = std::max(width, line.naturalTextWidth());
        }
        layout.endLayout();
        if (maxWidth)
            width = std::min(width, *maxWidth);
        // An empty text still measures one line box tall.
        height = std::max(1, layout.lineCount()) * lineHeight;

        // Right-align every line to the paragraph's width, one line box below
        // the other.
        for (int i = 0; i < layout.lineCount(); ++i) {
            QTextLine line = layout.lineAt(i);
            // x shifts each line right by the room it leaves, and y places that line's own
            // baseline on the baseline of its box.
            line.setPosition(
                QPointF(width - line.naturalTextWidth(), i * lineHeight + baseline - line.ascent()));
        }
    }

    QFont font;
    QTextLayout layout;
    double lineHeight = 0;
    double baseline = 0;
    double width = 0;
    double height = 0;
};

// Text metrics of framed-image pixels: a plain image has the resolution of
// one point per pixel.
const QPaintDevice* measuringDevice() {
    // A function-local static is created once, even with concurrent first calls, and is shared by
    // every measurement.
    static const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    return &device;
}

} // namespace

QFont WatermarkPainter::fontFor(const TextStyle& style, const QPaintDevice* device) {
    QFont font(FontRegistry::resolveFamily(style.fontFamily));
    // Pixels become points through the device's dpi, e.g. 14 px at 96 dpi is 14 × 72 / 96 = 10.5
    // pt; the 0.01 floor keeps the size positive for a zero or negative fontSize.
    font.setPointSizeF(std::max(0.01, fontSizeOf(style) * 72.0 / dpiOf(device)));
    font.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(style.italic);
    // Unhinted outlines scale linearly, so a text measures the same at every
    // zoom of the preview as in the export.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    // letterSpacing is applied only when set, and is then added between characters in absolute
    // units.
    if (style.letterSpacing)
        font.setLetterSpacing(QFont::AbsoluteSpacing, *style.letterSpacing);
    return font;
}

QSizeF WatermarkPainter::measureText(const QString& text, const TextStyle& style,
                                     std::optional<double> maxWidth) {
    const Paragraph paragraph(text, style, measuringDevice(), maxWidth);
    return {paragraph.width, paragraph.height};
}

double WatermarkPainter::capHeight(const TextStyle& style) {
    const QPaintDevice* device = measuringDevice();
    return QFontMetricsF(fontFor(style, device), device).capHeight();
}

void WatermarkPainter::paintText(QPainter& painter, const QString& text, const TextStyle& style,
                                 const QPointF& topLeft) {
    Paragraph paragraph(text, style, painter.device(), std::nullopt);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QPen(style.color));
    paragraph.layout.draw(&painter, topLeft);
    painter.restore();
}

void WatermarkPainter::paintText(QPainter& painter, const TextWatermark& text) {
    paintText(painter, shownText(text), text.textStyle, text.position);
}

QString WatermarkPainter::singleLine(const QString& text) {
    QString line = text;
    for (QChar& c : line) {
        const QChar::Category category = c.category();
        // Tabs and other control characters become spaces too, so the replacement is one character
        // for one and the string keeps its length.
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    return line;
}

QString WatermarkPainter::shownText(const TextWatermark& text) {
    // Without maxWidth the text is never cut, whatever its width.
    if (!text.maxWidth)
        return text.text;
    const double room = std::max(0.0, *text.maxWidth);
    const auto widthOf = [&](const QString& candidate) {
        return measureText(candidate, text.textStyle).width();
    };
    if (widthOf(text.text) <= room)
        return text.text;
    // The longest start (whole characters, trailing blanks dropped) that
    // fits with the ellipsis.
    const QList<uint> characters = text.text.toUcs4();
    const auto candidate = [&](qsizetype count) {
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), count).trimmed() +
               QChar(0x2026);
    };
    qsizetype low = 0;
    qsizetype high = characters.size();
    while (low < high) {
        // The search keeps low as a count whose candidate fits, or zero; middle rounds up so low
        // always advances. E.g. with 10 characters it first tries 5, then 8 or 3, and so on, until
        // low equals high.
        const qsizetype middle = (low + high + 1) / 2;
        if (widthOf(candidate(middle)) <= room)
            low = middle;
        else
            high = middle - 1;
    }
    // When not even one character fits, the lone ellipsis is returned even if it is wider than the
    // room.
    return low > 0 ? candidate(low) : QString(QChar(0x2026));
}

void WatermarkPainter::paintImage(QPainter& painter, const QByteArray& encoded, const QPointF& topLeft) {
    if (encoded.isEmpty())
        return;
    const QImage image = QImage::fromData(encoded);
    if (image.isNull())
        return;
    painter.drawImage(topLeft, image);
}

QRectF WatermarkPainter::textBounds(const TextWatermark& text) {
    const QSizeF size = measureText(shownText(text), text.textStyle);
    return {text.position, size};
}

QRectF WatermarkPainter::imageBounds(const QPointF& position, double width, double height) {
    return {position, QSizeF(width, height)};
}

void WatermarkPainter::paintComponents(QPainter& painter, const QList<LogoPaintInfo>& logos,
                                       const QList<LineInfo>& lines, const QList<TextWatermark>& texts) {
    for (const LogoPaintInfo& logo : logos)
        paintImage(painter, logo.bytes, logo.position);
    for (const LineInfo& line : lines)
        paintImage(painter, line.bytes, line.position);
    for (const TextWatermark& text : texts)
        paintText(painter, text);
}

QImage WatermarkPainter::renderSeparatorLine(double length, double strokeWidth, const QColor& color) {
    // Negative or NaN-free sizes below zero clamp to an empty image, which QImage makes null.
    const int width = std::max(0, static_cast<int>(std::ceil(strokeWidth)));
    const int height = std::max(0, static_cast<int>(std::ceil(length + strokeWidth)));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A null image (zero size or failed allocation) is returned as it is; painting on it is
    // skipped.
    if (image.isNull())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color);
    pen.setWidthF(strokeWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(0, 0), QPointF(0, length));
    painter.end();
    return image;
}

void WatermarkPainter::paintShade(QPainter& painter, const QRectF& area) {
    if (area.isEmpty())
        return;
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, QColor(0, 0, 0, 0));
    // 255 × 0.45 = 114.75, rounded to an alpha of 115 at the bottom edge.
    gradient.setColorAt(1, QColor(0, 0, 0, qRound(255 * shadeOpacity)));
    painter.fillRect(area, gradient);
}
