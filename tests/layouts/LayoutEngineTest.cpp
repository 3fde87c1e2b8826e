// The one engine that draws every layout: what the elements of a layout file
// do, what the Frame section changes, what a photo without a maker prints,
// and where custom texts start in every built-in layout.
#include "core/layouts/LayoutEngine.h"
#include "core/layouts/FrameColours.h"
#include "core/layouts/LayoutLibrary.h"
#include "core/layouts/WatermarkLayout.h"
#include "core/render/TemplateComposer.h"
#include "core/render/WatermarkPainter.h"
#include "support/LayoutIds.h"
#include "support/TestPhotos.h"
#include "support/Wait.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

Layout layoutOf(const char* json) {
    QString error;
    const std::optional<Layout> layout = Layout::fromJson(QJsonDocument::fromJson(json).object(), &error);
    EXPECT_TRUE(layout) << error.toStdString();
    return layout.value_or(Layout{});
}

TextWatermarkPtr textOf(const ImageDetailInfoPtr& photo, const QString& key) {
    return getTextWatermarkListByKey(photo->templateSettingInfo.textWatermarkList, key);
}

QRectF boxOf(const TextWatermark& text) {
    return WatermarkPainter::textBounds(text);
}

void place(const ImageDetailInfoPtr& photo, const Layout& layout, const LayoutEngine::Choices& choices = {},
           const std::optional<CammeraLogo>& logo = std::nullopt) {
    photo->templateSettingInfo._selectValue = layout.id;
    const FrameGeometry g =
        LayoutEngine::geometry(layout, *photo->basicEntity.width, *photo->basicEntity.height, choices);
    QFuture<void> placed = LayoutEngine::place(photo, layout, g, logo, choices);
    ASSERT_TRUE(waitFor(placed));
}

// A band on top of the photo, in units of a tenth of it: a column with a
// text that stands alone when its neighbour prints nothing, a row with an
// optional text, a growing text and a line, and a right-aligned text set in
// from the band's end.
const char* kTopBand = R"({"version": 1, "id": "test", "name": "Top",
    "canvas": {"borders": {"top": 0.2}},
    "options": [{"id": "date", "label": "Date", "default": true}],
    "bands": [{"area": "top", "units": 10, "items": [
        {"type": "column", "top": 1, "inset": 2, "gap": 1, "items": [
            {"type": "text", "text": "{model}", "size": 2, "aloneSize": 3},
            {"type": "text", "text": "{lens}", "size": 2}]},
        {"type": "row", "align": "end", "inset": 2, "top": 6, "items": [
            {"type": "text", "text": "{date:yyyy}", "when": "date", "size": 2},
            {"type": "spacer", "size": 1},
            {"type": "line", "length": 2},
            {"type": "spacer", "size": 1},
            {"type": "text", "id": "iso", "text": "{iso}", "size": 2}]}]}]})";

TEST(LayoutEngine, ElementsOfALayoutFile) {
    const Layout layout = layoutOf(kTopBand);
    auto photo = makePhoto(QStringLiteral("unused.jpg"), 1000, 500, QStringLiteral("test"));
    place(photo, layout);
    const double u = 10; // the band: 0.2 x 500 = 100 rows, a tenth of it
    const TextWatermarkPtr model = textOf(photo, QStringLiteral("cameraModel"));
    const TextWatermarkPtr lens = textOf(photo, QStringLiteral("lensModel"));
    ASSERT_TRUE(model && lens);
    EXPECT_EQ(model->position, QPointF(2 * u, 1 * u));
    EXPECT_EQ(lens->position, QPointF(2 * u, 4 * u));
    EXPECT_DOUBLE_EQ(*model->textStyle.fontSize, 2 * u);
    // The row hugs the band's end: ISO ends 2 units before it, the date
    // stands before the line.
    const TextWatermarkPtr iso = textOf(photo, QStringLiteral("iso"));
    const TextWatermarkPtr date = textOf(photo, QStringLiteral("{date:yyyy}"));
    ASSERT_TRUE(iso && date);
    EXPECT_EQ(date->text, QStringLiteral("2024"));
    EXPECT_NEAR(boxOf(*iso).right(), 1000 - 2 * u, 1e-6);
    EXPECT_DOUBLE_EQ(iso->position.y(), 6 * u);
    ASSERT_EQ(photo->templateSettingInfo.lineInfoList.size(), 1);
    const LineInfo& line = *photo->templateSettingInfo.lineInfoList.first();
    EXPECT_NEAR(line.position.x(), iso->position.x() - u, 1e-6);
    EXPECT_LT(boxOf(*date).right(), line.position.x());

    // The option off: the date leaves the frame, and the line with it (it
    // parts nothing any more).
    LayoutEngine::Choices noDate;
    noDate.options.insert(QStringLiteral("date"), false);
    place(photo, layout, noDate);
    EXPECT_FALSE(textOf(photo, QStringLiteral("{date:yyyy}")));
    EXPECT_TRUE(photo->templateSettingInfo.lineInfoList.isEmpty());

    // Without a lens the model stands alone, larger, in the column's middle.
    photo->templateSettingInfo.reset();
    photo->borderSettingInfo.lensModel.clear();
    place(photo, layout);
    EXPECT_DOUBLE_EQ(*model->textStyle.fontSize, 2 * u) << "the old component is not touched";
    const TextWatermarkPtr alone = textOf(photo, QStringLiteral("cameraModel"));
    EXPECT_DOUBLE_EQ(*alone->textStyle.fontSize, 3 * u);
    EXPECT_DOUBLE_EQ(alone->position.y(), 1 * u + (5 * u - 3 * u) / 2);
}

// A text the user never moved follows the layout (an edited date moves the
// right column of the bar so that it still ends at the margin); one the user
// moved stays where it was put.
TEST(LayoutEngine, UnmovedTextsFollowTheLayoutMovedOnesStay) {
    const Layout bottom = LayoutLibrary::find(LayoutIds::bottom);
    auto photo = makePhoto(QStringLiteral("unused.jpg"), 6000, 4000);
    place(photo, bottom);
    const TextWatermarkPtr date = textOf(photo, QStringLiteral("shootDateTime"));
    const TextWatermarkPtr info = textOf(photo, QStringLiteral("rightInfo"));
    const TextWatermarkPtr lens = textOf(photo, QStringLiteral("lensModel"));
    lens->position += QPointF(40, -30);
    const QPointF moved = lens->position;

    photo->borderSettingInfo.shootDateTime = QStringLiteral("2024-05-01 10:20:30, the harbour at dusk");
    place(photo, bottom);
    EXPECT_EQ(textOf(photo, QStringLiteral("shootDateTime")), date);
    EXPECT_NEAR(boxOf(*date).right(), 6000 - 150, 1e-6);
    EXPECT_DOUBLE_EQ(info->position.x(), date->position.x());
    EXPECT_EQ(lens->position, moved);
}

TEST(LayoutEngine, FrameSectionColourWidthFactsAndDate) {
    const Layout bottom = LayoutLibrary::find(LayoutIds::bottom);
    auto photo = makePhoto(QStringLiteral("unused.jpg"), 6000, 4000);
    LayoutEngine::Choices choices;
    choices.style.background = QStringLiteral("#202020");
    choices.style.borderScale = 1.5;
    choices.style.facts = QStringList{QStringLiteral("iso"), QStringLiteral("aperture")};
    choices.style.dateFormat = QStringLiteral("yyyy.MM.dd");
    const FrameGeometry g = LayoutEngine::geometry(bottom, 6000, 4000, choices);
    EXPECT_EQ(g.background, QColor(0x20, 0x20, 0x20));
    EXPECT_TRUE(g.darkBackground);
    EXPECT_EQ(g.borderBottom, 810);
    EXPECT_EQ(g.canvasHeight, 4810);
    place(photo, bottom, choices);
    // On a dark frame the texts are light.
    EXPECT_EQ(textOf(photo, QStringLiteral("cameraModel"))->textStyle.color, QColor(Qt::white));
    EXPECT_EQ(textOf(photo, QStringLiteral("rightInfo"))->text, QStringLiteral("ISO 100 f/2.8"));
    EXPECT_EQ(textOf(photo, QStringLiteral("shootDateTime"))->text, QStringLiteral("2024.05.01"));
    // The texts grew with the bar.
    EXPECT_DOUBLE_EQ(*textOf(photo, QStringLiteral("cameraModel"))->textStyle.fontSize, 1.2 * 810 / 5);

    // "Auto": the photo's colour made readable (a contrast of 7:1 with its
    // texts), keeping its hue; a light one stays light, a dark one dark.
    choices.style.background = QStringLiteral("auto");
    const struct {
        QColor photo;
        bool dark;
    } autos[] = {{QColor(0xE8, 0xD0, 0x9A), false},
                 {QColor(0x30, 0x50, 0x80), true},
                 {QColor(0x80, 0x80, 0x80), false},
                 {QColor(0x20, 0xA0, 0x40), false}};
    for (const auto& a : autos) {
        SCOPED_TRACE(a.photo.name().toStdString());
        choices.photoColour = a.photo;
        const FrameGeometry frame = LayoutEngine::geometry(bottom, 6000, 4000, choices);
        EXPECT_EQ(frame.darkBackground, a.dark);
        const double l = FrameColours::luminance(frame.background);
        EXPECT_GE(a.dark ? 1.05 / (l + 0.05) : (l + 0.05) / 0.05, 7.0);
        if (a.photo.hslSaturation() > 0) {
            EXPECT_NEAR(frame.background.hslHue(), a.photo.hslHue(), 12);
        }
    }
}

// A photo without a maker: nothing stands where the logo would ("Others" is
// no maker's name), in the bar as on the blurred background; a maker without
// a logo of its own prints its name there.
TEST(LayoutEngine, OthersPrintsTheMakerOrNothing) {
    CammeraLogo others;
    others.label = others.value = QStringLiteral("Others");
    for (const QString& id : {LayoutIds::bottom, LayoutIds::blur, LayoutIds::center}) {
        SCOPED_TRACE(id.toStdString());
        const Layout layout = LayoutLibrary::find(id);
        auto photo = makePhoto(QStringLiteral("unused.jpg"), 6000, 4000, id);
        photo->borderSettingInfo.cameraBrand.clear();
        place(photo, layout, {}, others);
        const TextWatermarkPtr brand = textOf(photo, QStringLiteral("cameraBrand"));
        EXPECT_TRUE(!brand || brand->text.isEmpty());
        EXPECT_TRUE(photo->templateSettingInfo.logoPaintInfoList.isEmpty());
        EXPECT_TRUE(photo->templateSettingInfo.lineInfoList.isEmpty());

        photo->borderSettingInfo.cameraBrand = QStringLiteral("RICOH");
        place(photo, layout, {}, others);
        ASSERT_TRUE(textOf(photo, QStringLiteral("cameraBrand")));
        EXPECT_EQ(textOf(photo, QStringLiteral("cameraBrand"))->text, QStringLiteral("RICOH"));
    }
    // And the border settings never take "Others" for the brand.
    BorderSettingInfo border;
    border.initData(makeInfoRowList({{QStringLiteral("cameraMake"), QString()}}));
    EXPECT_EQ(border.selectLogo, QStringLiteral("Others"));
    EXPECT_TRUE(border.cameraBrand.isEmpty());
}

// New custom texts start where they can be read at once: inside the
// layout's text band (on the photo: above its texts), overlapping no other
// text, however many there are; in every built-in layout.
class CustomTextsStart : public testing::TestWithParam<QString> {};

TEST_P(CustomTextsStart, InTheBandOverlappingNothing) {
    const Layout layout = LayoutLibrary::find(GetParam());
    for (const auto& [w, h] : {std::pair{6000, 4000}, std::pair{4000, 6000}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        auto photo = makePhoto(QStringLiteral("unused.jpg"), w, h, layout.id);
        photo->borderSettingInfo.customTextList = {{CustomText::commonType, QStringLiteral("© Ana Ruiz"), 1},
                                                   {CustomText::addressType, QStringLiteral("Lisbon"), 2}};
        place(photo, layout);
        const FrameGeometry g = LayoutEngine::geometry(layout, w, h);
        const QRectF canvas(0, 0, g.canvasWidth, g.canvasHeight);
        const QRectF photoRect = g.photoRect();
        for (const char* key : {"1", "2"}) {
            SCOPED_TRACE(key);
            const TextWatermarkPtr custom = textOf(photo, QString::fromLatin1(key));
            ASSERT_TRUE(custom);
            const QRectF box = boxOf(*custom);
            EXPECT_TRUE(canvas.contains(box));
            if (!g.blurredBackground && g.shadeHeight == 0) {
                EXPECT_FALSE(box.intersects(photoRect)) << "on the border, not on the photo";
            }
            for (const TextWatermarkPtr& other : photo->templateSettingInfo.textWatermarkList) {
                if (other != custom && !other->text.isEmpty() && other->key.size() < 20) {
                    const QRectF otherBox = boxOf(*other);
                    EXPECT_FALSE(box.intersects(otherBox))
                        << other->key.toStdString() << " at " << otherBox.x() << "," << otherBox.y() << " "
                        << otherBox.width() << "x" << otherBox.height() << "; this at " << box.x() << ","
                        << box.y() << " " << box.width() << "x" << box.height();
                }
            }
        }
    }
}

// Every built-in layout with every option on, on a landscape and a portrait
// photo, with a wordmark and with a symbol: its texts and its logo lie on
// the canvas and none covers another.
TEST_P(CustomTextsStart, TextsAndLogoOverlapNothing) {
    const Layout layout = LayoutLibrary::find(GetParam());
    LayoutEngine::Choices choices;
    for (const LayoutOption& option : layout.options)
        choices.options.insert(option.id, true);
    for (const auto& [w, h] : {std::pair{6000, 4000}, std::pair{4000, 6000}}) {
        for (const char* maker : {"Canon", "Nikon", "Apple"}) {
            SCOPED_TRACE(testing::Message() << w << " x " << h << " " << maker);
            auto photo = makePhoto(QStringLiteral("unused.jpg"), w, h, layout.id);
            const std::optional<CammeraLogo> logo =
                photo->borderSettingInfo.setSelectLogo(QString::fromLatin1(maker));
            ASSERT_TRUE(logo);
            photo->borderSettingInfo.cameraBrand = QString::fromLatin1(maker);
            place(photo, layout, choices, logo);
            const FrameGeometry g = LayoutEngine::geometry(layout, w, h, choices);
            const QRectF canvas(0, 0, g.canvasWidth, g.canvasHeight);
            QList<std::pair<QString, QRectF>> boxes;
            for (const TextWatermarkPtr& text : photo->templateSettingInfo.textWatermarkList) {
                // The film strip's sprocket rows are drawn to the canvas' edge.
                if (!text->text.trimmed().isEmpty() && !text->key.startsWith(QStringLiteral("sprockets")))
                    boxes.append({text->key, boxOf(*text)});
            }
            for (const LogoPaintInfoPtr& mark : photo->templateSettingInfo.logoPaintInfoList) {
                ASSERT_GT(mark->width, 0);
                boxes.append(
                    {QStringLiteral("logo"), QRectF(mark->position, QSizeF(mark->width, mark->height))});
            }
            EXPECT_FALSE(photo->templateSettingInfo.logoPaintInfoList.isEmpty() &&
                         layout.id != LayoutIds::blur)
                << "no logo drawn";
            for (qsizetype i = 0; i < boxes.size(); ++i) {
                EXPECT_TRUE(canvas.contains(boxes.at(i).second)) << boxes.at(i).first.toStdString();
                for (qsizetype j = i + 1; j < boxes.size(); ++j) {
                    EXPECT_FALSE(boxes.at(i).second.intersects(boxes.at(j).second))
                        << boxes.at(i).first.toStdString() << " over " << boxes.at(j).first.toStdString();
                }
            }
        }
    }
}

// A model and a lens of 10,000 characters are cut with "…" to the room of
// their place in every built-in layout: nothing runs off the canvas.
TEST_P(CustomTextsStart, OverlongTextsAreCutInsideTheCanvas) {
    const Layout layout = LayoutLibrary::find(GetParam());
    for (const auto& [w, h] : {std::pair{6000, 4000}, std::pair{4000, 6000}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        auto photo = makePhoto(QStringLiteral("unused.jpg"), w, h, layout.id);
        photo->borderSettingInfo.cameraModel = QString(10000, QLatin1Char('M'));
        photo->borderSettingInfo.lensModel = QString(10000, QLatin1Char('L'));
        place(photo, layout);
        const FrameGeometry g = LayoutEngine::geometry(layout, w, h);
        const QRectF canvas(0, 0, g.canvasWidth, g.canvasHeight);
        int longTexts = 0;
        for (const TextWatermarkPtr& text : photo->templateSettingInfo.textWatermarkList) {
            if (text->text.size() < 10000)
                continue;
            ++longTexts;
            const QRectF box = boxOf(*text);
            EXPECT_TRUE(canvas.contains(box))
                << text->key.toStdString() << " " << box.x() << ".." << box.right();
            EXPECT_TRUE(WatermarkPainter::shownText(*text).endsWith(QChar(0x2026)))
                << text->key.toStdString();
        }
        EXPECT_GT(longTexts, 0) << "the layout printed neither text";
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, CustomTextsStart, testing::ValuesIn(LayoutIds::all),
                         [](const testing::TestParamInfo<QString>& testCase) {
                             return testCase.param.toStdString();
                         });

} // namespace
