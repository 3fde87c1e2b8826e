/*
 * Checks the static helpers of WatermarkPainter: which font face a TextStyle resolves to, the size
 * measureText reports, and whether paintText puts its ink inside that measured box. It also covers
 * control characters, cutting long text with an ellipsis, the separator-line image, and PNG
 * encoding through ImageUtils. Each test builds its style with the local style helper and draws
 * into a fresh QImage. The pixels are then inspected with inkBounds from the shared render test
 * support.
 */
#include "core/render/WatermarkPainter.h"
#include "RenderTestSupport.h"
#include "core/imagebridge/ImageUtils.h"

#include <QFontInfo>
#include <QPainter>

#include <gtest/gtest.h>

using namespace render_test;

namespace {

// Sets only size, weight and colour; every other TextStyle field keeps its own default, which the
// letter-spacing test relies on for its unspaced baseline.
TextStyle style(double size, bool bold = false, const QColor& color = Qt::black) {
    TextStyle s;
    s.fontSize = size;
    s.bold = bold;
    s.color = color;
    return s;
}

// Filled with transparent so that only pixels the painter touches carry any alpha.
QImage transparentImage(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// QFontInfo reports the face that was actually matched, so this fails if Inter is not available
// and Qt falls back to another family.
TEST(WatermarkPainter, FrameFamilyResolvesToTheShippedFace) {
    const QFontInfo regular(WatermarkPainter::fontFor(style(100)));
    EXPECT_EQ(regular.family(), QStringLiteral("Inter"));
    const QFontInfo bold(WatermarkPainter::fontFor(style(100, true)));
    EXPECT_EQ(bold.family(), QStringLiteral("Inter"));
    EXPECT_TRUE(bold.bold());
}

// One line is expected to be exactly fontSize tall, with no extra leading, and an empty string
// still takes one line of height with zero width.
TEST(WatermarkPainter, ParagraphHeightIsLinesTimesFontSize) {
    const TextStyle s = style(129.6, true);
    const QSizeF one = WatermarkPainter::measureText(QStringLiteral("Canon EOS 40D"), s);
    EXPECT_DOUBLE_EQ(one.height(), 129.6);
    EXPECT_GT(one.width(), 129.6 * 4);
    EXPECT_DOUBLE_EQ(WatermarkPainter::measureText(QString(), s).height(), 129.6);
    EXPECT_DOUBLE_EQ(WatermarkPainter::measureText(QString(), s).width(), 0);

    // A width limit caps the width; the text wraps onto more lines.
    const QSizeF capped = WatermarkPainter::measureText(QStringLiteral("Canon EOS 40D"), s, one.width() / 2);
    // Half the unwrapped width forces at least one break, so the height must reach two lines: 2 ×
    // 129.6 = 259.2.
    EXPECT_LE(capped.width(), one.width() / 2);
    EXPECT_GE(capped.height(), 2 * 129.6);
}

// The bold run and the spaced run are both compared against the same regular width.
TEST(WatermarkPainter, BoldAndLetterSpacingWidenTheText) {
    const QString text = QStringLiteral("ISO 100 1/250s");
    const double regular = WatermarkPainter::measureText(text, style(100)).width();
    EXPECT_GT(WatermarkPainter::measureText(text, style(100, true)).width(), regular);
    TextStyle spaced = style(100);
    spaced.letterSpacing = 10;
    // Spacing is expected to add once per character: the 14 characters at 10 each give about 140
    // more, within 2 px.
    EXPECT_NEAR(WatermarkPainter::measureText(text, spaced).width(), regular + 10 * text.size(), 2.0);
}

// What is measured is what is painted: the ink of a painted text lies inside
// its measured box at its position and spans nearly its whole width.
TEST(WatermarkPainter, PaintedInkFillsTheMeasuredBox) {
    // A dark grey is used instead of black, so the final check can tell the style colour from a
    // default black pen.
    const TextStyle s = style(108, false, QColor(0x2E, 0x2E, 0x2E));
    const QString text = QStringLiteral("EF 24-105mm");
    const QSizeF size = WatermarkPainter::measureText(text, s);
    QImage image(1400, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    WatermarkPainter::paintText(painter, text, s, QPointF(40, 100));
    painter.end();

    // The ink may spill by up to 2 px around the box placed at (40, 100), which allows for
    // antialiased edges.
    const QRect ink = inkBounds(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 40 - 2);
    EXPECT_LE(ink.right(), 40 + size.width() + 2);
    EXPECT_GE(ink.top(), 100 - 2);
    EXPECT_LE(ink.bottom(), 100 + size.height() + 2);
    // More than 90% of the measured width must hold ink, so the measured box cannot be padded far
    // beyond the glyphs.
    EXPECT_GT(ink.width(), 0.9 * size.width());
    // Cap height of a 108 px sans: roughly three quarters of the size.
    EXPECT_GT(ink.height(), 0.6 * 108);
    // Painted in the style's dark grey: the darkest pixel is #2E2E2E, not black.
    int darkest = 255;
    // Antialiasing only lightens the edge pixels, so the darkest grey within the ink should be the
    // style colour itself.
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    EXPECT_NEAR(darkest, 0x2E, 2);
}

// An EXIF text may hold line breaks and other control characters: a frame
// text is one line, and they are drawn as spaces.
TEST(WatermarkPainter, ControlCharactersAreDrawnAsSpaces) {
    const TextStyle s = style(60);
    const QString plain = QStringLiteral("EOS 5D Mark IV  x y z");
    // Contains CR LF, the Unicode line and paragraph separators, a C0 control and DEL. Each one
    // becomes a single space, so CR LF turns into two.
    const QString odd = QStringLiteral("EOS 5D\r\nMark IV\u2028\u2029x\u0001y\u007fz");
    EXPECT_EQ(WatermarkPainter::singleLine(odd), QStringLiteral("EOS 5D  Mark IV  x y z"));
    // The odd text is measured as one line: its height equals the size, and its width matches the
    // plain text within one space's width plus 1 px.
    const QSizeF size = WatermarkPainter::measureText(odd, s);
    EXPECT_DOUBLE_EQ(size.height(), 60);
    EXPECT_NEAR(size.width(), WatermarkPainter::measureText(plain, s).width(),
                WatermarkPainter::measureText(QStringLiteral(" "), s).width() + 1);

    QImage image = transparentImage(900, 200);
    QPainter painter(&image);
    WatermarkPainter::paintText(painter, odd, s, QPointF(10, 10));
    painter.end();
    const QRect ink = inkBounds(image, 128, true);
    ASSERT_FALSE(ink.isEmpty());
    // The ink ends within one line's height below the origin at y 10, so no line break was drawn.
    EXPECT_LE(ink.bottom(), 10 + 60 + 2);
}

// A text longer than its room is drawn cut with an ellipsis, and its box is
// what is drawn; the text itself stays whole.
TEST(WatermarkPainter, TextWiderThanItsRoomIsCutWithAnEllipsis) {
    // Three hundred wide W glyphs at size 60 run far past the 500 px limit set below.
    TextWatermark text(QStringLiteral("lensModel"), style(60), QString(300, QLatin1Char('W')),
                       QPointF(10, 10));
    const double whole = WatermarkPainter::measureText(text.text, text.textStyle).width();
    // Before any maxWidth is set, the shown text is the whole text.
    EXPECT_EQ(WatermarkPainter::shownText(text), text.text);
    text.maxWidth = 500;
    const QString shown = WatermarkPainter::shownText(text);
    // U+2026 is the single-character ellipsis that marks the cut.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_GT(shown.size(), 2);
    // Cutting changes only what shownText returns; the stored text keeps all 300 characters.
    EXPECT_EQ(text.text.size(), 300);
    // textBounds measures the cut text, so its width stays under the 500 limit, yet above 400
    // because the cut keeps as much as fits.
    const QRectF box = WatermarkPainter::textBounds(text);
    EXPECT_LE(box.width(), 500);
    EXPECT_GT(box.width(), 400);
    EXPECT_LT(box.width(), whole);
    // A limit 1 px over the whole width leaves the text uncut.
    text.maxWidth = whole + 1;
    EXPECT_EQ(WatermarkPainter::shownText(text), text.text);
    // With no room at all, the result is the ellipsis alone, not an empty string.
    text.maxWidth = 0;
    EXPECT_EQ(WatermarkPainter::shownText(text), QString(QChar(0x2026)));
}

TEST(WatermarkPainter, SeparatorLineShowsOnlyTheRightHalfOfTheStroke) {
    // Bar 540: u = 108, stroke u / 12 = 9, length B - 2u = 324.
    const QImage line = WatermarkPainter::renderSeparatorLine(324, 9);
    // The image is one stroke wide and the length plus one stroke tall: 9 by 324 + 9 = 333.
    ASSERT_EQ(line.size(), QSize(9, 333));
    // Column 1 lies in the painted part of the stroke: opaque #5A5A5A. Column 6 is left fully
    // transparent.
    const QColor inside = line.pixelColor(1, 100);
    EXPECT_EQ(inside.alpha(), 255);
    EXPECT_EQ(inside.rgb() & 0xFFFFFF, 0x5A5A5Au);
    EXPECT_EQ(line.pixelColor(6, 100).alpha(), 0);
    // Row 330 is past the 324 length, in the extra rows, and it stays transparent.
    EXPECT_EQ(line.pixelColor(1, 330).alpha(), 0);
}

TEST(WatermarkPainter, PngRoundTripKeepsColoursAndAlpha) {
    QImage image(37, 5, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 7, y * 50, 255 - x, (x * 13 + y * 31) % 256));
    const QByteArray png = ImageUtils::encodePng(image);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(png, "png"));
    ASSERT_EQ(decoded.size(), image.size());
    // Converting back to straight ARGB32 lets the round trip be compared value for value with no
    // tolerance.
    decoded = decoded.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(decoded.pixel(x, y), image.pixel(x, y)) << x << "," << y;
    // Premultiplied input is written with straight alpha.
    QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // At (3, 2) the alpha is (39 + 62) % 256 = 101, and it must come back exactly. At (36, 4) the
    // alpha is (468 + 124) % 256 = 80, and red is allowed 2 levels of error because premultiplying
    // rounds the colour.
    const QImage again = QImage::fromData(ImageUtils::encodePng(premultiplied), "png");
    EXPECT_EQ(qAlpha(again.pixel(3, 2)), qAlpha(image.pixel(3, 2)));
    EXPECT_NEAR(qRed(again.convertToFormat(QImage::Format_ARGB32).pixel(36, 4)), qRed(image.pixel(36, 4)), 2);
}

TEST(ImageUtilsEmptyPng, FullyTransparentPngOfTheGivenSize) {
    // The arguments are height then width, so (540, 6000) gives a 6000 × 540 image.
    const QImage image = QImage::fromData(ImageUtils::createEmptyPng(540, 6000), "png");
    ASSERT_EQ(image.size(), QSize(6000, 540));
    EXPECT_TRUE(image.hasAlphaChannel());
    // Scaling down keeps the check quick while still covering the whole image.
    EXPECT_TRUE(inkBounds(image.scaled(600, 54), 0, true).isEmpty());
    // The bottom-right pixel is checked too, so the last row and column are transparent as well.
    EXPECT_EQ(qAlpha(image.pixel(5999, 539)), 0);
}

} // namespace
