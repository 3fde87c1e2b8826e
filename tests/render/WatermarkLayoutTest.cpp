/*
 * Checks how the bottom-bar and blurred templates place their texts, logo and divider line on a
 * 6000 x 4000 photo, using the exact pixel rows and margins each template is expected to produce.
 * BarLayout makes one photo per test, and layout() runs placeComponents on it and waits for the
 * result. Many tests call layout() twice on the same photo, so the second run shows what a
 * re-layout keeps, such as moved texts, and what it puts back, such as the logo and the line. Logo
 * pictures are written to a temporary directory by customLogo, so their size and shape can be
 * chosen per test. BlurLayout sets the blurred template's two options before each run, and a final
 * test covers the text list's look-up and removal by key.
 */
#include "core/layouts/WatermarkLayout.h"
#include "RenderTestSupport.h"
#include "core/render/TemplateComposer.h"
#include "core/render/WatermarkPainter.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

#include <sys/stat.h>

using namespace render_test;

namespace {

// A 6000 x 4000 photo in the bottom template: canvas 6000 x 4540, bar 540,
// u = 108, row 1 at 4126, row 2 at 4306, margin 150.
constexpr int W = 6000;
// The canvas height is the photo's 4000 rows plus the 540-row bar, so the bar's rows span 4000 to
// 4540.
constexpr int H = 4540;
constexpr int B = 540;
// A fifth of the bar (540 / 5). With row 1 at 4126 it is u + u/6 = 126 below the bar's top, the
// same rule the on-photo test checks. The margin of 150 is 2.5% of 6000.
constexpr double u = 108;

class BarLayout : public testing::Test {
protected:
    // The temporary directory must exist before customLogo writes into it. The photo starts in
    // whatever template makePhoto picks when none is given, and layout() reads that choice back.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        photo = makePhoto(QStringLiteral("unused.jpg"), 6000, 4000);
    }

    // Lays out with the photo's currently selected template, so a test that selects another one
    // (for example an unknown one) sees that choice honoured. With nullopt the frame is laid out
    // with no logo.
    void layout(const std::optional<CammeraLogo>& logo = std::nullopt) {
        QFuture<void> run =
            placeComponents(photo, frameGeometry(photo->templateSettingInfo._selectValue, 6000, 4000), logo);
        ASSERT_TRUE(waitFor(run));
        run.waitForFinished(); // rethrows a failed layout
    }

    TextWatermarkPtr text(const QString& key) const {
        return getTextWatermarkListByKey(photo->templateSettingInfo.textWatermarkList, key);
    }

    // A user logo whose picture is a w x h PNG; the catalog size may differ
    // from the picture's.
    CammeraLogo customLogo(int w, int h, int catalogW, int catalogH) {
        QImage picture(w, h, QImage::Format_ARGB32);
        picture.fill(QColor(200, 0, 0, 255));
        const QString path = dir.filePath(QStringLiteral("logo_%1x%2.png").arg(w).arg(h));
        EXPECT_TRUE(picture.save(path));
        CammeraLogo logo;
        logo.label = logo.value = QStringLiteral("Studio");
        logo.assetPath = path;
        logo.isCustom = true;
        logo.width = catalogW;
        logo.height = catalogH;
        return logo;
    }

    // Builds the "Others" entry: a fully transparent 200 x 100 PNG held in memory, with no asset
    // path. It stands for "no picture, print the brand".
    CammeraLogo othersLogo() {
        CammeraLogo logo;
        logo.label = logo.value = QStringLiteral("Others");
        QImage picture(200, 100, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "png");
        logo.imageData = png;
        logo.width = 200;
        logo.height = 100;
        return logo;
    }

    // The left edge of the exposure text. Logo, brand text and line are all placed relative to
    // this edge.
    double rightColumnX() const { return text(QStringLiteral("rightInfo"))->position.x(); }

    // The bar's mark stands beside the exposure facts with letters twice
    // their capitals, within 0.8 of the bar and a sixth of the canvas.
    LogoFit barFit() const {
        return {WatermarkPainter::capHeight(text(QStringLiteral("rightInfo"))->textStyle), 2.0, 0.8 * B,
                W / 6.0};
    }

    QTemporaryDir dir;
    ImageDetailInfoPtr photo;
};

TEST_F(BarLayout, TextsOnTheirRowsAndTheRightColumnSetByTheWiderText) {
    // The long date makes the date wider than the exposure line, so the date is the one that sets
    // the right column.
    photo->borderSettingInfo.shootDateTime = QStringLiteral("2024-05-01 10:20:30 at the harbour, late light");
    layout();

    const auto model = text(QStringLiteral("cameraModel"));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->position, QPointF(150, 4126));
    // 1.2 * 108 = 129.6 pixels for the bold model line, against 108 for the lens line.
    EXPECT_DOUBLE_EQ(*model->textStyle.fontSize, 1.2 * u);
    EXPECT_TRUE(model->textStyle.bold);
    EXPECT_EQ(model->textStyle.color, QColor(0, 0, 0));
    EXPECT_EQ(model->textStyle.fontFamily, QStringLiteral("Aileron"));

    const auto lens = text(QStringLiteral("lensModel"));
    ASSERT_TRUE(lens);
    EXPECT_EQ(lens->position, QPointF(150, 4306));
    EXPECT_DOUBLE_EQ(*lens->textStyle.fontSize, u);
    EXPECT_FALSE(lens->textStyle.bold);
    EXPECT_EQ(lens->textStyle.color, QColor(0x2E, 0x2E, 0x2E));

    const auto info = text(QStringLiteral("rightInfo"));
    const auto date = text(QStringLiteral("shootDateTime"));
    ASSERT_TRUE(info);
    ASSERT_TRUE(date);
    EXPECT_EQ(info->text, QStringLiteral("50mm f/2.8 1/250s  ISO 100"));
    EXPECT_DOUBLE_EQ(info->position.y(), 4126);
    EXPECT_DOUBLE_EQ(date->position.y(), 4306);
    EXPECT_TRUE(info->textStyle.bold);
    // One left edge for both; the (wider) date ends at the right margin.
    EXPECT_DOUBLE_EQ(info->position.x(), date->position.x());
    const double dateWidth = WatermarkPainter::measureText(date->text, date->textStyle).width();
    EXPECT_NEAR(date->position.x() + dateWidth, W - 150, 1e-6);
    EXPECT_LT(WatermarkPainter::measureText(info->text, info->textStyle).width(), dateWidth);

    // Without a logo: no brand text, no logo, no line.
    EXPECT_FALSE(text(QStringLiteral("cameraBrand")));
    EXPECT_TRUE(photo->templateSettingInfo.logoPaintInfoList.isEmpty());
    EXPECT_TRUE(photo->templateSettingInfo.lineInfoList.isEmpty());
}

TEST_F(BarLayout, EmptyLensCentresALargerModelInTheBar) {
    // Without a lens line the model gets a larger font, 1.4u = 151.2, and is centred vertically in
    // the bar: 4000 + (540 - 151.2) / 2 = 4194.4.
    photo->borderSettingInfo.lensModel.clear();
    layout();
    const auto model = text(QStringLiteral("cameraModel"));
    ASSERT_TRUE(model);
    EXPECT_DOUBLE_EQ(*model->textStyle.fontSize, 1.4 * u);
    EXPECT_DOUBLE_EQ(model->position.x(), 150);
    EXPECT_NEAR(model->position.y(), 4000 + (540 - 1.4 * u) / 2, 1e-9);
    // The lens text exists all the same, empty, on row 2.
    ASSERT_TRUE(text(QStringLiteral("lensModel")));
    EXPECT_EQ(text(QStringLiteral("lensModel"))->position, QPointF(150, 4306));
}

// Custom texts start in the bar, where they overlap no other text and no
// logo: readable at once, however many there are.
TEST_F(BarLayout, CustomTextsKeyedByTheirIdsStartInTheBarOverlappingNothing) {
    // The key of a custom text is its id written as a string (42, 43). The second entry is empty
    // on purpose.
    photo->borderSettingInfo.customTextList.append(
        CustomText{QStringLiteral("common"), QStringLiteral("Hi"), 42});
    photo->borderSettingInfo.customTextList.append(CustomText{QStringLiteral("common"), QString(), 43});
    layout(customLogo(700, 700, 700, 700));
    const auto custom = text(QStringLiteral("42"));
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->text, QStringLiteral("Hi"));
    const QRectF bar(0, 4000, W, B);
    const QList<TextWatermarkPtr>& texts = photo->templateSettingInfo.textWatermarkList;
    const LogoPaintInfo& logo = *photo->templateSettingInfo.logoPaintInfoList.first();
    for (const QString& key : {QStringLiteral("42"), QStringLiteral("43")}) {
        SCOPED_TRACE(key.toStdString());
        const TextWatermarkPtr placed = text(key);
        ASSERT_TRUE(placed);
        // The empty one keeps room for a few words.
        const QRectF box(placed->position,
                         QSizeF(std::max(WatermarkPainter::textBounds(*placed).width(), 3 * u), u));
        EXPECT_TRUE(bar.contains(box));
        for (const TextWatermarkPtr& other : texts) {
            if (other != placed) {
                EXPECT_FALSE(box.intersects(WatermarkPainter::textBounds(*other)))
                    << other->key.toStdString();
            }
        }
        // The custom text may not overlap the logo's rectangle either, not just the other texts.
        EXPECT_FALSE(box.intersects(QRectF(logo.position, QSizeF(logo.width, logo.height))));
    }
    EXPECT_DOUBLE_EQ(custom->standardFontSize, u);
    EXPECT_DOUBLE_EQ(custom->scale, 1.0);
    EXPECT_FALSE(custom->isSelected);
    EXPECT_EQ(custom->textStyle.color, QColor(0x2E, 0x2E, 0x2E));
}

// A layout that is no longer there (a preset naming a deleted user layout)
// frames the photo in the bottom layout, texts and all.
TEST_F(BarLayout, AnUnknownLayoutIsLaidOutAsTheBottomOne) {
    // A template value that names no known layout must still produce the bottom layout's texts in
    // their usual places.
    photo->templateSettingInfo.setSelectTemplateValue(QStringLiteral("noSuchTemplate"));
    layout();
    ASSERT_TRUE(text(QStringLiteral("cameraModel")));
    EXPECT_EQ(text(QStringLiteral("cameraModel"))->position, QPointF(150, 4126));
}

TEST_F(BarLayout, WideLogoIsSizedAsAWordmarkAndEndsTwoUnitsBeforeTheRightColumn) {
    // 1100 / 194 is about 5.7 : 1, wide enough to be sized as a wordmark.
    layout(customLogo(1100, 194, 1100, 194));
    ASSERT_EQ(photo->templateSettingInfo.logoPaintInfoList.size(), 1);
    const LogoPaintInfo& logo = *photo->templateSettingInfo.logoPaintInfoList.first();
    // A 5.7:1 picture reads as a wordmark: a little lower than the facts'
    // capitals times two, as a long name is.
    const double expected = LogoMarks::inkHeight(LogoMark::Kind::wordmark, 1100.0 / 194, barFit());
    EXPECT_LT(expected, 2 * barFit().capHeight);
    EXPECT_GT(expected, 1.8 * barFit().capHeight);
    // The stored height is the rounded ink height. standardHeight equals it, so scale 1 means
    // exactly this size.
    EXPECT_EQ(logo.height, qRound(expected));
    EXPECT_EQ(logo.standardHeight, logo.height);
    EXPECT_NEAR(logo.width, 1100.0 * logo.height / 194, 1.0);
    EXPECT_EQ(QImage::fromData(logo.bytes).size(), QSize(logo.width, logo.height));
    // The logo's right edge stops 2u = 216 before the right column. Vertically it is centred in
    // the bar: 4000 + (540 - height) / 2.
    EXPECT_NEAR(logo.position.x(), rightColumnX() - 2 * u - logo.width, 1e-6);
    EXPECT_NEAR(logo.position.y(), 4000 + (540 - logo.height) / 2, 1e-6);
    EXPECT_FALSE(text(QStringLiteral("cameraBrand")));
    // The user's own logo keeps its colours.
    EXPECT_FALSE(logo.color);
    EXPECT_EQ(QColor(QImage::fromData(logo.bytes).pixel(logo.width / 2, logo.height / 2)), QColor(200, 0, 0));

    ASSERT_EQ(photo->templateSettingInfo.lineInfoList.size(), 1);
    const LineInfo& line = *photo->templateSettingInfo.lineInfoList.first();
    // The line starts one unit left of the right column and one unit below the bar's top. Its
    // picture has exactly its placed size.
    EXPECT_EQ(line.position, QPointF(rightColumnX() - u, 4000 + u));
    EXPECT_EQ(QSizeF(line.width, line.height), QSizeF(9, 333));
    EXPECT_EQ(QImage::fromData(line.bytes).size(), QSize(9, 333));
}

TEST_F(BarLayout, SquareLogoStandsTallerThanAWideOneWhateverItsCatalogSize) {
    // The wide logo's height is kept so the square can be compared with it below.
    layout(customLogo(1100, 194, 1100, 194));
    const double wide = photo->templateSettingInfo.logoPaintInfoList.first()->height;
    // A square is a symbol: the area of a 3:1 box of letters twice the
    // facts' capitals, so sqrt(3) times as tall as such letters.
    for (const QSize catalog : {QSize(700, 700), QSize(0, 0), QSize(1100, 194)}) {
        SCOPED_TRACE(catalog.width());
        layout(customLogo(700, 700, catalog.width(), catalog.height()));
        const LogoPaintInfo& square = *photo->templateSettingInfo.logoPaintInfoList.first();
        EXPECT_EQ(square.height, qRound(2 * barFit().capHeight * std::sqrt(3.0)));
        EXPECT_EQ(square.width, square.height);
        EXPECT_GT(square.height, 1.5 * wide);
    }
}

TEST_F(BarLayout, WideLogoSpansASixthOfTheCanvasAtMost) {
    // 25:1: as a wordmark it would be 3000 pixels wide.
    layout(customLogo(2500, 100, 2500, 100));
    const LogoPaintInfo& logo = *photo->templateSettingInfo.logoPaintInfoList.first();
    EXPECT_NEAR(logo.width, W / 6.0, 1.0);
    EXPECT_EQ(logo.height, 40);
    EXPECT_NEAR(logo.position.x(), rightColumnX() - 2 * u - logo.width, 1e-6);
}

TEST_F(BarLayout, OthersPrintsTheBrandWhereTheLogoWouldBeAndKeepsTheLine) {
    // Lays out a real logo first, so the switch to "Others" has to remove an existing picture.
    layout(customLogo(700, 700, 700, 700));
    ASSERT_EQ(photo->templateSettingInfo.logoPaintInfoList.size(), 1);

    layout(othersLogo());
    EXPECT_TRUE(photo->templateSettingInfo.logoPaintInfoList.isEmpty());
    // The line stays: the printed brand takes the logo's slot, including its divider.
    EXPECT_EQ(photo->templateSettingInfo.lineInfoList.size(), 1);
    const auto brand = text(QStringLiteral("cameraBrand"));
    ASSERT_TRUE(brand);
    EXPECT_EQ(brand->text, QStringLiteral("Canon"));
    // The brand is printed at 1.7u = 183.6, ends 2u before the right column, and is centred in the
    // bar: 4000 + (540 - 183.6) / 2 = 178.2 below the bar's top.
    EXPECT_DOUBLE_EQ(*brand->textStyle.fontSize, 1.7 * u);
    const double width = WatermarkPainter::measureText(brand->text, brand->textStyle).width();
    EXPECT_NEAR(brand->position.x() + width, rightColumnX() - 2 * u, 1e-6);
    EXPECT_NEAR(brand->position.y(), 4000 + (540 - 1.7 * u) / 2, 1e-9);

    // A real logo again drops the brand text.
    layout(customLogo(700, 700, 700, 700));
    EXPECT_FALSE(text(QStringLiteral("cameraBrand")));
}

// A logo that cannot be drawn, whatever the reason (its file gone, damaged,
// truncated, empty, no regular file), costs the frame its logo picture, never
// the photo: the brand is printed in its place, as for "Others", and the
// frame says why for the export to warn.
TEST_F(BarLayout, ALogoThatCannotBeDrawnGivesWayToTheBrand) {
    // Writes the bytes to a file in the temporary directory and returns its path. Empty bytes give
    // an empty file.
    const auto writeBytes = [&](const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    };
    QByteArray png;
    {
        QImage picture(700, 700, QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgba(x % 256, y % 256, (x * y) % 256, 255));
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "png");
    }
    const QString pipe = dir.filePath(QStringLiteral("pipe.png"));
    // A named pipe: the path exists but is not a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zeros = dir.filePath(QStringLiteral("zeros.png"));
    // A link to a device that yields endless zero bytes.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeros));
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"gone", dir.filePath(QStringLiteral("gone.png"))},
        {"damaged", writeBytes("damaged.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, '\x42'))},
        {"truncated", writeBytes("truncated.png", png.left(png.size() * 6 / 10))},
        {"empty", writeBytes("empty.png", QByteArray())},
        {"pipe", pipe},
        {"device", zeros},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a working logo, so the test sees the picture replaced and
        // logoProblem empty beforehand.
        layout(customLogo(700, 700, 700, 700));
        ASSERT_EQ(photo->templateSettingInfo.logoPaintInfoList.size(), 1);
        EXPECT_TRUE(photo->templateSettingInfo.logoProblem.isEmpty());
        CammeraLogo unusable = customLogo(10, 10, 10, 10);
        unusable.assetPath = c.path;
        // The broken logo keeps the label Studio from customLogo, which the problem message must
        // name.
        layout(unusable);
        EXPECT_TRUE(photo->templateSettingInfo.logoPaintInfoList.isEmpty());
        EXPECT_EQ(photo->templateSettingInfo.lineInfoList.size(), 1);
        const auto brand = text(QStringLiteral("cameraBrand"));
        ASSERT_TRUE(brand);
        EXPECT_EQ(brand->text, QStringLiteral("Canon"));
        EXPECT_DOUBLE_EQ(*brand->textStyle.fontSize, 1.7 * u);
        EXPECT_TRUE(photo->templateSettingInfo.logoProblem.text().startsWith(
            QStringLiteral("The logo Studio could not be drawn")))
            << photo->templateSettingInfo.logoProblem.text().toStdString();
    }
}

// Texts of any length stay in their places: the model and lens never run
// over the logo, the right column never out of the bar; the texts themselves
// (and the border settings) stay whole.
TEST_F(BarLayout, LongTextsAreCutToTheirPlaces) {
    BorderSettingInfo& border = photo->borderSettingInfo;
    // 400 characters each, far wider than any column in a 6000-pixel canvas.
    border.cameraModel = QString(400, QLatin1Char('M'));
    border.lensModel = QStringLiteral("Lens ") + QString(400, QLatin1Char('L'));
    border.shootDateTime = QString(400, QLatin1Char('9'));
    const CammeraLogo logo = customLogo(1100, 194, 1100, 194);
    layout(logo);
    const LogoPaintInfoPtr placed = photo->templateSettingInfo.logoPaintInfoList.value(0);
    ASSERT_TRUE(placed);
    for (const char* key : {"cameraModel", "lensModel"}) {
        SCOPED_TRACE(key);
        const QRectF box = WatermarkPainter::textBounds(*text(QString::fromLatin1(key)));
        // Each box ends before the logo's left edge, yet stays over 0.2 * 6000 = 1200 wide, so the
        // text is shortened rather than dropped. The shown text ends in an ellipsis.
        EXPECT_LT(box.right(), placed->position.x());
        EXPECT_GT(box.width(), 0.2 * W);
        EXPECT_TRUE(WatermarkPainter::shownText(*text(QString::fromLatin1(key))).endsWith(QChar(0x2026)));
    }
    // "Lens " plus 400 letters is 405. Only the shown text is cut; the component's text and the
    // border settings keep every character.
    EXPECT_EQ(text(QStringLiteral("lensModel"))->text.size(), 405);
    EXPECT_EQ(border.lensModel.size(), 405);
    const QRectF date = WatermarkPainter::textBounds(*text(QStringLiteral("shootDateTime")));
    // The date stays in the right half and inside the canvas. A positive logo x means the long
    // texts did not push the logo off the canvas.
    EXPECT_GT(date.left(), 0.5 * W);
    EXPECT_LE(date.right(), W);
    EXPECT_GT(placed->position.x(), 0);
}

TEST_F(BarLayout, SecondRunKeepsAMovedTextButPutsLogoAndLineBack) {
    const CammeraLogo logo = customLogo(1100, 194, 1100, 194);
    layout(logo);
    const auto model = text(QStringLiteral("cameraModel"));
    const QPointF logoPlace = photo->templateSettingInfo.logoPaintInfoList.first()->position;
    const QPointF linePlace = photo->templateSettingInfo.lineInfoList.first()->position;

    // Simulates user edits: the model is moved and recoloured, logo and line are dragged away, and
    // the model's source text changes.
    model->position = QPointF(300, 60);
    model->textStyle.color = QColor(255, 0, 0);
    photo->templateSettingInfo.logoPaintInfoList.first()->position = QPointF(1, 1);
    photo->templateSettingInfo.lineInfoList.first()->position = QPointF(2, 2);
    photo->borderSettingInfo.cameraModel = QStringLiteral("EOS R5");
    const qsizetype count = photo->templateSettingInfo.textWatermarkList.size();

    layout(logo);
    // The model is the same object kept by key: its position and colour survive, but its text
    // follows the new model name. An unchanged count shows no duplicate components were added.
    EXPECT_EQ(text(QStringLiteral("cameraModel")), model);
    EXPECT_EQ(model->position, QPointF(300, 60));
    EXPECT_EQ(model->textStyle.color, QColor(255, 0, 0));
    EXPECT_EQ(model->text, QStringLiteral("EOS R5"));
    EXPECT_EQ(photo->templateSettingInfo.textWatermarkList.size(), count);
    // Logo and line are not user-kept: the second run returns them to their computed places.
    EXPECT_EQ(photo->templateSettingInfo.logoPaintInfoList.first()->position, logoPlace);
    EXPECT_EQ(photo->templateSettingInfo.lineInfoList.first()->position, linePlace);
}

TEST_F(BarLayout, RegeneratedLogoFollowsItsScaleAndKeepsItsPlace) {
    layout(customLogo(700, 700, 700, 700));
    const LogoPaintInfoPtr logo = photo->templateSettingInfo.logoPaintInfoList.first();
    const QPointF place = logo->position;
    logo->scale = 0.5;
    // standardHeight is read after the call starts, and the test requires it to stay unchanged, so
    // the resize must not rewrite it.
    QFuture<LogoPaintInfoPtr> resized = reGenerateLogoInfo(logo);
    const double standard = logo->standardHeight;
    ASSERT_TRUE(waitFor(resized));
    EXPECT_EQ(resized.result(), logo);
    // Example: a standard height of 173 at scale 0.5 gives 86.5, which qRound makes 87. The
    // position is untouched.
    EXPECT_EQ(logo->height, qRound(standard / 2));
    EXPECT_EQ(logo->standardHeight, standard);
    EXPECT_EQ(logo->position, place);
    EXPECT_EQ(QImage::fromData(logo->bytes).height(), qRound(standard / 2));
}

TEST_F(BarLayout, AReSizingOvertakenByANewerSizeIsNotApplied) {
    layout(customLogo(700, 700, 700, 700));
    const LogoPaintInfoPtr logo = photo->templateSettingInfo.logoPaintInfoList.first();
    const double standard = logo->standardHeight;
    logo->scale = 0.5;
    QFuture<LogoPaintInfoPtr> stale = reGenerateLogoInfo(logo);
    // The scale changes while the first resize is running. Its result is then discarded, and the
    // height stays at the standard size.
    logo->scale = 0.25; // the user typed on before the first re-sizing ended
    ASSERT_TRUE(waitFor(stale));
    EXPECT_EQ(logo->height, standard);
    // A new request made after the change applies the current scale of 0.25.
    QFuture<LogoPaintInfoPtr> fresh = reGenerateLogoInfo(logo);
    ASSERT_TRUE(waitFor(fresh));
    EXPECT_EQ(logo->height, qRound(standard / 4));
}

// The blurred template on a 6000 x 4000 photo: canvas 6960 x 4850, band 580
// rows, d = 580 / 6.
class BlurLayout : public testing::Test {
protected:
    void SetUp() override {
        photo = makePhoto(QStringLiteral("unused.jpg"), 6000, 4000, QStringLiteral("templateGaussianBlur"));
    }
    void layout(bool lens, bool date) {
        // Both options must be set before placeComponents reads them. The asserts pin the geometry
        // that d and bandTop below assume.
        photo->templateSettingInfo.layoutOptions[QStringLiteral("gaussLensParameters")] = lens;
        photo->templateSettingInfo.layoutOptions[QStringLiteral("gaussShootDateTime")] = date;
        const FrameGeometry g = frameGeometry(photo->templateSettingInfo._selectValue, 6000, 4000);
        ASSERT_EQ(g.canvasHeight, 4850);
        ASSERT_EQ(g.textBandHeight, 580);
        QFuture<void> run = placeComponents(photo, g, std::nullopt);
        ASSERT_TRUE(waitFor(run));
    }
    TextWatermarkPtr text(const QString& key) const {
        return getTextWatermarkListByKey(photo->templateSettingInfo.textWatermarkList, key);
    }
    double centre(const TextWatermarkPtr& t) const {
        return t->position.x() + WatermarkPainter::measureText(t->text, t->textStyle).width() / 2;
    }
    // d is about 96.67 and bandTop is 4270. Every row in these tests is measured from bandTop in
    // multiples of d.
    static constexpr double d = 580.0 / 6;
    static constexpr double bandTop = 4850 - 580;
    ImageDetailInfoPtr photo;
};

TEST_F(BlurLayout, LongTextsStayInsideTheBand) {
    photo->borderSettingInfo.cameraBrand = QString(300, QLatin1Char('B'));
    photo->borderSettingInfo.cameraModel = QString(300, QLatin1Char('M'));
    photo->borderSettingInfo.shootDateTime = QString(300, QLatin1Char('9'));
    layout(true, true);
    // Each of the 300-character texts must stay within the 6960-wide canvas, and brand and model
    // must not collide.
    for (const char* key : {"cameraBrand", "cameraModel", "rightInfo", "shootDateTime"}) {
        SCOPED_TRACE(key);
        const QRectF box = WatermarkPainter::textBounds(*text(QString::fromLatin1(key)));
        EXPECT_GE(box.left(), 0);
        EXPECT_LE(box.right(), 6960);
    }
    const QRectF brand = WatermarkPainter::textBounds(*text(QStringLiteral("cameraBrand")));
    const QRectF model = WatermarkPainter::textBounds(*text(QStringLiteral("cameraModel")));
    EXPECT_LT(brand.right(), model.left());
}

TEST_F(BlurLayout, BothOptionsOnPlaceFourWhiteTextsTightly) {
    layout(true, true);
    const auto brand = text(QStringLiteral("cameraBrand"));
    const auto model = text(QStringLiteral("cameraModel"));
    const auto info = text(QStringLiteral("rightInfo"));
    const auto date = text(QStringLiteral("shootDateTime"));
    ASSERT_TRUE(brand && model && info && date);
    EXPECT_FALSE(text(QStringLiteral("lensModel")));
    EXPECT_TRUE(photo->templateSettingInfo.logoPaintInfoList.isEmpty());

    EXPECT_TRUE(brand->textStyle.bold);
    EXPECT_TRUE(brand->textStyle.italic);
    EXPECT_EQ(brand->textStyle.color, QColor(255, 255, 255));
    // The model is 1.5d, about 145 pixels, and not bold, against the bold italic white brand.
    EXPECT_DOUBLE_EQ(*model->textStyle.fontSize, 1.5 * d);
    EXPECT_FALSE(model->textStyle.bold);

    EXPECT_NEAR(brand->position.y(), bandTop + 0.8 * d, 1e-9);
    // The model is centred in the brand's 1.8d row: 0.15d below the brand's top.
    EXPECT_NEAR(model->position.y(), bandTop + 0.8 * d + (1.8 * d - 1.5 * d) / 2, 1e-9);
    // Row A lies 2.9d, about 280.3, below the band top: 0.8d margin, the 1.8d brand row, then 0.3d
    // gap. The date is a further 1.3d down.
    const double rowA = 0.8 * d + 1.8 * d + 0.3 * d;
    EXPECT_NEAR(info->position.y(), bandTop + rowA, 1e-9);
    EXPECT_NEAR(date->position.y(), bandTop + rowA + d + 0.3 * d, 1e-9);

    // Brand and model form one centred row with a gap of 1.2 d.
    const double brandWidth = WatermarkPainter::measureText(brand->text, brand->textStyle).width();
    const double modelWidth = WatermarkPainter::measureText(model->text, model->textStyle).width();
    EXPECT_NEAR(model->position.x(), brand->position.x() + brandWidth + 1.2 * d, 1e-6);
    // The brand, a 1.2d gap and the model together are centred: their midpoint lands at 3480.
    EXPECT_NEAR(brand->position.x() + (brandWidth + 1.2 * d + modelWidth) / 2, 6960 / 2.0, 1e-6);
    EXPECT_NEAR(centre(info), 6960 / 2.0, 1e-6);
    EXPECT_NEAR(centre(date), 6960 / 2.0, 1e-6);
}

// "Canon  Canon EOS 40D" said the brand twice: the model is printed without
// the brand it starts with, the border settings keep it whole, and the pair
// stays centred.
TEST_F(BlurLayout, ABrandTheModelStartsWithIsPrintedOnce) {
    const struct {
        const char* brand;
        const char* model;
        const char* printed;
    } cases[] = {
        {"Canon", "Canon EOS 40D", "EOS 40D"},
        {"Nikon", "NIKON D70", "D70"},
        {"Sony", "ILCE-7M3", "ILCE-7M3"},
        {"Canon", "Canonet QL17", "Canonet QL17"},
        {"Canon", "Canon", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        // reset clears the components of the previous case. Otherwise the kept components would
        // carry the old model text.
        photo->templateSettingInfo.reset();
        photo->borderSettingInfo.cameraBrand = QString::fromUtf8(c.brand);
        photo->borderSettingInfo.cameraModel = QString::fromUtf8(c.model);
        layout(true, true);
        const auto brand = text(QStringLiteral("cameraBrand"));
        const auto model = text(QStringLiteral("cameraModel"));
        ASSERT_TRUE(brand && model);
        EXPECT_EQ(brand->text, QString::fromUtf8(c.brand));
        EXPECT_EQ(model->text, QString::fromUtf8(c.printed));
        EXPECT_EQ(photo->borderSettingInfo.cameraModel, QString::fromUtf8(c.model));
        const double left = brand->position.x();
        // The pair's midpoint uses the printed (shortened) model, so removing the brand still
        // leaves the row centred.
        const double right =
            model->position.x() + WatermarkPainter::measureText(model->text, model->textStyle).width();
        EXPECT_NEAR((left + right) / 2, 6960 / 2.0, 1e-6);
    }
}

TEST_F(BlurLayout, OptionsPlaceOrDropTheLowerRows) {
    struct Case {
        bool lens, date;
        bool hasInfo, hasDate;
    };
    for (const Case& c :
         {Case{true, false, true, false}, Case{false, true, false, true}, Case{false, false, false, false}}) {
        // Each option pair starts from cleared components, so texts from a run with an option on
        // cannot linger into one with it off.
        photo->templateSettingInfo.reset();
        layout(c.lens, c.date);
        const std::string label = "lens " + std::to_string(c.lens) + " date " + std::to_string(c.date);
        EXPECT_EQ(bool(text(QStringLiteral("rightInfo"))), c.hasInfo) << label;
        EXPECT_EQ(bool(text(QStringLiteral("shootDateTime"))), c.hasDate) << label;
        ASSERT_TRUE(text(QStringLiteral("cameraBrand")));
        // With fewer lower rows the brand moves down to 1.5d. Row A becomes 1.5d + 1.8d + 0.5d =
        // 3.8d.
        EXPECT_NEAR(text(QStringLiteral("cameraBrand"))->position.y(), bandTop + 1.5 * d, 1e-9) << label;
        const double rowA = 1.5 * d + 1.8 * d + 0.5 * d;
        if (c.hasInfo) {
            EXPECT_NEAR(text(QStringLiteral("rightInfo"))->position.y(), bandTop + rowA, 1e-9) << label;
        }
        // Without the exposure line the date moves up into its row.
        if (c.hasDate) {
            EXPECT_NEAR(text(QStringLiteral("shootDateTime"))->position.y(), bandTop + rowA, 1e-9) << label;
        }
    }
}

TEST_F(BlurLayout, CustomTextsUseTheSmallStyle) {
    photo->borderSettingInfo.customTextList.append(
        CustomText{QStringLiteral("address"), QStringLiteral("Oslo"), 7});
    // The lens option is on and the date option off, so there is one lower row, and the custom
    // text must find room around it.
    layout(true, false);
    const auto custom = text(QStringLiteral("7"));
    ASSERT_TRUE(custom);
    // In the band, under the exposure line or else above the brand.
    const QRectF box = WatermarkPainter::textBounds(*custom);
    EXPECT_GE(box.top(), bandTop);
    EXPECT_LE(box.bottom(), 4850);
    for (const TextWatermarkPtr& other : photo->templateSettingInfo.textWatermarkList) {
        if (other != custom) {
            EXPECT_FALSE(box.intersects(WatermarkPainter::textBounds(*other))) << other->key.toStdString();
        }
    }
    // The small style is one d tall and white, like the other texts in the band.
    EXPECT_DOUBLE_EQ(custom->standardFontSize, d);
    EXPECT_EQ(custom->textStyle.color, QColor(255, 255, 255));
}

TEST(TextWatermarkList, LookUpAndRemoveTheFirstTextWithAKey) {
    QList<TextWatermarkPtr> list{
        std::make_shared<TextWatermark>(QStringLiteral("a"), TextStyle{}, QStringLiteral("1")),
        std::make_shared<TextWatermark>(QStringLiteral("b"), TextStyle{}, QStringLiteral("2")),
        std::make_shared<TextWatermark>(QStringLiteral("a"), TextStyle{}, QStringLiteral("3"))};
    // Look-up returns the first match in list order, and null for an unknown key.
    EXPECT_EQ(getTextWatermarkListByKey(list, QStringLiteral("a"))->text, QStringLiteral("1"));
    EXPECT_FALSE(getTextWatermarkListByKey(list, QStringLiteral("c")));

    // Removing an absent key returns null and leaves the list unchanged. Removing "a" takes only
    // the first match, so the later "a" is then found.
    EXPECT_FALSE(removeTextWatermarkByKey(list, QStringLiteral("c")));
    EXPECT_EQ(list.size(), 3);
    const TextWatermarkPtr removed = removeTextWatermarkByKey(list, QStringLiteral("a"));
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->text, QStringLiteral("1"));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(getTextWatermarkListByKey(list, QStringLiteral("a"))->text, QStringLiteral("3"));
}

} // namespace
