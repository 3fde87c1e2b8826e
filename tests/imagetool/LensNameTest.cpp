// The lens name of photos without EXIF LensModel: the maker notes' lens tags
// as exiv2 interprets them (what the exiv2 program prints), then the XMP lens
// name; never a number exiv2 cannot name.
#include "NativeCalls.h"
#include "TestImages.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testimages;

namespace {

// What `exiv2 -pa -K key` prints as the tag's value for the image: the
// program's own interpretation, the reference the lens names are held to.
QString exiv2Prints(const QByteArray& image, const std::string& key) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("exiv2"));
    if (program.isEmpty()) {
        ADD_FAILURE() << "the exiv2 program is missing (scripts/install-deps.sh installs it)";
        return {};
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size()) {
        ADD_FAILURE() << "cannot write the fixture";
        return {};
    }
    file.close();
    QProcess exiv2;
    exiv2.start(program, {QStringLiteral("-pa"), QStringLiteral("-K"), QString::fromStdString(key), path});
    if (!exiv2.waitForFinished(60000)) {
        ADD_FAILURE() << "exiv2 did not finish";
        return {};
    }
    // "<key> <type> <count>  <value>", columns padded with blanks.
    static const QRegularExpression line(QStringLiteral("^(\\S+)\\s+(\\S+)\\s+(\\d+)  (.*)$"));
    for (const QString& text : QString::fromUtf8(exiv2.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch() && match.captured(1) == QString::fromStdString(key))
            return match.captured(4).trimmed();
    }
    return {};
}

QJsonObject exifMap(const QByteArray& image) {
    return native::compress(image, 300, 0, 90).info.value(QStringLiteral("exif")).toObject();
}

QByteArray smallJpeg() {
    return solidJpeg(32, 24, Qt::gray);
}

// The Nikon lens data of an AF-S DX Zoom-Nikkor 18-70mm (version 0100, not
// enciphered): lens id, f-stops, focal range, apertures, MCU version.
const char* const nikon1870LensData = "48 49 48 48 0 0 127 64 45 92 44 52 132";
// The same lens data with an MCU version no lens of exiv2's table has.
const char* const nikonUnknownLensData = "48 49 48 48 0 0 127 64 45 92 44 52 127";

struct LensCase {
    const char* name;
    std::vector<Tag> tags;
    // The tag whose printed value must become the lens name; empty when the
    // photo must have no lens name at all.
    std::string namedBy;
};

class MakerNoteLens : public ::testing::TestWithParam<LensCase> {};

TEST_P(MakerNoteLens, IsWhatExiv2PrintsOrNothing) {
    const LensCase& c = GetParam();
    const QByteArray photo = withTags(smallJpeg(), c.tags);
    const QJsonObject exif = exifMap(photo);
    if (c.namedBy.empty()) {
        EXPECT_FALSE(exif.contains(QStringLiteral("LensModel")))
            << exif.value(QStringLiteral("LensModel")).toString().toStdString();
        return;
    }
    const QString expected = exiv2Prints(photo, c.namedBy);
    ASSERT_TRUE(expected.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
        << "the fixture does not name a lens: " << expected.toStdString();
    EXPECT_EQ(exif.value(QStringLiteral("LensModel")).toString(), expected);
    // The other export reads the same tags.
    EXPECT_EQ(QJsonDocument::fromJson(native::exifText(photo).toUtf8()).object(), exif);
}

INSTANTIATE_TEST_SUITE_P(
    Makers, MakerNoteLens,
    ::testing::Values(
        LensCase{"CanonLensType",
                 {{"Exif.Image.Make", "Ascii", "Canon"}, {"Exif.CanonCs.LensType", "Short", "1"}},
                 "Exif.CanonCs.LensType"},
        LensCase{"CanonUnknownTypeGivesTheLensModelText",
                 {{"Exif.Image.Make", "Ascii", "Canon"},
                  {"Exif.CanonCs.LensType", "Short", "4242"},
                  {"Exif.Canon.LensModel", "Ascii", "EF24-70mm f/2.8L USM"}},
                 "Exif.Canon.LensModel"},
        LensCase{"NikonLensData",
                 {{"Exif.Image.Make", "Ascii", "NIKON CORPORATION"},
                  {"Exif.Nikon3.LensType", "Byte", "6"},
                  {"Exif.Nikon3.LensData", "Undefined", nikon1870LensData}},
                 "Exif.NikonLd1.LensIDNumber"},
        LensCase{"NikonLens",
                 {{"Exif.Image.Make", "Ascii", "NIKON CORPORATION"},
                  {"Exif.Nikon3.Lens", "Rational", "180/10 700/10 35/10 45/10"}},
                 "Exif.Nikon3.Lens"},
        LensCase{"SonyLensId",
                 {{"Exif.Image.Make", "Ascii", "SONY"}, {"Exif.Sony2.LensID", "Long", "2"}},
                 "Exif.Sony2.LensID"},
        LensCase{
            "PentaxLensType",
            {{"Exif.Image.Make", "Ascii", "PENTAX Corporation"}, {"Exif.Pentax.LensType", "Byte", "3 17"}},
            "Exif.Pentax.LensType"},
        LensCase{"XmpLensOfARawConverter", {{"Xmp.aux.Lens", "", "EF24-70mm f/2.8L USM"}}, "Xmp.aux.Lens"},
        LensCase{"MakerNotesBeforeXmp",
                 {{"Exif.Image.Make", "Ascii", "Canon"},
                  {"Exif.CanonCs.LensType", "Short", "2"},
                  {"Xmp.aux.Lens", "", "28.0 mm f/2.8"}},
                 "Exif.CanonCs.LensType"},
        LensCase{"ExifLensModelWins",
                 {{"Exif.Image.Make", "Ascii", "Canon"},
                  {"Exif.Photo.LensModel", "Ascii", "RF50mm F1.8 STM"},
                  {"Exif.CanonCs.LensType", "Short", "1"}},
                 "Exif.Photo.LensModel"},
        LensCase{"BlankExifLensModelFallsBack",
                 {{"Exif.Image.Make", "Ascii", "PENTAX Corporation"},
                  {"Exif.Photo.LensModel", "Ascii", "  "},
                  {"Exif.Pentax.LensType", "Byte", "3 17"}},
                 "Exif.Pentax.LensType"},
        LensCase{"NikonLensIdExiv2CannotName",
                 {{"Exif.Image.Make", "Ascii", "NIKON CORPORATION"},
                  {"Exif.Nikon3.LensType", "Byte", "6"},
                  {"Exif.Nikon3.LensData", "Undefined", nikonUnknownLensData}},
                 ""},
        LensCase{"CanonUnknownLensType",
                 {{"Exif.Image.Make", "Ascii", "Canon"}, {"Exif.CanonCs.LensType", "Short", "4242"}},
                 ""},
        LensCase{"CanonNoLens",
                 {{"Exif.Image.Make", "Ascii", "Canon"}, {"Exif.CanonCs.LensType", "Short", "65535"}},
                 ""},
        LensCase{"XmpUnknown", {{"Xmp.aux.Lens", "", "Unknown (0)"}}, ""},
        LensCase{"NoLensTagsAtAll", {{"Exif.Image.Make", "Ascii", "Canon"}}, ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The fixtures above without a name really carry a value exiv2 cannot name:
// the test would prove nothing if the tag were simply missing.
TEST(MakerNoteLens, UnnamedFixturesCarryOnlyANumber) {
    const QByteArray nikon =
        withTags(smallJpeg(), {{"Exif.Image.Make", "Ascii", "NIKON CORPORATION"},
                               {"Exif.Nikon3.LensType", "Byte", "6"},
                               {"Exif.Nikon3.LensData", "Undefined", nikonUnknownLensData}});
    EXPECT_EQ(exiv2Prints(nikon, "Exif.NikonLd1.LensIDNumber"), QStringLiteral("127"));
    const QByteArray canon = withTags(
        smallJpeg(), {{"Exif.Image.Make", "Ascii", "Canon"}, {"Exif.CanonCs.LensType", "Short", "4242"}});
    EXPECT_EQ(exiv2Prints(canon, "Exif.CanonCs.LensType"), QStringLiteral("(4242)"));
}

// A Nikon D70 photo that went through a raw converter: no LensModel, no maker
// notes, the lens in the XMP.
TEST(MakerNoteLens, NikonD70NamesItsLens) {
    const QByteArray photo = readPhoto(QStringLiteral("Nikon_D70.jpg"));
    const QString expected = exiv2Prints(photo, "Xmp.aux.Lens");
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(exifMap(photo).value(QStringLiteral("LensModel")).toString(), expected);
}

} // namespace
