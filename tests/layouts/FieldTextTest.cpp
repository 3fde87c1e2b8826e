// What a layout's texts print: their patterns with the photo's facts put in.
#include "core/layouts/FieldText.h"

#include <gtest/gtest.h>

namespace {

// Custom texts carry order numbers 1 and 2, which {custom1} and {custom2} select; the address-type
// one is also what {place} prints.
BorderSettingInfo facts() {
    BorderSettingInfo border;
    border.cameraBrand = QStringLiteral("Fujifilm");
    border.cameraModel = QStringLiteral("X-T5");
    border.lensModel = QStringLiteral("XF 35mm F1.4 R");
    border.focalLength = QStringLiteral("35mm");
    border.fNumber = QStringLiteral("f/1.4");
    border.exposureTime = QStringLiteral("1/500s");
    border.isoSpeed = QStringLiteral("ISO 160");
    border.shootDateTime = QStringLiteral("2024-03-02 18:05:09");
    border.customTextList = {{CustomText::commonType, QStringLiteral("© Ana"), 1},
                             {CustomText::addressType, QStringLiteral("Lisbon, Portugal"), 2}};
    return border;
}

TEST(FieldText, PatternsTable) {
    const BorderSettingInfo full = facts();
    // Each change tests one empty case: no lens, an aperture that is only its unit, an ISO of
    // spaces, a date that does not parse, and no custom texts.
    BorderSettingInfo sparse = facts();
    sparse.lensModel.clear();
    sparse.fNumber = QStringLiteral("f/");
    sparse.isoSpeed = QStringLiteral("  ");
    sparse.shootDateTime = QStringLiteral("summer 2024");
    sparse.customTextList.clear();
    // Each case gives its pattern, the chosen exposure facts in order (empty means the default
    // set), and the frame's date format (empty prints the date as read). Note that the classic
    // exposure line keeps two spaces before the ISO.
    const struct {
        const char* name;
        const BorderSettingInfo* border;
        const char* pattern;
        QStringList facts;
        const char* dateFormat;
        QString expected;
    } cases[] = {
        {"model and lens", &full, "{model} · {lens}", {}, "", QStringLiteral("X-T5 · XF 35mm F1.4 R")},
        {"the dot goes with a missing lens", &sparse, "{model} · {lens}", {}, "", QStringLiteral("X-T5")},
        {"words before a field", &full, "Shot on {make}", {}, "", QStringLiteral("Shot on Fujifilm")},
        {"and not before an empty one", &sparse, "with {lens}", {}, "", QString()},
        {"words without fields", &full, "Film is not dead", {}, "", QStringLiteral("Film is not dead")},
        {"a brace left open", &full, "{model", {}, "", QStringLiteral("{model")},
        {"classic exposure line", &full, "{exposure}", {}, "", QStringLiteral("35mm f/1.4 1/500s  ISO 160")},
        {"chosen facts, chosen order",
         &full,
         "{exposure}",
         {"iso", "shutter"},
         "",
         QStringLiteral("ISO 160 1/500s")},
        {"a fact that is only its unit is none",
         &sparse,
         "{exposure}",
         {},
         "",
         QStringLiteral("35mm 1/500s")},
        {"one fact", &full, "{aperture}", {}, "", QStringLiteral("f/1.4")},
        {"date as read", &full, "{date}", {}, "", QStringLiteral("2024-03-02 18:05:09")},
        {"date in the frame's format", &full, "{date}", {}, "yyyy.MM.dd", QStringLiteral("2024.03.02")},
        {"date in its own format",
         &full,
         "{date:d MMM yyyy}",
         {},
         "yyyy.MM.dd",
         QStringLiteral("2 Mar 2024")},
        {"a date typed by hand prints as typed",
         &sparse,
         "{date:yyyy}",
         {},
         "",
         QStringLiteral("summer 2024")},
        {"custom texts by their order",
         &full,
         "{custom2} / {custom1}",
         {},
         "",
         QStringLiteral("Lisbon, Portugal / © Ana")},
        {"no such custom text", &full, "{custom3}", {}, "", QString()},
        {"the place", &full, "{place}", {}, "", QStringLiteral("Lisbon, Portugal")},
        {"an unknown field prints nothing", &full, "{colour}", {}, "", QString()},
    };
    // Each case gets its own Source; the case name is streamed into the failure message so a
    // failed row can be found.
    for (const auto& c : cases) {
        FieldText::Source source{c.border, c.facts, QString::fromLatin1(c.dateFormat)};
        EXPECT_EQ(FieldText::fill(QString::fromUtf8(c.pattern), source), c.expected) << c.name;
    }
}

// A pattern that is exactly one classic field maps to the frame's own key, and any other pattern
// is its own key. fieldsOf lists the field names in order, without their date formats.
TEST(FieldText, TheFramesOwnKeysForItsClassicTexts) {
    EXPECT_EQ(FieldText::keyFor(QStringLiteral("{model}")), QStringLiteral("cameraModel"));
    EXPECT_EQ(FieldText::keyFor(QStringLiteral("{lens}")), QStringLiteral("lensModel"));
    EXPECT_EQ(FieldText::keyFor(QStringLiteral("{make}")), QStringLiteral("cameraBrand"));
    EXPECT_EQ(FieldText::keyFor(QStringLiteral("{date}")), QStringLiteral("shootDateTime"));
    EXPECT_EQ(FieldText::keyFor(QStringLiteral("{exposure}")), QStringLiteral("rightInfo"));
    EXPECT_EQ(FieldText::keyFor(QStringLiteral("{model} {lens}")), QStringLiteral("{model} {lens}"));
    EXPECT_EQ(FieldText::fieldsOf(QStringLiteral("a {date:yyyy} b {custom2}")),
              QStringList({QStringLiteral("date"), QStringLiteral("custom2")}));
}

} // namespace
