#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <map>
#include <string>
#include <vector>

// Small images for the tests, made in memory or read from tests/data.
namespace testimages {

QByteArray readPhoto(const QString& name); // a file of tests/data/photos
QByteArray encode(const QImage& image, const char* format, int quality = 95);
QImage decode(const QByteArray& bytes);
QByteArray solidJpeg(int width, int height, QColor colour);
// A valid little JPEG whose frame header claims width x height.
QByteArray jpegDeclaring(int width, int height);
// The EXIF tags of an encoded image as exiv2 reads them (tag name to text).
std::map<std::string, std::string> exifOf(const QByteArray& bytes);
// One metadata tag to write: an EXIF key with its exiv2 type name and value
// text ("Exif.CanonCs.LensType", "Short", "1"), or an XMP key with a text.
struct Tag {
    std::string key;
    std::string type;
    std::string value;
};
// The image with the tags written by exiv2; EXIF tags of a maker-note group
// make exiv2 write that maker's notes (the Make tag tells it which).
QByteArray withTags(const QByteArray& bytes, const std::vector<Tag>& tags);
// Mean absolute difference per channel of two images of the same size.
double meanDifference(const QImage& a, const QImage& b);
int luminance(QRgb pixel);
// True when `image` matches `upright` clearly better than any of its mirror
// images or its half turn (separately encoded copies of one scene differ a
// little everywhere, so a plain threshold would not tell orientations apart).
bool showsUpright(const QImage& image, const QImage& upright);

} // namespace testimages
