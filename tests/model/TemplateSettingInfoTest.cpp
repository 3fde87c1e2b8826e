/*
 * Checks a photo's template settings: their defaults, the eight built-in layouts in a fixed order,
 * and how a chosen key maps to an option or to none while the raw key is kept. The tests also
 * cover which placed component counts as marked, and what reset clears. Placed gives the settings
 * two texts, one logo and one line. The selection tests count marks across all four components.
 * selectDrawComponent should leave at most one component marked. getDrawComponent should still
 * pick one when several are marked from outside.
 */
#include "core/frame/TemplateSettingInfo.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// The fixture keeps the same shared pointers that the lists hold, so a flag flipped on brand,
// model, logo or line is what the settings see.
struct Placed {
    TemplateSettingInfo settings;
    TextWatermarkPtr brand = std::make_shared<TextWatermark>("cameraBrand", TextStyle{}, "Canon");
    TextWatermarkPtr model = std::make_shared<TextWatermark>("cameraModel", TextStyle{}, "R5");
    LogoPaintInfoPtr logo = std::make_shared<LogoPaintInfo>();
    LineInfoPtr line = std::make_shared<LineInfo>();

    Placed() {
        settings.textWatermarkList = {brand, model};
        settings.logoPaintInfoList = {logo};
        settings.lineInfoList = {line};
    }
    // This sums the four isSelected flags, so 1 means exactly one is marked. For example,
    // selecting model and then line still gives 1, because the earlier mark is cleared.
    int markedCount() const {
        return int(brand->isSelected) + int(model->isSelected) + int(logo->isSelected) +
               int(line->isSelected);
    }
};

} // namespace

TEST(TemplateSettingInfo, NewPhotoHasTheBottomTemplateAndDefaultFlags) {
    const TemplateSettingInfo settings;
    ASSERT_TRUE(settings.selectOption.has_value());
    EXPECT_EQ(settings.selectOption->value, "templateBottomNormal");
    EXPECT_EQ(settings._selectValue, "templateBottomNormal");
    EXPECT_TRUE(settings.showTemplateTextAndLogo);
    EXPECT_TRUE(settings.option(QStringLiteral("gaussLensParameters")));
    EXPECT_FALSE(settings.option(QStringLiteral("gaussShootDateTime")));
    EXPECT_TRUE(settings.textWatermarkList.isEmpty());
    EXPECT_TRUE(settings.logoPaintInfoList.isEmpty());
    EXPECT_TRUE(settings.lineInfoList.isEmpty());
}

TEST(TemplateSettingInfo, EveryBuiltInLayoutInItsOrder) {
    const QList<TemplateOption> options = TemplateSettingInfo::getTemplateOptions();
    ASSERT_EQ(options.size(), 8);
    EXPECT_EQ(options[0], TemplateOption("General bottom template", "templateBottomNormal"));
    EXPECT_EQ(options[1], TemplateOption("General around template", "templateAroundBoder"));
    EXPECT_EQ(options[2], TemplateOption("Gaussian blur template", "templateGaussianBlur"));
    EXPECT_EQ(options[3], TemplateOption("Centred template", "templateCenter"));
    EXPECT_EQ(options[4], TemplateOption("On-photo template", "templateOverlay"));
    EXPECT_EQ(options[5], TemplateOption("Instant film template", "templateInstant"));
    EXPECT_EQ(options[6], TemplateOption("Film strip", "filmStrip"));
    EXPECT_EQ(options[7], TemplateOption("Minimal line", "minimalLine"));
    // Each has its own description; an unknown key has none.
    QStringList infos;
    for (const TemplateOption& option : options)
        infos << TemplateSettingInfo::templateInfo(option.value);
    // An empty string would mean some built-in key has no description.
    EXPECT_FALSE(infos.contains(QString()));
    // If two keys shared a description, the set would have fewer entries than the eight strings in
    // the list.
    EXPECT_EQ(QSet<QString>(infos.cbegin(), infos.cend()).size(), infos.size());
    // The correctly spelt key is unknown, because the built-in key is "templateAroundBoder".
    EXPECT_TRUE(TemplateSettingInfo::templateInfo(QStringLiteral("templateAroundBorder")).isEmpty());
}

TEST(TemplateSettingInfo, SelectingAKeyFindsItsOptionOrNone) {
    TemplateSettingInfo settings;
    settings.setSelectTemplateValue(QStringLiteral("templateGaussianBlur"));
    ASSERT_TRUE(settings.selectOption.has_value());
    EXPECT_EQ(settings.selectOption->label, "Gaussian blur template");

    settings.setSelectTemplateValue(QStringLiteral("templateAroundBorder")); // misspelt the usual way
    EXPECT_FALSE(settings.selectOption.has_value());
    // The typed key is stored even when no option matches it.
    EXPECT_EQ(settings._selectValue, "templateAroundBorder");
}

TEST(TemplateSettingInfo, AtMostOneComponentIsMarked) {
    Placed placed;
    placed.settings.selectDrawComponent(placed.model);
    EXPECT_TRUE(placed.model->isSelected);
    EXPECT_EQ(placed.markedCount(), 1);
    EXPECT_EQ(placed.settings.getDrawComponent(), placed.model);

    placed.settings.selectDrawComponent(placed.line);
    EXPECT_EQ(placed.markedCount(), 1);
    EXPECT_EQ(placed.settings.getDrawComponent(), placed.line);

    // With no argument, every mark is cleared and nothing is drawn as selected.
    placed.settings.selectDrawComponent();
    EXPECT_EQ(placed.markedCount(), 0);
    EXPECT_EQ(placed.settings.getDrawComponent(), nullptr);
}

TEST(TemplateSettingInfo, GetDrawComponentLooksAtLinesThenLogosThenTexts) {
    Placed placed;
    placed.brand->isSelected = true; // marks set from outside, more than one
    placed.logo->isSelected = true;
    // The line is still unmarked here, so the logo wins over the marked brand text. Once the line
    // is marked, it takes precedence.
    EXPECT_EQ(placed.settings.getDrawComponent(), placed.logo);
    placed.line->isSelected = true;
    EXPECT_EQ(placed.settings.getDrawComponent(), placed.line);
}

TEST(TemplateSettingInfo, ResetEmptiesTheListsOnly) {
    Placed placed;
    placed.settings.setSelectTemplateValue(QStringLiteral("templateAroundBoder"));
    placed.settings.showTemplateTextAndLogo = false;
    const auto before = placed.settings.textWatermarkList;
    placed.settings.reset();
    EXPECT_TRUE(placed.settings.textWatermarkList.isEmpty());
    EXPECT_TRUE(placed.settings.logoPaintInfoList.isEmpty());
    EXPECT_TRUE(placed.settings.lineInfoList.isEmpty());
    EXPECT_EQ(before.size(), 2); // a holder of the old list keeps its components
    // Reset keeps the chosen template key and the show flag. Only the three component lists are
    // emptied.
    EXPECT_EQ(placed.settings._selectValue, "templateAroundBoder");
    EXPECT_FALSE(placed.settings.showTemplateTextAndLogo);
}
