/*
 * Checks how PhotoBasicEntity turns an info map into display rows. initExifData takes the width,
 * height, format and nested "exif" map, plus a modification time, a byte size and a file path. It
 * fills fileName, fileSize, the GPS fields and the shared showInfo row list. Each tag follows its
 * own formatting rule, using CommonUtils for fractions and ImageUtils for byte sizes. A tag that
 * fails its rule yields empty or unit-only text, or no row, instead of an error.
 */
#include "core/photos/PhotoBasicEntity.h"
#include "core/imagebridge/ImageUtils.h"
#include "core/util/CommonUtils.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Flattens the rows into "label=value" strings so a whole list, order included, can be compared in
// one assertion.
QStringList rowsOf(const InfoRowList& rows) {
    QStringList out;
    for (const InfoRow& row : *rows)
        out << row.label + QLatin1Char('=') + row.value;
    return out;
}

// Returns the sentinel "<no row>" when no row has the label, which tells a missing row apart from
// a row with empty text.
QString rowValue(const InfoRowList& rows, const QString& label) {
    for (const InfoRow& row : *rows) {
        if (row.label == label)
            return row.value;
    }
    return QStringLiteral("<no row>");
}

const QDateTime kModified(QDate(2024, 1, 2), QTime(3, 4, 5));

// Builds an entity from a 6000 by 4000 jpeg map. With withExif false the "exif" key is left out
// entirely rather than set to an empty map. The path names a folder that does not exist, so the
// entity keeps the given size of 3690987 bytes.
PhotoBasicEntity entityFor(const QVariantMap& exif, bool withExif = true) {
    QVariantMap info{{"width", 6000}, {"height", 4000}, {"format", "jpeg"}};
    if (withExif)
        info.insert("exif", exif);
    PhotoBasicEntity entity;
    entity.initExifData(info, kModified, 3690987, QStringLiteral("/no/such/folder/IMG_0001.JPG"));
    return entity;
}

} // namespace

// Only "numerator/denominator" with two numbers and a non-zero denominator evaluates. A bare
// number, a third part or any zero denominator, 0/0 included, gives nullopt; a leading minus sign
// is accepted.
TEST(Rational, EvaluatesOnlyWellFormedFractions) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"185/10", 18.5},        {"1/250", 0.004},      {"5/0", std::nullopt}, {"0/0", std::nullopt},
        {"a/b", std::nullopt},   {"1/x", std::nullopt}, {"", std::nullopt},    {"24", std::nullopt},
        {"1/2/3", std::nullopt}, {"-3/2", -1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = CommonUtils::evelSimpleDivisionExpression(QString::fromLatin1(c.text));
        ASSERT_EQ(value.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_DOUBLE_EQ(*value, *c.expected);
        }
    }
}

// Divides by 1024 per step and rounds to two decimals. 3690987 / 1048576 = 3.5199995 shows as
// "3.52", and 1023 / 1024 = 0.999 rounds up to "1.00".
TEST(ByteSize, TwoDecimalsInKilobytesOrMegabytes) {
    EXPECT_EQ(ImageUtils::convertBytesToXB(3690987, TrafficLight::mb), "3.52");
    EXPECT_EQ(ImageUtils::convertBytesToXB(1536, TrafficLight::kb), "1.50");
    EXPECT_EQ(ImageUtils::convertBytesToXB(0, TrafficLight::mb), "0.00");
    EXPECT_EQ(ImageUtils::convertBytesToXB(1023, TrafficLight::kb), "1.00");
}

// The rows come in a fixed order: file facts, then camera, exposure, lens and gpsInfo. cameraBrand
// repeats the Make text here. gpsInfo puts longitude first: 11 + 53/60 + 6.45599999/3600 =
// 11.885126667, and 43 + 28/60 + 2.814/3600 = 43.467448333.
TEST(PhotoBasicEntity, FullInfoMapGivesEveryRowInOrder) {
    const PhotoBasicEntity entity = entityFor({
        {"Make", "NIKON CORPORATION"},
        {"Model", "NIKON D70"},
        {"Software", "Ver.1.00"},
        {"DateTimeOriginal", "2023:05:14 10:22:33"},
        {"Flash", "16"},
        {"FocalLength", "50/1"},
        {"ExposureTime", "1/250"},
        {"FNumber", "28/10"},
        {"ISOSpeedRatings", "100"},
        {"LensMake", "Nikon"},
        {"LensModel", "50mm f/1.8"},
        {"GPSLatitude", "43/1 28/1 281400000/100000000"},
        {"GPSLatitudeRef", "N"},
        {"GPSLongitude", "11/1 53/1 645599999/100000000"},
        {"GPSLongitudeRef", "E"},
    });
    EXPECT_EQ(rowsOf(entity.showInfo), (QStringList{
                                           "fileName=IMG_0001.JPG",
                                           "fileSize=3.52 MB",
                                           "lastModified=2024-01-02 03:04:05",
                                           "imageSize=6000x4000",
                                           "cameraMake=NIKON CORPORATION",
                                           "cameraBrand=NIKON CORPORATION",
                                           "cameraModel=NIKON D70",
                                           "software=Ver.1.00",
                                           "shootDateTime=2023-05-14 10:22:33",
                                           "flashLight=Not fired",
                                           "focalLength=50mm",
                                           "exposureTime=1/250s",
                                           "fNumber=f/2.8",
                                           "isoSpeed=ISO 100",
                                           "lensMake=Nikon",
                                           "lensModel=50mm f/1.8",
                                           "gpsInfo=11.885126667, 43.467448333",
                                       }));
    EXPECT_EQ(entity.latitude, "43.467448333");
    EXPECT_EQ(entity.longitude, "11.885126667");
}

// Without EXIF the fixed rows remain with only their units or prefixes, and flash reads "Not
// fired". The lensMake and gpsInfo rows are left out, while lensModel stays.
TEST(PhotoBasicEntity, MissingExifGivesEmptyTextsAndNoOptionalRows) {
    const PhotoBasicEntity entity = entityFor({}, false);
    EXPECT_FALSE(entity.exif.has_value());
    EXPECT_EQ(rowsOf(entity.showInfo), (QStringList{
                                           "fileName=IMG_0001.JPG",
                                           "fileSize=3.52 MB",
                                           "lastModified=2024-01-02 03:04:05",
                                           "imageSize=6000x4000",
                                           "cameraMake=",
                                           "cameraBrand=",
                                           "cameraModel=",
                                           "software=",
                                           "shootDateTime=",
                                           "flashLight=Not fired",
                                           "focalLength=mm",
                                           "exposureTime=s",
                                           "fNumber=f/",
                                           "isoSpeed=ISO ",
                                           "lensModel=",
                                       }));
}

// An empty map still sets the file facts from the other arguments but builds no rows at all, not
// even imageSize.
TEST(PhotoBasicEntity, EmptyInfoMapSetsFileFactsButNoRows) {
    PhotoBasicEntity entity;
    entity.initExifData({}, kModified, 42, QStringLiteral("/somewhere/a.jpg"));
    EXPECT_EQ(entity.fileName, "a.jpg");
    EXPECT_EQ(entity.fileSize, 42);
    EXPECT_EQ(entity.lastModified, kModified);
    EXPECT_TRUE(entity.showInfo->isEmpty());
    EXPECT_FALSE(entity.width.has_value());
}

// With no width or height the imageSize row is just "x". A nullopt modification time or size drops
// its row.
TEST(PhotoBasicEntity, NoDimensionsShowsTheSeparatorAlone) {
    PhotoBasicEntity entity;
    entity.initExifData({{"exif", QVariantMap{{"Make", "Canon"}}}}, std::nullopt, std::nullopt, "b.jpg");
    EXPECT_EQ(rowValue(entity.showInfo, "imageSize"), "x");
    EXPECT_EQ(rowValue(entity.showInfo, "fileSize"), "<no row>");
    EXPECT_EQ(rowValue(entity.showInfo, "lastModified"), "<no row>");
}

// One tag changed on an otherwise empty EXIF map, and the row it shows in.
TEST(PhotoBasicEntity, TagFormattingTable) {
    struct Case {
        const char* tag;
        const char* value;
        const char* row;
        const char* shown;
    };
    // Focal length must be a fraction: 185/10 gives "18.50mm", 35/1 a whole "35mm", and a bare
    // "24" leaves only the unit. Short exposures show as 1 over the reciprocal, so 10/2500 = 0.004
    // is "1/250s"; a bare "0.004" and a zero time show only the unit. FNumber fractions get one
    // decimal, so 4/1 is "f/4.0", while a bare "2.8" appears as written. A date without a time,
    // the all-zero date or non-digits give empty text.
    const Case cases[] = {
        {"FocalLength", "185/10", "focalLength", "18.50mm"},
        {"FocalLength", "35/1", "focalLength", "35mm"},
        {"FocalLength", "24", "focalLength", "mm"},
        {"FocalLength", "  ", "focalLength", "mm"},
        {"ExposureTime", "0.004", "exposureTime", "s"},
        {"ExposureTime", "1/3", "exposureTime", "1/3s"},
        {"ExposureTime", "10/2500", "exposureTime", "1/250s"},
        {"ExposureTime", "1/2", "exposureTime", "1/2s"},
        // Longer than half a second: seconds, at most one decimal.
        {"ExposureTime", "8/10", "exposureTime", "0.8s"},
        {"ExposureTime", "1/1", "exposureTime", "1s"},
        {"ExposureTime", "25/10", "exposureTime", "2.5s"},
        {"ExposureTime", "30/1", "exposureTime", "30s"},
        {"ExposureTime", "0/1", "exposureTime", "s"},
        {"FNumber", "2.8", "fNumber", "f/2.8"},
        {"FNumber", "4/1", "fNumber", "f/4.0"},
        {"FNumber", "28/10", "fNumber", "f/2.8"},
        // Bit 0 says whether it fired; the rest is the mode (16: forced off,
        // 24: auto and did not fire, 25: auto and fired, 9: forced on).
        {"Flash", "1", "flashLight", "Fired"},
        {"Flash", "9", "flashLight", "Fired"},
        {"Flash", "25", "flashLight", "Fired"},
        {"Flash", "16", "flashLight", "Not fired"},
        {"Flash", "24", "flashLight", "Not fired"},
        {"Flash", "0", "flashLight", "Not fired"},
        {"Flash", "fired", "flashLight", "Not fired"},
        {"DateTimeOriginal", "2023:05:14 10:22:33", "shootDateTime", "2023-05-14 10:22:33"},
        {"DateTimeOriginal", "2023:05:14", "shootDateTime", ""},
        {"DateTimeOriginal", "0000:00:00 00:00:00", "shootDateTime", ""},
        {"DateTimeOriginal", "abcd:ef:gh ij:kl:mn", "shootDateTime", ""},
        {"ISOSpeedRatings", "800", "isoSpeed", "ISO 800"},
        {"LensMake", "Sigma", "lensMake", "Sigma"},
    };
    // Each case starts from an otherwise empty EXIF map, so only the one tag affects the checked
    // row.
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1=%2").arg(c.tag, c.value).toStdString());
        const PhotoBasicEntity entity =
            entityFor({{QString::fromLatin1(c.tag), QString::fromLatin1(c.value)}});
        EXPECT_EQ(rowValue(entity.showInfo, c.row), QString::fromUtf8(c.shown));
    }
}

TEST(PhotoBasicEntity, GpsPositionTable) {
    struct Case {
        const char* latitude;
        const char* latitudeRef; // nullptr: tag missing
        const char* longitude;
        const char* longitudeRef;
        const char* gpsInfo; // nullptr: no position
    };
    // The pieces add as d + m/60 + s/3600: 31 + 14/60 + 23.13/3600 = 31.239758333. A result past
    // 90 latitude or 180 longitude drops the position: 90 degrees plus 1 second, 31 + 3600/60 =
    // 91, and 179 + 60/60 + 1/3600 all fail. A lone degrees piece or a non-number piece also gives
    // none.
    const Case cases[] = {
        {"31/1 14/1 2313/100", "N", "121/1 28/1 4500/100", "E", "121.479166667, 31.239758333"},
        {"43/1 28/1 281400000/100000000", "N", "11/1 53/1 645599999/100000000", "E",
         "11.885126667, 43.467448333"},
        // Southern and western hemispheres are negative.
        {"33/1 52/1 0/1", "S", "151/1 12/1 36/1", "W", "-151.210000000, -33.866666667"},
        {"33/1 52/1 0/1", "s", "151/1 12/1 36/1", "w", "-151.210000000, -33.866666667"},
        // A missing seconds piece counts as 0; a missing reference as N / E.
        {"31/1 14/1", nullptr, "121/1 28/1", nullptr, "121.466666667, 31.233333333"},
        {"31/1", "N", "121/1 28/1 45/1", "E", nullptr},
        {"31/1 x/1 0/1", "N", "121/1 28/1 45/1", "E", nullptr},
        {"", "N", "121/1 28/1 45/1", "E", nullptr},
        // Off the earth after conversion: no position at all.
        {"90/1 0/1 1/1", "N", "121/1 28/1 45/1", "E", nullptr},
        {"31/1 3600/1 0/1", "S", "121/1 28/1 45/1", "E", nullptr},
        {"31/1 14/1 0/1", "N", "179/1 60/1 1/1", "W", nullptr},
        {"31/1 14/1 0/1", "N", "1000/1 0/1 0/1", "E", nullptr},
        // The edges themselves are places.
        {"90/1 0/1 0/1", "S", "180/1 0/1 0/1", "W", "-180.000000000, -90.000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(c.latitude, c.longitude).toStdString());
        QVariantMap exif{{"GPSLatitude", c.latitude}, {"GPSLongitude", c.longitude}};
        if (c.latitudeRef)
            exif.insert("GPSLatitudeRef", c.latitudeRef);
        if (c.longitudeRef)
            exif.insert("GPSLongitudeRef", c.longitudeRef);
        const PhotoBasicEntity entity = entityFor(exif);
        // With a position, gpsInfo and its row agree. Without one, gpsInfo, latitude and longitude
        // are all unset and the row is absent.
        if (c.gpsInfo) {
            EXPECT_EQ(entity.gpsInfo, QString::fromLatin1(c.gpsInfo));
            EXPECT_EQ(rowValue(entity.showInfo, "gpsInfo"), QString::fromLatin1(c.gpsInfo));
        } else {
            EXPECT_FALSE(entity.gpsInfo || entity.latitude || entity.longitude);
            EXPECT_EQ(rowValue(entity.showInfo, "gpsInfo"), "<no row>");
        }
    }
}

// When the path exists, the size read from disk replaces the 12345 passed in: 3 * 1024 * 1024
// bytes shows as "3.00 MB".
TEST(PhotoBasicEntity, FileSizeRowIsTheSizeOnDisk) {
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3 * 1024 * 1024, 'x'));
    file.close();

    PhotoBasicEntity entity;
    // The import hands in the size of its re-encoded thumbnail copy.
    entity.initExifData({{"width", 10}, {"height", 10}}, kModified, 12345, path);
    EXPECT_EQ(entity.fileSize, 3 * 1024 * 1024);
    EXPECT_EQ(rowValue(entity.showInfo, "fileSize"), "3.00 MB");
}

// showInfo is a handle that copies share, so editing through shared also edits the entity's list;
// index 6 is cameraModel in the full row order. _getShowInfo builds new rows from the stored EXIF
// without storing them. setAndGetOriginShowInfo stores its new list, which leaves the edit only in
// shared.
TEST(PhotoBasicEntity, OriginRowsReplaceTheSharedListOnlyWhenAsked) {
    PhotoBasicEntity entity = entityFor({{"Model", "EOS R5"}});
    const InfoRowList shared = entity.showInfo;
    (*shared)[6].value = QStringLiteral("edited");

    const InfoRowList fresh = entity._getShowInfo();
    EXPECT_EQ(entity.showInfo, shared); // not stored
    EXPECT_EQ(rowValue(fresh, "cameraModel"), "EOS R5");

    const InfoRowList origin = entity.setAndGetOriginShowInfo();
    EXPECT_EQ(entity.showInfo, origin);
    EXPECT_NE(origin, shared);
    EXPECT_EQ(rowValue(origin, "cameraModel"), "EOS R5");
    EXPECT_EQ(rowValue(shared, "cameraModel"), "edited");
}

// EXIF "YYYY:MM:DD hh:mm:ss" text is read as local time. A nullopt input or an impossible month
// such as 13 gives nullopt.
TEST(PhotoBasicEntity, ConvertToDateTimeIsLocalTime) {
    const auto date = PhotoBasicEntity::convertToDateTime(QStringLiteral("2023:05:14 10:22:33"));
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(*date, QDateTime(QDate(2023, 5, 14), QTime(10, 22, 33), Qt::LocalTime));
    EXPECT_FALSE(PhotoBasicEntity::convertToDateTime(std::nullopt).has_value());
    EXPECT_FALSE(PhotoBasicEntity::convertToDateTime(QStringLiteral("2023:13:14 10:22:33")).has_value());
}

// The facts only some cameras record are rows only for the photos that have
// them: the 35 mm equivalent (the camera's own, else from the sensor size),
// the exposure compensation, the film simulation.
TEST(PhotoBasicEntity, FactsSomeCamerasRecordAreRowsOfTheirOwn) {
    struct FactCase {
        const char* name;
        QVariantMap exif;
        const char* focal35; // nullptr: no row
        const char* bias;
        const char* film;
    };
    // The focal-plane resolutions are pixels per unit (2 for inches, 3 for centimetres), so a
    // sensor side is the pixel dimension over the resolution. 3888 / (3888000/876) = 0.876 in =
    // 22.25 mm, and 2592 / (2592000/583) = 0.583 in = 14.81 mm.
    const QVariantMap canonSensor{{"FocalLength", "50/1"},
                                  {"FocalPlaneXResolution", "3888000/876"},
                                  {"FocalPlaneYResolution", "2592000/583"},
                                  {"FocalPlaneResolutionUnit", "2"},
                                  {"PixelXDimension", "3888"},
                                  {"PixelYDimension", "2592"}};
    // Shrinking only the pixel dimensions makes the computed sensor 100 / 4438 in wide, far too
    // small to accept.
    QVariantMap resized = canonSensor;
    resized["PixelXDimension"] = "100";
    resized["PixelYDimension"] = "68";
    // The same sensor stated in centimetres: 3888 / (3888000/2220) = 2.22 cm, so the equivalent is
    // still 81mm.
    QVariantMap centimetres = canonSensor;
    centimetres["FocalPlaneXResolution"] = "3888000/2220";
    centimetres["FocalPlaneYResolution"] = "2592000/1480";
    centimetres["FocalPlaneResolutionUnit"] = "3";
    // The camera's own FocalLengthIn35mmFilm is used directly when present. A value of 0 with no
    // focal length gives no row. A bias with a zero denominator gives no row rather than empty
    // text.
    const FactCase cases[] = {
        {"CamerasOwnEquivalent",
         {{"FocalLength", "50/1"}, {"FocalLengthIn35mmFilm", "75"}},
         "75mm",
         nullptr,
         nullptr},
        // A 22.25 x 14.81 mm sensor (crop 1.62 by the diagonal): 50 mm is 81 mm on 35 mm film.
        {"FromTheSensorSizeInInches", canonSensor, "81mm", nullptr, nullptr},
        {"FromTheSensorSizeInCentimetres", centimetres, "81mm", nullptr, nullptr},
        // A photo resized after it was taken would make a 0.6 mm sensor.
        {"ResizedPhotoHasNone", resized, nullptr, nullptr, nullptr},
        {"NoFocalLengthNone", {{"FocalLengthIn35mmFilm", "0"}}, nullptr, nullptr, nullptr},
        {"BiasInThirds", {{"ExposureBiasValue", "-1/3"}}, nullptr, "-0.3 EV", nullptr},
        {"BiasWhole", {{"ExposureBiasValue", "2/1"}}, nullptr, "+2 EV", nullptr},
        {"BiasZero", {{"ExposureBiasValue", "0/1"}}, nullptr, "0 EV", nullptr},
        {"BiasBroken", {{"ExposureBiasValue", "1/0"}}, nullptr, nullptr, nullptr},
        {"FilmSimulation", {{"FilmMode", "Classic Chrome"}}, nullptr, nullptr, "Classic Chrome"},
        {"NoneOfThem", {{"Make", "Canon"}}, nullptr, nullptr, nullptr},
    };
    for (const FactCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PhotoBasicEntity entity = entityFor(c.exif);
        const auto expect = [&](const char* label, const char* value) {
            EXPECT_EQ(rowValue(entity.showInfo, QString::fromLatin1(label)),
                      value ? QString::fromUtf8(value) : QStringLiteral("<no row>"));
        };
        expect("focalLength35", c.focal35);
        expect("exposureBias", c.bias);
        expect("filmSimulation", c.film);
    }
    // The format string from the info map is stored as given, even when the EXIF map is empty.
    EXPECT_EQ(entityFor({}).format.value_or(QString()), "jpeg");
}

// Rounds to one decimal with an explicit "+" for positive values, so -2/3 = -0.667 gives "-0.7". A
// whole result shows no decimal. Anything that rounds to zero, such as ±0.04, prints "0 EV"
// without a sign.
TEST(PhotoBasicEntity, ExposureBiasReadsAsCamerasShowIt) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "0 EV"},        {1.0 / 3, "+0.3 EV"}, {-2.0 / 3, "-0.7 EV"}, {-1.0, "-1 EV"},
        {5.0 / 3, "+1.7 EV"}, {0.04, "0 EV"},       {-0.04, "0 EV"},       {3.0, "+3 EV"},
    };
    for (const auto& [ev, text] : cases)
        EXPECT_EQ(PhotoBasicEntity::formatExposureBias(ev), QString::fromLatin1(text)) << ev;
}
