// The makers' marks: which maker gets which mark, the marks' inked bounds,
// their colour and the rule that sizes marks of different shapes alike.
#include "core/logos/LogoMarks.h"
#include "core/logos/CammeraLogo.h"
#include "core/logos/LogoMark.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using Kind = LogoMark::Kind;

QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A transparent w x h picture with one opaque dark rectangle.
QByteArray pictureWithInk(int w, int h, const QRect& ink) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(ink, QColor(20, 30, 40));
    painter.end();
    return pngOf(image);
}

// The rows and columns at the picture's edges each hold ink: nothing is left
// to trim.
void expectTrimmed(const QImage& image) {
    const QRect ink = LogoMark::inkedRect(image);
    EXPECT_EQ(ink, image.rect());
}

} // namespace

TEST(LogoMarks, MakersAsExifWritesThemFindTheirMark) {
    struct Case {
        const char* maker;
        std::optional<QString> value; // none: no built-in mark
        const char* file = "";
        Kind kind = Kind::symbol;
    };
    const Case cases[] = {
        {"NIKON CORPORATION", "Nikon", "marks/nikon.svg", Kind::wordmark},
        {"SONY", "Sony", "marks/sony.svg", Kind::wordmark},
        {"FUJIFILM", "Fujifilm", "marks/fujifilm.svg", Kind::wordmark},
        {"FUJI PHOTO FILM CO., LTD.", "Fujifilm", "marks/fujifilm.svg", Kind::wordmark},
        {"Apple", "Apple", "marks/apple.svg", Kind::symbol},
        {"samsung", "Samsung", "marks/samsung.svg", Kind::wordmark},
        {"LEICA CAMERA AG", "Leica", "marks/leica.svg", Kind::symbol},
        {"Arashi Vision", "Insta360", "marks/insta360.svg", Kind::symbol},
        {"EASTMAN KODAK COMPANY", "Kodak", "marks/kodak.svg", Kind::symbol},
        {"HUAWEI", "Huawei", "marks/huawei.svg", Kind::symbol},
        {"Canon", "Canon", "logo/Canon_1440_301.png", Kind::wordmark},
        {"OLYMPUS IMAGING CORP.", "Olympus", "logo/Olympus-Logo-1440-331.png", Kind::wordmark},
        {"OM Digital Solutions", "OMSystem", "logo/om-system-logo-1440-240.png", Kind::wordmark},
        {"RICOH IMAGING COMPANY, LTD.", "Ricoh", "logo/ricoh-logo-1440-260.png", Kind::wordmark},
        {"Phase One A/S", "PhaseOne", "logo/Phase_One_logo-1280-177.png", Kind::wordmark},
        // Catalog values find their own entry.
        {"PanasonicE", "PanasonicE", "marks/panasonic.svg", Kind::wordmark},
        {"Panasonic", "Panasonic", "marks/panasonic.svg", Kind::wordmark},
        {"Others", std::nullopt},
        {"RECONYX", std::nullopt},
        {"", std::nullopt},
        {" .,", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maker);
        const std::optional<BuiltInMark> mark = LogoMarks::forMaker(QString::fromUtf8(c.maker));
        ASSERT_EQ(mark.has_value(), c.value.has_value());
        if (!mark)
            continue;
        EXPECT_EQ(mark->value, *c.value);
        EXPECT_EQ(mark->assetPath, QStringLiteral("assets/camera/") + QString::fromUtf8(c.file));
        EXPECT_EQ(mark->kind, c.kind);
    }
}

TEST(LogoMarks, EveryBuiltInMarkIsShippedAndHasInk) {
    for (const BuiltInMark& built : LogoMarks::builtIns()) {
        SCOPED_TRACE(built.assetPath.toStdString());
        const LogoMark mark = LogoMarks::load(built);
        ASSERT_FALSE(mark.isNull());
        EXPECT_EQ(mark.isSvg(), built.assetPath.endsWith(QStringLiteral(".svg")));
        // A wordmark says a word; a symbol none.
        EXPECT_EQ(built.text.isEmpty(), built.kind == Kind::symbol);
        EXPECT_GT(mark.aspect(), 0.5);
        EXPECT_LT(mark.aspect(), 12.0);
        // Drawn at 40 pixels, its ink is 40 pixels tall and fills the picture.
        const QImage image = mark.render(40);
        EXPECT_EQ(image.height(), 40);
        expectTrimmed(image);
    }
}

TEST(LogoMark, InkedBoundsLeaveTheTransparentMarginOut) {
    // An SVG in a 24 x 24 box with a 16 x 4 bar in it, and a picture with a
    // 50 x 30 block in a 100 x 60 canvas.
    const QByteArray svg = R"(<svg viewBox="0 0 24 24" xmlns="http://www.w3.org/2000/svg">)"
                           R"(<path d="M4 10h16v4H4z"/></svg>)";
    const LogoMark bar = LogoMark::fromData(svg);
    ASSERT_FALSE(bar.isNull());
    EXPECT_TRUE(bar.isSvg());
    EXPECT_NEAR(bar.aspect(), 4.0, 0.02);
    EXPECT_NEAR(bar.inkSize().width(), 1000.0 * 16 / 24, 2);
    EXPECT_NEAR(bar.inkSize().height(), 1000.0 * 4 / 24, 2);
    EXPECT_EQ(bar.kind(), Kind::wordmark); // judged by its shape
    const QImage drawnBar = bar.render(25);
    EXPECT_EQ(drawnBar.height(), 25);
    EXPECT_NEAR(drawnBar.width(), 100, 1);
    expectTrimmed(drawnBar);
    // The bar is solid: its middle pixel is fully covered.
    EXPECT_EQ(qAlpha(drawnBar.pixel(50, 12)), 255);

    const LogoMark block = LogoMark::fromData(pictureWithInk(100, 60, QRect(20, 10, 50, 30)));
    ASSERT_FALSE(block.isNull());
    EXPECT_FALSE(block.isSvg());
    EXPECT_EQ(block.inkSize(), QSizeF(50, 30));
    EXPECT_EQ(block.kind(), Kind::symbol);
    const QImage drawnBlock = block.render(15);
    EXPECT_EQ(drawnBlock.size(), QSize(25, 15));
    expectTrimmed(drawnBlock);
    // Its own colours without a colour asked for.
    EXPECT_EQ(QColor(drawnBlock.pixel(12, 7)), QColor(20, 30, 40));

    // Nothing visible, nothing readable, nothing sensible to draw at.
    EXPECT_TRUE(LogoMark::fromData(pictureWithInk(10, 10, QRect())).isNull());
    EXPECT_TRUE(LogoMark::fromData(QByteArray("not a picture")).isNull());
    EXPECT_TRUE(LogoMark::fromData(QByteArray("<svg><path d=")).isNull());
    EXPECT_TRUE(bar.render(0).isNull());
    EXPECT_TRUE(bar.render(std::nan("")).isNull());
}

TEST(LogoMark, ARecolouredMarkHasOnlyTheChosenColourWithItsOwnAlpha) {
    const LogoMark nikon = LogoMarks::load(*LogoMarks::forMaker(QStringLiteral("Nikon")));
    const LogoMark canon = LogoMarks::load(*LogoMarks::forMaker(QStringLiteral("Canon")));
    const LogoMark custom = LogoMark::fromData(pictureWithInk(40, 20, QRect(5, 5, 30, 10)));
    for (const LogoMark& mark : {nikon, canon, custom}) {
        const QImage own = mark.render(37);
        for (const QColor& color : {QColor(Qt::white), QColor(0x2E, 0x2E, 0x2E), QColor(0xE6, 0x00, 0x12)}) {
            SCOPED_TRACE(color.name().toStdString());
            const QImage tinted = mark.render(37, color);
            ASSERT_EQ(tinted.size(), own.size());
            int inked = 0;
            for (int y = 0; y < tinted.height(); ++y) {
                for (int x = 0; x < tinted.width(); ++x) {
                    const QRgb p = tinted.pixel(x, y);
                    ASSERT_EQ(qAlpha(p), qAlpha(own.pixel(x, y))) << x << "," << y;
                    if (qAlpha(p) == 0)
                        continue;
                    ++inked;
                    ASSERT_EQ(p & 0xFFFFFF, color.rgb() & 0xFFFFFF) << x << "," << y;
                }
            }
            EXPECT_GT(inked, tinted.width()); // a real mark, not a few pixels
        }
    }
}

TEST(LogoMarks, MarksOfDifferentShapesLookEquallyBig) {
    const LogoFit fit{10, 1.0};
    const auto height = [&](Kind kind, double aspect) { return LogoMarks::inkHeight(kind, aspect, fit); };
    // A wordmark of usual length has letters as tall as the text's capitals;
    // a longer one is lower, a shorter one higher, by the fifth root of the
    // aspect ratio.
    EXPECT_DOUBLE_EQ(height(Kind::wordmark, 4), 10);
    EXPECT_NEAR(height(Kind::wordmark, 2) / height(Kind::wordmark, 8), std::pow(4.0, 0.2), 1e-9);
    // ... within 2:1 and 12:1.
    EXPECT_DOUBLE_EQ(height(Kind::wordmark, 1.2), height(Kind::wordmark, 2));
    EXPECT_DOUBLE_EQ(height(Kind::wordmark, 20), height(Kind::wordmark, 12));
    // Symbols of any shape cover the same area: that of a 3:1 box of the
    // wordmark's height; a square one is sqrt(3) times as tall.
    EXPECT_NEAR(height(Kind::symbol, 1), 10 * std::sqrt(3.0), 1e-9);
    for (const double aspect : {1.0, 1.33, 2.0, 3.0}) {
        const double h = height(Kind::symbol, aspect);
        EXPECT_NEAR(h * h * aspect, 300, 1e-6) << aspect;
    }
    // A symbol taller than wide stands as tall as a square one.
    EXPECT_DOUBLE_EQ(height(Kind::symbol, 0.8), height(Kind::symbol, 1));
    // The layout's emphasis scales everything; its room caps it.
    EXPECT_DOUBLE_EQ(LogoMarks::inkHeight(Kind::wordmark, 4, {10, 1.5}), 15);
    EXPECT_DOUBLE_EQ(LogoMarks::inkHeight(Kind::symbol, 1, {10, 1.0, 12}), 12);
    EXPECT_DOUBLE_EQ(LogoMarks::inkHeight(Kind::wordmark, 4, {10, 1.0, 0, 30}), 7.5);
    // Nothing to size.
    EXPECT_EQ(LogoMarks::inkHeight(LogoMark(), fit), 0);
    EXPECT_EQ(LogoMarks::inkHeight(Kind::symbol, 1, {0, 1.0}), 0);

    // The real marks: the Apple symbol stands taller than the Sony wordmark
    // and covers about the area the rule gives.
    const LogoMark apple = LogoMarks::load(*LogoMarks::forMaker(QStringLiteral("Apple")));
    const LogoMark sony = LogoMarks::load(*LogoMarks::forMaker(QStringLiteral("SONY")));
    const QImage appleDrawn = apple.render(LogoMarks::inkHeight(apple, {20, 1.0}));
    const QImage sonyDrawn = sony.render(LogoMarks::inkHeight(sony, {20, 1.0}));
    EXPECT_NEAR(appleDrawn.height(), 20 * std::sqrt(3.0), 1);
    EXPECT_NEAR(sonyDrawn.height(), 20 * std::pow(4.0 / sony.aspect(), 0.2), 1);
    EXPECT_GT(appleDrawn.height(), 1.5 * sonyDrawn.height());
}

TEST(LogoMarks, AWordmarkRepeatsOnlyItsOwnText) {
    const LogoMark canon = LogoMarks::load(*LogoMarks::forMaker(QStringLiteral("Canon")));
    const LogoMark phaseOne = LogoMarks::load(*LogoMarks::forMaker(QStringLiteral("PhaseOne")));
    const LogoMark apple = LogoMarks::load(*LogoMarks::forMaker(QStringLiteral("Apple")));
    const struct {
        const LogoMark& mark;
        const char* text;
        bool repeats;
    } cases[] = {
        {canon, "Canon", true},        {canon, "CANON", true},        {canon, " canon ", true},
        {canon, "Canon EOS", false},   {canon, "Nikon", false},       {canon, "", false},
        {phaseOne, "Phase One", true}, {phaseOne, "PHASE-ONE", true}, {apple, "Apple", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogoMarks::repeatsWordmark(c.mark, QString::fromUtf8(c.text)), c.repeats) << c.text;
}

TEST(LogoMarks, ALeadingBrandIsDroppedAsAWholeWord) {
    const struct {
        const char* text;
        const char* brand;
        const char* expected;
    } cases[] = {
        {"Canon EOS 5D", "Canon", "EOS 5D"},
        {"NIKON D70", "Nikon", "D70"},
        {"Phase One IQ4", "Phase One", "IQ4"},
        {"Leica - M11", "Leica", "M11"},
        {"Canon", "Canon", ""},
        {"Canonet QL17", "Canon", "Canonet QL17"},
        {"ILCE-7M3", "Sony", "ILCE-7M3"},
        {"EOS Canon", "Canon", "EOS Canon"},
        {"Canon EOS", "", "Canon EOS"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LogoMarks::withoutLeadingBrand(QString::fromUtf8(c.text), QString::fromUtf8(c.brand)),
                  QString::fromUtf8(c.expected))
            << c.text << " / " << c.brand;
    }
}
