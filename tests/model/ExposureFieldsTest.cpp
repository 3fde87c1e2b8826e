// The facts the exposure line can print, by name, and the line of any choice
// of them in any order.
#include "core/frame/ExposureFields.h"
#include "core/frame/BorderSettingInfo.h"
#include "core/util/CommonUtils.h"

#include <gtest/gtest.h>

namespace {

// Fills all seven facts with real text, so each field has something to print and every optional
// field can be seen in a line.
BorderSettingInfo fullFrame() {
    BorderSettingInfo border;
    border.focalLength = "50mm";
    border.focalLength35 = "75mm";
    border.fNumber = "f/2.8";
    border.exposureTime = "1/250s";
    border.isoSpeed = "ISO 400";
    border.exposureBias = "-0.3 EV";
    border.filmSimulation = "Classic Chrome";
    return border;
}

} // namespace

TEST(ExposureFields, EachFieldPrintsItsFactOrNothing) {
    const BorderSettingInfo full = fullFrame();
    BorderSettingInfo bare; // a photo without EXIF: units only
    bare.focalLength = "mm";
    bare.fNumber = "f/";
    bare.exposureTime = "s";
    bare.isoSpeed = "ISO ";
    const struct {
        // Refers to the ExposureFields name constants themselves, so a renamed constant changes
        // the case with it.
        const QString& field;
        const char* text;
    } cases[] = {
        {ExposureFields::focal, "50mm"},          {ExposureFields::focal35, "75mm"},
        {ExposureFields::aperture, "f/2.8"},      {ExposureFields::shutter, "1/250s"},
        {ExposureFields::iso, "ISO 400"},         {ExposureFields::ev, "-0.3 EV"},
        {ExposureFields::film, "Classic Chrome"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        EXPECT_EQ(ExposureFields::text(full, c.field), QString::fromUtf8(c.text));
        // Fields whose fact holds only its unit, or nothing, print an empty string.
        EXPECT_EQ(ExposureFields::text(bare, c.field), QString());
    }
    EXPECT_EQ(ExposureFields::all().size(), 7);
    // An unknown name gives an empty string rather than an error.
    EXPECT_EQ(ExposureFields::text(full, "shutterSpeed"), QString()) << "no such field";
}

// The line prints the named fields in the order given. ISO gets two blanks before it when it
// follows another fact, but none when it comes first.
TEST(ExposureFields, LineFollowsTheChosenFieldsAndOrder) {
    const BorderSettingInfo full = fullFrame();
    BorderSettingInfo noIso = full;
    // "ISO" with no number counts as no fact, so the classic line ends at the shutter with no
    // trailing blanks.
    noIso.isoSpeed = "ISO";
    const struct {
        const BorderSettingInfo& border;
        QStringList fields;
        const char* line;
    } cases[] = {
        {full, ExposureFields::classicLine(), "50mm f/2.8 1/250s  ISO 400"},
        {full, {"iso", "aperture", "shutter"}, "ISO 400 f/2.8 1/250s"},
        {full,
         {"focal35", "aperture", "shutter", "iso", "ev", "film"},
         "75mm f/2.8 1/250s  ISO 400 -0.3 EV Classic Chrome"},
        {noIso, ExposureFields::classicLine(), "50mm f/2.8 1/250s"},
        {full, {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExposureFields::line(c.border, c.fields), QString::fromUtf8(c.line)) << c.line;
    // The frame's exposure line is the classic one.
    EXPECT_EQ(CommonUtils::getRightInfo(full), "50mm f/2.8 1/250s  ISO 400");
}
