/*
 * Checks the built-in camera logo catalog, how a photo's maker is matched to a logo, what initData
 * takes from the shared info rows, and how the right-hand exposure line is built. Most tests use
 * the InTempWorkingDir fixture, so each one runs in a fresh working directory and sees only the
 * custom logos it writes there with writeLogoFile. The rows helper turns label/value pairs of C
 * strings into the InfoRowList that initData reads.
 */
#include "support/InTempWorkingDir.h"
#include "support/Wait.h"

#include "core/frame/BorderSettingInfo.h"
#include "core/logos/LogoMarks.h"
#include "core/util/CommonUtils.h"

#include <QImage>

#include <optional>

namespace {

using BorderSettingInfoTest = InTempWorkingDir;

// Keeps the pairs in the given order and converts each text as Latin-1, so the tests use only
// ASCII labels and values.
InfoRowList rows(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    QList<InfoRow> list;
    for (const auto& [label, value] : pairs)
        list.append(InfoRow{QString::fromLatin1(label), QString::fromLatin1(value)});
    return makeInfoRowList(list);
}

} // namespace

// Walks the whole built-in catalog, so a mark added without its image, or with a wrong size, fails
// here.
TEST(BuiltInLogos, OthersAndEveryMakersMarkWithTheirImagesLoaded) {
    const QList<CammeraLogo>& logos = CommonUtils::cameraLogoOptions();
    // "Others", the sixteen long-standing makers with OM System, and the
    // twelve phone and action camera makers.
    ASSERT_EQ(logos.size(), 29);
    // The entries at indices 0, 1, 7, 8 and 15 are fixed, so inserting a maker before them changes
    // these expectations.
    EXPECT_EQ(logos.first().value, "Others");
    EXPECT_EQ(logos[1].value, "Canon");
    // The label and value can differ: the label is "Panasonic-E" while the value has no hyphen.
    EXPECT_EQ(logos[7].label, "Panasonic-E");
    EXPECT_EQ(logos[7].value, "PanasonicE");
    EXPECT_EQ(logos[8].value, "Panasonic");
    EXPECT_EQ(logos[15].value, "PhaseOne");
    // Two calls return the same object, so callers may keep a reference to the list.
    EXPECT_EQ(&logos, &CommonUtils::cameraLogoOptions()); // created once
    for (const CammeraLogo& logo : logos) {
        SCOPED_TRACE(logo.assetPath.toStdString());
        EXPECT_FALSE(logo.isCustom);
        // An ASSERT inside the loop ends the whole test at the first logo without image data, not
        // just that iteration.
        ASSERT_FALSE(logo.imageData.isEmpty());
        // The size is that of the mark's ink, without its file's margin.
        const LogoMark mark = LogoMarks::markOf(logo, logo.imageData);
        ASSERT_FALSE(mark.isNull());
        EXPECT_EQ(QSize(logo.width, logo.height), mark.inkSize().toSize());
        // Only raster marks are decoded with QImage; for them the ink size must fit inside the
        // picture, and the picture must carry alpha so the frame shows through.
        if (!mark.isSvg()) {
            const QImage image = QImage::fromData(logo.imageData);
            EXPECT_TRUE(image.hasAlphaChannel());
            EXPECT_LE(logo.width, image.width());
            EXPECT_LE(logo.height, image.height());
        }
    }
}

// A photo's EXIF maker is mapped to a catalog value. The cases show the match ignores case
// ("samsung" gives "Samsung"), knows company names that differ from the brand, and gives "Others"
// for unknown, empty and absent makers.
TEST_F(BorderSettingInfoTest, MatchesTheMakerAgainstTheCatalog) {
    const BorderSettingInfo border;
    struct Case {
        // An optional, so an absent maker is tested apart from an empty one.
        std::optional<QString> make;
        const char* logo;
    };
    const Case cases[] = {
        {"NIKON CORPORATION", "Nikon"},
        {"Canon", "Canon"},
        {"Panasonic", "Panasonic"},
        {"FUJIFILM", "Fujifilm"},
        {"SONY", "Sony"},
        {"OLYMPUS IMAGING CORP.", "Olympus"},
        // Phone and action camera makers have their marks too.
        {"Apple", "Apple"},
        {"samsung", "Samsung"},
        {"HUAWEI", "Huawei"},
        // Company names that are not the brand.
        {"Arashi Vision", "Insta360"},
        {"FUJI PHOTO FILM CO., LTD.", "Fujifilm"},
        {"OM Digital Solutions", "OMSystem"},
        {"Phase One A/S", "PhaseOne"},
        {"RECONYX", "Others"},
        {"", "Others"},
        {std::nullopt, "Others"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.make.value_or("<absent>").toStdString());
        EXPECT_EQ(border._getMatchLogo(c.make), c.logo);
    }
}

// Built-in makers win over custom ones: "Canon Studio" gives "Canon" although the custom "Studio"
// also appears. "Lomography Studio" gives "Studio" and not "Lomo", so a custom value inside a
// longer word does not match.
TEST_F(BorderSettingInfoTest, CustomLogosMatchOnlyWhenNoBuiltInDoes) {
    writeLogoFile(
        R"([{"id":1,"assetPath":"","width":0,"height":0,"label":"Studio","value":"Studio","isCustom":true},)"
        R"({"id":2,"assetPath":"","width":0,"height":0,"label":"Lomo","value":"Lomo","isCustom":true}])");
    const BorderSettingInfo border;
    EXPECT_EQ(border._getMatchLogo(QStringLiteral("Lomography Studio")), "Studio");
    EXPECT_EQ(border._getMatchLogo(QStringLiteral("Canon Studio")), "Canon");
    EXPECT_EQ(border._getMatchLogo(QStringLiteral("Lomo")), "Lomo");
}

TEST_F(BorderSettingInfoTest, InitDataDerivesTextsAndLogoFromTheSharedRows) {
    struct Case {
        const char* name;
        InfoRowList rows;
        const char* logo;
        const char* brand;
    };
    const Case cases[] = {
        {"apple", rows({{"cameraMake", "Apple"}, {"cameraBrand", "Apple"}}), "Apple", "Apple"},
        {"no mark", rows({{"cameraMake", "RECONYX"}, {"cameraBrand", "RECONYX"}}), "Others", "RECONYX"},
        // "Others" is the logo list's word, never a maker's name to print.
        {"no maker", rows({{"cameraMake", ""}, {"cameraBrand", ""}}), "Others", ""},
        {"brand emptied by the user", rows({{"cameraMake", "Canon"}, {"cameraBrand", ""}}), "Canon", "Canon"},
        {"edited brand kept", rows({{"cameraMake", "Canon"}, {"cameraBrand", "My Canon"}}), "Canon",
         "My Canon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BorderSettingInfo border;
        // Starting from "Others" shows which logo initData itself picks for each case.
        border.setSelectLogo(QStringLiteral("Others"));
        border.initData(c.rows);
        EXPECT_EQ(border.selectLogo, c.logo);
        EXPECT_EQ(border.cameraBrand, c.brand);
        EXPECT_TRUE(border.initialized);
        // initData keeps the rows it was given in basicInfoMapList, equal to the input.
        EXPECT_EQ(border.basicInfoMapList, c.rows); // the same list, not a copy
    }
}

// The list mixes rows initData reads with one it has no field for ("fileName"), which must not
// disturb the others.
TEST_F(BorderSettingInfoTest, InitDataTakesEveryFrameTextAndIgnoresOtherRows) {
    BorderSettingInfo border;
    border.initData(rows({{"fileName", "a.jpg"},
                          {"cameraMake", "NIKON CORPORATION"},
                          {"cameraBrand", "NIKON CORPORATION"},
                          {"cameraModel", "D70"},
                          {"focalLength", "50mm"},
                          {"exposureTime", "1/250s"},
                          {"fNumber", "f/2.8"},
                          {"isoSpeed", "ISO 100"},
                          {"lensModel", "50mm f/1.8"},
                          {"shootDateTime", "2023-05-14 10:22:33"},
                          {"gpsInfo", "1.000000000, 2.000000000"}}));
    EXPECT_EQ(border.selectLogo, "Nikon");
    EXPECT_EQ(border.cameraModel, "D70");
    EXPECT_EQ(border.lensModel, "50mm f/1.8");
    EXPECT_EQ(border.shootDateTime, "2023-05-14 10:22:33");
    EXPECT_EQ(border.gpsInfo, "1.000000000, 2.000000000");
    // The exposure facts from the rows feed getRightInfo: one blank between focal length, aperture
    // and shutter, two before the ISO.
    EXPECT_EQ(CommonUtils::getRightInfo(border), "50mm f/2.8 1/250s  ISO 100");
}

// With no rows, every text set beforehand stays, and an empty brand is filled from the selected
// logo, here "Leica".
TEST_F(BorderSettingInfoTest, InitDataWithNoRowsKeepsTextsAndFillsAnEmptyBrand) {
    BorderSettingInfo border;
    border.cameraModel = QStringLiteral("kept");
    border.setSelectLogo(QStringLiteral("Leica"));
    border.initData(makeInfoRowList());
    EXPECT_EQ(border.cameraModel, "kept");
    EXPECT_EQ(border.cameraBrand, "Leica");
    EXPECT_TRUE(border.initialized);
}

TEST(RightInfo, OneBlankBetweenPartsAndTwoBeforeIso) {
    BorderSettingInfo border;
    border.focalLength = QStringLiteral("35mm");
    border.fNumber = QStringLiteral("f/1.4");
    border.exposureTime = QStringLiteral("1/60s");
    border.isoSpeed = QStringLiteral("ISO 800");
    EXPECT_EQ(CommonUtils::getRightInfo(border), "35mm f/1.4 1/60s  ISO 800");
}

// A fact that is only its unit, as written for a photo without EXIF, is dropped with its blanks. A
// unit with stray spaces (" s") or without its trailing space ("ISO") counts as empty too, while a
// focal text with no "mm" at all ("My lens") is printed as it is.
TEST_F(BorderSettingInfoTest, RightInfoLeavesOutFactsWithNothingButTheirUnit) {
    struct Case {
        const char* focal;
        const char* aperture;
        const char* exposure;
        const char* iso;
        const char* line;
    };
    const Case cases[] = {
        {"mm", "f/", "s", "ISO ", ""},
        {"", "", "", "", ""},
        {"50mm", "f/", "s", "ISO ", "50mm"},
        {"mm", "f/2.8", "s", "ISO 200", "f/2.8  ISO 200"},
        {"mm", "f/", " s", "ISO 64", "ISO 64"},
        {"24mm", "f/", "1/125s", "ISO", "24mm 1/125s"},
        {"My lens", "f/8", "s", "ISO ", "My lens f/8"},
    };
    for (const Case& c : cases) {
        BorderSettingInfo border;
        border.focalLength = QString::fromLatin1(c.focal);
        border.fNumber = QString::fromLatin1(c.aperture);
        border.exposureTime = QString::fromLatin1(c.exposure);
        border.isoSpeed = QString::fromLatin1(c.iso);
        // Streams the expected line so a failing case names itself.
        EXPECT_EQ(CommonUtils::getRightInfo(border), c.line) << c.line;
    }
}

// setSelectLogo returns the matching catalog entry, or nothing when no entry has exactly that
// value; it stores the value either way, as "canon" shows.
TEST_F(BorderSettingInfoTest, SelectLogoGivesTheCatalogEntryOrAbsent) {
    BorderSettingInfo border;
    const auto canon = border.setSelectLogo(QStringLiteral("Canon"));
    ASSERT_TRUE(canon.has_value());
    // The size of the wordmark's ink, inside its 1440 x 301 picture.
    EXPECT_EQ(QSize(canon->width, canon->height),
              LogoMarks::markOf(*canon, canon->imageData).inkSize().toSize());
    // Both sides below the picture's size show the stored size is the trimmed ink, not the file's.
    EXPECT_LT(canon->width, 1440);
    EXPECT_LT(canon->height, 301);
    EXPECT_FALSE(border.setSelectLogo(QStringLiteral("canon")).has_value()); // exact match only
    EXPECT_EQ(border.selectLogo, "canon");
    EXPECT_FALSE(border.setSelectLogo(QStringLiteral("Deleted")).has_value());
    // An empty value matches no entry.
    EXPECT_FALSE(border.setSelectLogo(QString()).has_value());
}
