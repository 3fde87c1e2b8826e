// The centred, on-photo and instant film layouts: where their texts and logo
// go, in which look, and how they keep what the user changed.
#include "RenderTestSupport.h"
#include "core/fonts/FontRegistry.h"
#include "core/frame/FrameKeys.h"
#include "core/layouts/FieldText.h"
#include "core/layouts/WatermarkLayout.h"
#include "core/logos/LogoMark.h"
#include "core/render/TemplateComposer.h"
#include "core/render/WatermarkPainter.h"
#include "support/LayoutIds.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Holds one photo across layout calls, so a test can edit components between runs and see what the
// next run keeps.
class TemplateLayouts : public testing::Test {
protected:
    // Lays the photo's frame out in its template, as a render does.
    FrameGeometry layout(const QString& key, int w, int h, const QString& logo = {}) {
        // The photo is rebuilt only when its size or template differs. A second call with the same
        // key and size lays out the same photo again, keeping user edits.
        if (!photo || photo->basicEntity.width != w || photo->basicEntity.height != h ||
            photo->templateSettingInfo._selectValue != key)
            photo = makePhoto(QStringLiteral("unused.jpg"), w, h, key);
        // An empty logo name leaves the photo's selected logo as it was.
        if (!logo.isEmpty())
            photo->borderSettingInfo.setSelectLogo(logo);
        const FrameGeometry g = frameGeometry(key, w, h);
        // placeComponents runs in the background. waitFor's result only fails the test, so
        // waitForFinished still blocks before the geometry is returned.
        QFuture<void> run = placeComponents(photo, g, photo->borderSettingInfo.getSelectLogoItem());
        EXPECT_TRUE(waitFor(run));
        run.waitForFinished(); // rethrows a failed layout
        return g;
    }

    TextWatermarkPtr text(const QString& key) const {
        // Returns the first text with this key, or null when none exists.
        return getTextWatermarkListByKey(photo->templateSettingInfo.textWatermarkList, key);
    }

    static double centreOf(const TextWatermark& t) {
        // The text's left position plus half its measured width. Example: x = 2000 and width 2000
        // give 3000, the middle of a 6000-wide canvas.
        return t.position.x() + WatermarkPainter::measureText(t.text, t.textStyle).width() / 2;
    }

    ImageDetailInfoPtr photo;
};

// The rows of the centred layout's band, in canvas pixels: each text row's
// top and font size; the logo (or the brand text) is centred in the logo
// row.
struct CenterBandRows {
    // All fields are canvas-pixel offsets from the top; logoHeight is a height.
    double logoTop = 0;
    double logoHeight = 0;
    double titleTop = 0;
    double exposureTop = 0;
    double dateTop = 0;
};

// Each row follows from the band height b. Example: canvas 5000 and b 1000 give logo 4190 to 4410,
// title 4460, exposure 4625 and date 4730. The 0.12b title step equals the title font size checked
// below.
CenterBandRows centerBandRows(const FrameGeometry& geometry) {
    const double b = geometry.textBandHeight;
    CenterBandRows rows;
    rows.logoTop = geometry.canvasHeight - b + 0.19 * b;
    rows.logoHeight = 0.22 * b;
    rows.titleTop = rows.logoTop + rows.logoHeight + 0.05 * b;
    rows.exposureTop = rows.titleTop + 0.12 * b + 0.045 * b;
    rows.dateTop = rows.exposureTop + 0.085 * b + 0.02 * b;
    return rows;
}

// The instant film layout's bottom border likewise: the model's row, and
// the logo at the border's right end, as far from it as the side border is
// wide.
struct InstantBandRows {
    double modelTop = 0;
    double logoCentreY = 0;
};

// Example: canvas 5000 and b 800 give a model row at 4200 + 212 = 4412 and a logo centre at 4600,
// the band's middle.
InstantBandRows instantBandRows(const FrameGeometry& geometry) {
    const double b = geometry.textBandHeight;
    return {geometry.canvasHeight - b + 0.265 * b, geometry.canvasHeight - b / 2};
}

TEST(ModelAndLens, JoinedByAMiddleDotOrAlone) {
    BorderSettingInfo border;
    const struct {
        QString model, lens, expected;
    } cases[] = {
        {QStringLiteral("X-T5"), QStringLiteral("XF 35mm F1.4 R"),
         QStringLiteral("X-T5 \u00B7 XF 35mm F1.4 R")},
        {QStringLiteral("X-T5"), QString(), QStringLiteral("X-T5")},
        {QString(), QStringLiteral("XF 35mm F1.4 R"), QStringLiteral("XF 35mm F1.4 R")},
        {QStringLiteral("X-T5"), QStringLiteral("  "), QStringLiteral("X-T5")},
        {QString(), QString(), QString()},
    };
    // The same border is reused, but each case sets both fields, so nothing carries over between
    // cases.
    for (const auto& c : cases) {
        border.cameraModel = c.model;
        border.lensModel = c.lens;
        EXPECT_EQ(
            FieldText::fill(QStringLiteral("{model} \u00B7 {lens}"), FieldText::Source{&border, {}, {}}),
            c.expected)
            << c.model.toStdString() << " / " << c.lens.toStdString();
    }
}

TEST_F(TemplateLayouts, CentredTextsStackUnderTheLogoRowInTheBand) {
    // Landscape, portrait and a small photo: the rows must hold at every scale.
    const struct { int w, h; } shapes[] = {{6000, 4000}, {4000, 6000}, {640, 480}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(testing::Message() << shape.w << " x " << shape.h);
        // reset makes each shape start from a freshly made photo.
        photo.reset();
        const FrameGeometry g = layout(LayoutIds::center, shape.w, shape.h);
        const CenterBandRows rows = centerBandRows(g);
        const double bandTop = g.canvasHeight - g.textBandHeight;
        EXPECT_GE(rows.logoTop, bandTop);
        // The logo row must end strictly before the title row: the 0.05b gap.
        EXPECT_LT(rows.logoTop + rows.logoHeight, rows.titleTop);

        const TextWatermarkPtr title = text(FrameKeys::modelAndLens);
        const TextWatermarkPtr exposure = text(FrameKeys::rightInfo);
        const TextWatermarkPtr date = text(FrameKeys::shootDateTime);
        ASSERT_TRUE(title && exposure && date);
        EXPECT_EQ(title->text, QStringLiteral("Canon EOS 40D \u00B7 EF 24-105mm f/4L IS USM"));
        EXPECT_EQ(exposure->text, QStringLiteral("50mm f/2.8 1/250s  ISO 100"));
        EXPECT_DOUBLE_EQ(title->position.y(), rows.titleTop);
        EXPECT_DOUBLE_EQ(exposure->position.y(), rows.exposureTop);
        EXPECT_DOUBLE_EQ(date->position.y(), rows.dateTop);
        // Walks down the stack: each text's box must start at or below the previous bottom, with
        // 1e-9 allowing for rounding.
        double previousBottom = rows.logoTop + rows.logoHeight;
        for (const TextWatermarkPtr& t : {title, exposure, date}) {
            SCOPED_TRACE(t->key.toStdString());
            EXPECT_NEAR(centreOf(*t), g.canvasWidth / 2.0, 0.5);
            // One above the other, all inside the band.
            const QRectF box = WatermarkPainter::textBounds(*t);
            EXPECT_GE(box.top(), previousBottom - 1e-9);
            EXPECT_LE(box.bottom(), g.canvasHeight);
            previousBottom = box.bottom();
        }
        // The title in the brand look, the two below it in the secondary one.
        EXPECT_TRUE(title->textStyle.bold);
        EXPECT_EQ(title->textStyle.color, QColor(Qt::black));
        EXPECT_FALSE(date->textStyle.bold);
        EXPECT_LT(*date->textStyle.fontSize, *title->textStyle.fontSize);
        // The centred layout draws no divider line.
        EXPECT_TRUE(photo->templateSettingInfo.lineInfoList.isEmpty());
        // Proportional: the title is the same share of the band at any size.
        EXPECT_DOUBLE_EQ(*title->textStyle.fontSize, 0.12 * g.textBandHeight);
    }
}

TEST_F(TemplateLayouts, CentredLogoOrBrandTextSitsInTheMiddleOfTheLogoRow) {
    const FrameGeometry g = layout(LayoutIds::center, 6000, 4000, QStringLiteral("Canon"));
    const CenterBandRows rows = centerBandRows(g);
    ASSERT_EQ(photo->templateSettingInfo.logoPaintInfoList.size(), 1);
    const LogoPaintInfoPtr logo = photo->templateSettingInfo.logoPaintInfoList.first();
    EXPECT_GT(logo->width, 0);
    // One extra pixel allows for the picture's height being rounded to whole pixels.
    EXPECT_LE(logo->height, rows.logoHeight + 1);
    EXPECT_NEAR(logo->position.x() + logo->width / 2, g.canvasWidth / 2.0, 1.0);
    EXPECT_NEAR(logo->position.y() + logo->height / 2, rows.logoTop + rows.logoHeight / 2, 1.0);
    EXPECT_EQ(logo->color, QColor(Qt::black));
    // With a picture logo there is no brand text.
    EXPECT_FALSE(text(FrameKeys::cameraBrand));

    // "Others": the brand as text in the logo's place, no picture.
    layout(LayoutIds::center, 6000, 4000, FrameKeys::othersLogo);
    EXPECT_TRUE(photo->templateSettingInfo.logoPaintInfoList.isEmpty());
    const TextWatermarkPtr brand = text(FrameKeys::cameraBrand);
    ASSERT_TRUE(brand);
    EXPECT_EQ(brand->text, QStringLiteral("Canon"));
    EXPECT_NEAR(centreOf(*brand), g.canvasWidth / 2.0, 0.5);
    const QRectF box = WatermarkPainter::textBounds(*brand);
    // The text's box, not its top, is centred on the logo row's middle.
    EXPECT_NEAR(box.center().y(), rows.logoTop + rows.logoHeight / 2, 0.5);
}

TEST_F(TemplateLayouts, EditedTextStaysCentredUnlessTheUserMovedIt) {
    const FrameGeometry g = layout(LayoutIds::center, 6000, 4000);
    const TextWatermarkPtr title = text(FrameKeys::modelAndLens);
    const TextWatermarkPtr date = text(FrameKeys::shootDateTime);
    // The user drags the date aside and colours the title.
    date->position += QPointF(-700, 30);
    const QPointF moved = date->position;
    title->textStyle.color = QColor(200, 20, 20);

    photo->borderSettingInfo.cameraModel = QStringLiteral("EOS 40D");
    photo->borderSettingInfo.shootDateTime = QStringLiteral("2024-05-02");
    // Same key and size keep the photo, so the run updates the existing components.
    layout(LayoutIds::center, 6000, 4000);

    EXPECT_EQ(text(FrameKeys::modelAndLens), title); // the same component, kept by key
    EXPECT_EQ(title->text, QStringLiteral("EOS 40D \u00B7 EF 24-105mm f/4L IS USM"));
    // The title is re-centred for its new, shorter text while keeping its colour. The moved date
    // keeps its place despite its new text.
    EXPECT_NEAR(centreOf(*title), g.canvasWidth / 2.0, 0.5);
    EXPECT_EQ(title->textStyle.color, QColor(200, 20, 20));
    EXPECT_EQ(date->text, QStringLiteral("2024-05-02"));
    EXPECT_EQ(date->position, moved);
}

TEST_F(TemplateLayouts, InstantFilmWritesModelAndDateByHandCentredInTheBottomBorder) {
    const FrameGeometry g = layout(LayoutIds::instant, 4000, 6000, QStringLiteral("Canon"));
    const InstantBandRows rows = instantBandRows(g);
    const TextWatermarkPtr model = text(FrameKeys::cameraModel);
    const TextWatermarkPtr date = text(FrameKeys::shootDateTime);
    const TextWatermarkPtr exposure = text(FrameKeys::rightInfo);
    ASSERT_TRUE(model && date && exposure);
    const double bandTop = g.canvasHeight - g.textBandHeight;
    // All three texts are centred and lie within the bottom border.
    for (const TextWatermarkPtr& t : {model, date, exposure}) {
        SCOPED_TRACE(t->key.toStdString());
        EXPECT_NEAR(centreOf(*t), g.canvasWidth / 2.0, 0.5);
        const QRectF box = WatermarkPainter::textBounds(*t);
        EXPECT_GE(box.top(), bandTop);
        EXPECT_LE(box.bottom(), g.canvasHeight);
    }
    EXPECT_DOUBLE_EQ(model->position.y(), rows.modelTop);
    // The stack runs model, then date, then exposure, from top to bottom.
    EXPECT_LT(model->position.y(), date->position.y());
    EXPECT_LT(date->position.y(), exposure->position.y());
    // The handwriting face for model and date; the exposure line small and
    // plain.
    EXPECT_EQ(FontRegistry::resolveFamily(model->textStyle.fontFamily), QStringLiteral("Kristi"));
    EXPECT_EQ(date->textStyle.fontFamily, model->textStyle.fontFamily);
    EXPECT_EQ(exposure->textStyle.fontFamily, QStringLiteral("Aileron"));
    EXPECT_LT(*exposure->textStyle.fontSize, *date->textStyle.fontSize);
    // No logo unless asked for, whatever logo the photo has.
    EXPECT_TRUE(photo->templateSettingInfo.logoPaintInfoList.isEmpty());
    EXPECT_TRUE(photo->templateSettingInfo.lineInfoList.isEmpty());
    EXPECT_FALSE(text(FrameKeys::cameraBrand));
}

TEST_F(TemplateLayouts, InstantFilmLogoOptionPutsTheLogoAtTheBorderEnd) {
    // The first run only creates the photo, so its options can be set before the run that matters.
    // The next call keeps the photo.
    layout(LayoutIds::instant, 6000, 4000);
    photo->templateSettingInfo.layoutOptions[QStringLiteral("instantLogo")] = true;
    const FrameGeometry g = layout(LayoutIds::instant, 6000, 4000, QStringLiteral("Canon"));
    const InstantBandRows rows = instantBandRows(g);
    ASSERT_EQ(photo->templateSettingInfo.logoPaintInfoList.size(), 1);
    const LogoPaintInfoPtr logo = photo->templateSettingInfo.logoPaintInfoList.first();
    // The logo's right edge is one side border in from the canvas edge, and its centre is the
    // band's middle.
    EXPECT_NEAR(logo->position.x() + logo->width, g.canvasWidth - g.sideBorder, 1.0);
    EXPECT_NEAR(logo->position.y() + logo->height / 2, rows.logoCentreY, 1.0);

    // "Others" writes the brand there instead.
    layout(LayoutIds::instant, 6000, 4000, FrameKeys::othersLogo);
    EXPECT_TRUE(photo->templateSettingInfo.logoPaintInfoList.isEmpty());
    const TextWatermarkPtr brand = text(FrameKeys::cameraBrand);
    ASSERT_TRUE(brand);
    // The printed brand ends at that same point.
    EXPECT_NEAR(WatermarkPainter::textBounds(*brand).right(), g.canvasWidth - g.sideBorder, 0.5);

    // Off again: logo and brand text go.
    photo->templateSettingInfo.layoutOptions[QStringLiteral("instantLogo")] = false;
    // With the option off, a selected logo still yields neither picture nor brand text.
    layout(LayoutIds::instant, 6000, 4000, QStringLiteral("Canon"));
    EXPECT_TRUE(photo->templateSettingInfo.logoPaintInfoList.isEmpty());
    EXPECT_FALSE(text(FrameKeys::cameraBrand));
}

TEST_F(TemplateLayouts, OnPhotoTextsAreTheBottomTemplatesInWhiteInsideTheShade) {
    const FrameGeometry g = layout(LayoutIds::overlay, 6000, 4000, QStringLiteral("Canon"));
    const TemplateSettingInfo& settings = photo->templateSettingInfo;
    for (const QString& key :
         {FrameKeys::cameraModel, FrameKeys::lensModel, FrameKeys::rightInfo, FrameKeys::shootDateTime}) {
        SCOPED_TRACE(key.toStdString());
        const TextWatermarkPtr t = text(key);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->textStyle.color, QColor(Qt::white));
        const QRectF box = WatermarkPainter::textBounds(*t);
        // Both the bar's top and the shade's top are checked, since the test does not assume which
        // of them is lower.
        EXPECT_GE(box.top(), g.canvasHeight - g.barHeight);
        EXPECT_GE(box.top(), g.shadeTop);
        EXPECT_LE(box.bottom(), g.canvasHeight);
    }
    // The bottom template's places: model on row 1 at the left margin.
    const double u = g.barHeight / 5.0;
    EXPECT_DOUBLE_EQ(text(FrameKeys::cameraModel)->position.x(), 0.025 * g.canvasWidth);
    EXPECT_DOUBLE_EQ(text(FrameKeys::cameraModel)->position.y(), g.canvasHeight - g.barHeight + u + u / 6);

    ASSERT_EQ(settings.logoPaintInfoList.size(), 1);
    const LogoPaintInfoPtr logo = settings.logoPaintInfoList.first();
    EXPECT_EQ(logo->color, QColor(Qt::white));
    // Decodes the logo's stored bytes to check every drawn pixel.
    const QImage picture = QImage::fromData(logo->bytes).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(picture.isNull());
    int opaque = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qAlpha(p) > 0) {
                ++opaque;
                // The bitwise AND of the three channels is 255 only when all three are 255, so any
                // tint fails.
                EXPECT_EQ(qRed(p) & qGreen(p) & qBlue(p), 255) << x << "," << y;
            }
        }
    }
    // At least one pixel must carry alpha, so the white check above cannot pass on an empty
    // picture.
    EXPECT_GT(opaque, 0);

    ASSERT_EQ(settings.lineInfoList.size(), 1);
    const QImage line = QImage::fromData(settings.lineInfoList.first()->bytes);
    EXPECT_EQ(render_test::inkBounds(line, 128, true).isEmpty(), false);
    // The line's pixel at its left edge, halfway down, must be full white.
    EXPECT_EQ(QColor(line.pixel(0, line.height() / 2)).lightness(), 255);
}

TEST_F(TemplateLayouts, AWhiteLogoStaysWhiteWhenResized) {
    layout(LayoutIds::overlay, 6000, 4000, QStringLiteral("Canon"));
    const LogoPaintInfoPtr logo = photo->templateSettingInfo.logoPaintInfoList.first();
    logo->scale = 1.5;
    // The logo is made 1.5 times its standard size.
    QFuture<LogoPaintInfoPtr> resized = reGenerateLogoInfo(logo);
    ASSERT_TRUE(waitFor(resized));
    const QImage picture = QImage::fromData(logo->bytes).convertToFormat(QImage::Format_ARGB32);
    EXPECT_NEAR(picture.height(), logo->standardHeight * 1.5, 1);
    const QRect ink = render_test::inkBounds(picture, 200, true);
    ASSERT_FALSE(ink.isEmpty());
    // The centre of the ink must still be full white after scaling, not greyed.
    EXPECT_EQ(QColor(picture.pixel(ink.center())).lightness(), 255);
}

TEST_F(TemplateLayouts, ALateLayoutOfTheOldTemplateLeavesTheNewFrameAlone) {
    // The bottom template's layout is still sizing its logo when the user
    // picks the centred template; its logo and line must not land there.
    photo = makePhoto(QStringLiteral("unused.jpg"), 6000, 4000, LayoutIds::bottom);
    photo->borderSettingInfo.setSelectLogo(QStringLiteral("Canon"));
    const FrameGeometry bottom = frameGeometry(LayoutIds::bottom, 6000, 4000);
    // The bottom-template run is started but not awaited, so it can still be working when the
    // template changes.
    QFuture<void> late = placeComponents(photo, bottom, photo->borderSettingInfo.getSelectLogoItem());
    // Selecting the new template and clearing the settings is what a user's pick does before the
    // new layout runs.
    photo->templateSettingInfo.setSelectTemplateValue(LayoutIds::center);
    photo->templateSettingInfo.reset();
    const FrameGeometry g = layout(LayoutIds::center, 6000, 4000);
    // The old run is waited on only after the new layout, so anything it still wrote would show up
    // in the checks below.
    EXPECT_TRUE(waitFor(late));

    // Nothing from the old run may survive: no line, and the one logo is the centred one.
    EXPECT_TRUE(photo->templateSettingInfo.lineInfoList.isEmpty());
    ASSERT_EQ(photo->templateSettingInfo.logoPaintInfoList.size(), 1);
    const LogoPaintInfoPtr logo = photo->templateSettingInfo.logoPaintInfoList.first();
    EXPECT_NEAR(logo->position.x() + logo->width / 2, g.canvasWidth / 2.0, 1.0);
}

TEST(WhiteLogo, EveryPixelWhiteWithItsAlphaKept) {
    QImage logo(4, 1, QImage::Format_ARGB32);
    // Alpha values of 255, 128, 0 and 1 cover opaque, partial, fully clear and barely visible
    // pixels.
    const QRgb pixels[] = {qRgba(200, 0, 0, 255), qRgba(0, 0, 255, 128), qRgba(0, 255, 0, 0),
                           qRgba(10, 10, 10, 1)};
    for (int x = 0; x < 4; ++x)
        logo.setPixel(x, 0, pixels[x]);
    // Premultiplied input too: what a decoded PNG often is.
    for (const QImage& source : {logo, logo.convertToFormat(QImage::Format_ARGB32_Premultiplied)}) {
        const QImage white = LogoMark::recolored(source, Qt::white).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(white.size(), logo.size());
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(x);
            const QRgb p = white.pixel(x, 0);
            // Alpha is kept exactly. Colour is checked only where alpha is above zero, since a
            // fully clear pixel has no colour to check.
            EXPECT_EQ(qAlpha(p), qAlpha(pixels[x]));
            if (qAlpha(p) > 0) {
                EXPECT_EQ(QColor(p).rgb(), QColor(Qt::white).rgb());
            }
        }
    }
}

} // namespace
