#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <map>
#include <string>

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
// Mean absolute difference per channel of two images of the same size.
double meanDifference(const QImage& a, const QImage& b);
int luminance(QRgb pixel);
// True when `image` matches `upright` clearly better than any of its mirror
// images or its half turn (separately encoded copies of one scene differ a
// little everywhere, so a plain threshold would not tell orientations apart).
bool showsUpright(const QImage& image, const QImage& upright);

} // namespace testimages
