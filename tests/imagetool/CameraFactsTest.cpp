// Facts the camera recorded outside the EXIF tags the frame reads: the ISO
// in the maker notes or the XMP, the Fujifilm film simulation; and metadata
// texts of any length cut where they are read.
#include "NativeCalls.h"
#include "TestImages.h"
#include "image_tool.h"
#include "support/RawPhotos.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace testimages;

namespace {

QJsonObject exifMapOf(const QByteArray& image) {
    return native::compress(image, 300, 0, 90).info.value(QStringLiteral("exif")).toObject();
}

// A PNG carrying `exif` (a TIFF structure) in an eXIf chunk before its end.
QByteArray pngWithExif(const QByteArray& exif) {
    const QByteArray png = encode(QImage(16, 16, QImage::Format_RGB32), "png");
    const auto crc = [](const QByteArray& bytes) {
        quint32 c = 0xffffffffu;
        for (const char byte : bytes) {
            c ^= static_cast<quint8>(byte);
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xffffffffu;
    };
    const auto bigEndian = [](quint32 value) {
        QByteArray bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<char>(value >> (24 - 8 * i));
        return bytes;
    };
    const QByteArray body = QByteArray("eXIf") + exif;
    const QByteArray chunk = bigEndian(static_cast<quint32>(exif.size())) + body + bigEndian(crc(body));
    const qsizetype end = png.size() - 12; // the IEND chunk
    return png.left(end) + chunk + png.mid(end);
}

QByteArray makerPhoto(const char* make, std::vector<Tag> tags) {
    tags.insert(tags.begin(), Tag{"Exif.Image.Make", "Ascii", make});
    return withTags(solidJpeg(32, 24, Qt::gray), tags);
}

struct IsoCase {
    const char* name;
    QByteArray photo;
    QString iso; // empty: no ISOSpeedRatings at all
};

std::vector<IsoCase> isoCases() {
    return {
        // The fixture of the fault: exiftool reads 400, the frame printed a bare "ISO".
        {"NikonMakerNotesOnly", readPhoto("Nikon_D70-iso-in-maker-notes.jpg"), "400"},
        // Canon's shot info keeps the speed as 32 steps a stop: 160 is ISO 100.
        {"CanonShotInfo", makerPhoto("Canon", {{"Exif.CanonSi.ISOSpeed", "Short", "160"}}), "100"},
        // Pentax numbers its speeds: 6 is ISO 100.
        {"PentaxMakerNotes", makerPhoto("PENTAX Corporation", {{"Exif.Pentax.ISO", "Short", "6"}}), "100"},
        // Olympus' APEX speed value: 5 is ISO 100, 7 is ISO 400.
        {"OlympusMakerNotes",
         makerPhoto("OLYMPUS IMAGING CORP.", {{"Exif.Olympus.ISOSpeed", "SRational", "7/1"}}), "400"},
        {"SonyCameraSettings",
         makerPhoto("SONY", {{"Exif.Image.Model", "Ascii", "DSLR-A700"},
                             {"Exif.Sony2Cs.ISOSetting", "Short", "800"}}),
         "800"},
        // Above ISO 65535 the EXIF tag says 65535 and the speed is elsewhere.
        {"SaturatedExifTag",
         withTags(solidJpeg(32, 24, Qt::gray), {{"Exif.Photo.ISOSpeedRatings", "Short", "65535"},
                                                {"Exif.Photo.RecommendedExposureIndex", "Long", "102400"}}),
         "102400"},
        // Nothing plausible: a Canon value exiv2 cannot name is no speed.
        {"NoNameableValue", makerPhoto("Canon", {{"Exif.CanonCs.ISOSpeed", "Short", "0"}}), ""},
        {"XmpOnly", withTags(solidJpeg(32, 24, Qt::gray), {{"Xmp.exif.ISOSpeedRatings", "", "800"}}), "800"},
        {"ExifWins",
         withTags(solidJpeg(32, 24, Qt::gray),
                  {{"Exif.Photo.ISOSpeedRatings", "Short", "250"}, {"Xmp.exif.ISOSpeedRatings", "", "800"}}),
         "250"},
        {"NothingAnywhere", solidJpeg(32, 24, Qt::gray), ""},
    };
}

} // namespace

TEST(CameraFacts, IsoComesFromWhereverTheCameraWroteIt) {
    for (const IsoCase& c : isoCases()) {
        SCOPED_TRACE(c.name);
        const QJsonObject exif = exifMapOf(c.photo);
        if (c.iso.isEmpty()) {
            EXPECT_FALSE(exif.contains("ISOSpeedRatings") && exif.value("ISOSpeedRatings").toString() != "0")
                << exif.value("ISOSpeedRatings").toString().toStdString();
        } else {
            EXPECT_EQ(exif.value("ISOSpeedRatings").toString(), c.iso);
        }
    }
}

TEST(CameraFacts, FujifilmFilmSimulationIsNamedAsFujifilmNamesIt) {
    struct FilmCase {
        const char* name;
        std::vector<Tag> tags;
        QString film; // empty: no FilmMode
    };
    const FilmCase cases[] = {
        {"ClassicChrome", {{"Exif.Fujifilm.FilmMode", "Short", "1536"}}, "Classic Chrome"},
        {"Provia", {{"Exif.Fujifilm.FilmMode", "Short", "0"}}, "Provia/Standard"},
        {"NostalgicNeg", {{"Exif.Fujifilm.FilmMode", "Short", "2560"}}, "Nostalgic Neg."},
        // The monochrome simulations live in the colour setting and win over
        // the colour film mode written beside them.
        {"AcrosRedFilter",
         {{"Exif.Fujifilm.FilmMode", "Short", "1536"}, {"Exif.Fujifilm.Color", "Short", "1281"}},
         "Acros+R Filter"},
        {"OrdinarySaturation",
         {{"Exif.Fujifilm.FilmMode", "Short", "512"}, {"Exif.Fujifilm.Color", "Short", "256"}},
         "Velvia/Vivid"},
        {"UnknownCode", {{"Exif.Fujifilm.FilmMode", "Short", "4095"}}, ""},
        {"NoFilmMode", {{"Exif.Fujifilm.Sharpness", "Short", "3"}}, ""},
    };
    for (const FilmCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject exif = exifMapOf(makerPhoto("FUJIFILM", c.tags));
        EXPECT_EQ(exif.value("FilmMode").toString(), c.film);
    }
    EXPECT_EQ(exifMapOf(readPhoto("Fujifilm_FinePix_E500-classic-chrome.jpg")).value("FilmMode").toString(),
              "Classic Chrome");
    EXPECT_FALSE(exifMapOf(readPhoto("Canon_40D.jpg")).contains("FilmMode"));
}

// A TIFF (EXIF read from the file by exiv2) and a JPEG (EXIF in its segment,
// which cannot pass 64 KB) with an enormous Model and description.
TEST(CameraFacts, LongTextsAreCutWithAnEllipsisWhereTheyAreRead) {
    const std::string model(200000, 'M');
    const std::string chinese = [] {
        std::string text;
        for (int i = 0; i < 1500; ++i) {
            text += "\xE5\x85\x89"; // 光: three bytes, one character
        }
        return text;
    }();
    const QByteArray tiff =
        withTags(quorvel::test::makeTiff(QImage(16, 16, QImage::Format_RGB32)),
                 {{"Exif.Image.Model", "Ascii", model}, {"Exif.Image.Make", "Ascii", "Quorvel"}});
    const QByteArray jpeg =
        withTags(solidJpeg(16, 16, Qt::gray), {{"Exif.Image.ImageDescription", "Ascii", chinese},
                                               {"Exif.Image.Artist", "Ascii", std::string(1000, 'a')}});
    const QString ellipsis = QString(QChar(0x2026));

    const QJsonObject tiffExif = exifMapOf(tiff);
    EXPECT_EQ(tiffExif.value("Model").toString(), QString(1000, QLatin1Char('M')) + ellipsis);
    EXPECT_EQ(tiffExif.value("Make").toString(), "Quorvel");
    const QJsonObject jpegExif = exifMapOf(jpeg);
    EXPECT_EQ(jpegExif.value("ImageDescription").toString(), QString(1000, QChar(0x5149)) + ellipsis)
        << "cut between characters, never inside one";
    EXPECT_EQ(jpegExif.value("Artist").toString(), QString(1000, QLatin1Char('a')))
        << "1000 characters stay whole";

    // A PNG's EXIF chunk is cut before libvips parses it while opening the
    // file (its CRC made anew, or the file would be refused).
    const QByteArray png = pngWithExif(tiff);
    EXPECT_EQ(exifMapOf(png).value("Model").toString(), QString(1000, QLatin1Char('M')) + ellipsis);

    // What is exported from the TIFF and the PNG carries the same cut text,
    // through the export of old and the framed one.
    for (const auto& [name, photo] : {std::pair{"tiff", tiff}, std::pair{"png", png}}) {
        SCOPED_TRACE(name);
        const native::Result framed = native::composite(photo, {}, 16, 16, 0, 0);
        ASSERT_FALSE(framed.bytes.isEmpty()) << framed.error.toStdString();
        EXPECT_EQ(QString::fromStdString(exifOf(framed.bytes).at("Model")),
                  QString(1000, QLatin1Char('M')) + ellipsis);
        const native::Result kept = native::composeFramed(photo, {}, QSize(16, 20), QPoint(0, 0),
                                                          QPoint(0, 0), 90, 0, IMAGE_TOOL_KEEP_JPEG_DATA);
        ASSERT_FALSE(kept.bytes.isEmpty()) << kept.error.toStdString();
        EXPECT_EQ(QString::fromStdString(exifOf(kept.bytes).at("Model")),
                  QString(1000, QLatin1Char('M')) + ellipsis);
    }
}
