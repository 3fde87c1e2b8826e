#pragma once

#include <QImage>
#include <QString>

#include <vector>

// Small photos in every format the import takes, made at test time: one
// upright picture with the same EXIF (an iPhone's), saved by libvips, with
// the EXIF written by exiv2; a HEIC stored the way a phone stores it.
namespace quorvel::test {

enum class PhotoKind {
    Jpeg,
    HeicTurned, // pixels stored sideways, turned by the file (irot) and EXIF orientation 6
    PngAlpha,   // the bottom right quarter transparent
    Tiff16,     // 16 bits per sample
    CmykJpeg,   // CMYK with its ICC profile
    Grey,       // one band JPEG
    Webp,
};

struct FormatCase {
    PhotoKind kind;
    const char* name; // for messages and file names
    const char* extension;
};

const std::vector<FormatCase>& formatCases();

// Width and height of the upright picture.
constexpr int kFormatPhotoWidth = 120;
constexpr int kFormatPhotoHeight = 80;

// The upright picture a photo of `kind` shows, flattened on white as the
// frame shows it (and grey for the grey photo).
QImage expectedPicture(PhotoKind kind);

// Writes the photo into `folder` as "<name>.<extension>"; returns its path.
// Throws std::runtime_error when it cannot.
QString writeFormatPhoto(const QString& folder, const FormatCase& photo);

// The EXIF every photo carries, as the information rows show it.
struct ExpectedExif {
    QString make = QStringLiteral("Apple");
    QString model = QStringLiteral("iPhone 14 Pro");
    QString lens = QStringLiteral("iPhone 14 Pro back triple camera 6.86mm f/1.78");
    QString shot = QStringLiteral("2026-12-15 10:30:00");
};

// What an encoded picture is, as libvips reads it.
struct DecodedFacts {
    QString loader;         // "jpegload", ...
    QString interpretation; // "srgb", "b-w", "cmyk", ...
    int bands = 0;
    bool eightBit = false;
    int orientation = 0; // from the EXIF, 0 without
    QString make;        // EXIF Make, empty without
    QString iccSpace;    // the ICC profile's colour space ("RGB", "GRAY", "CMYK"), empty without
    int width = 0;
    int height = 0;
};
DecodedFacts decodedFacts(const QString& file);

} // namespace quorvel::test
