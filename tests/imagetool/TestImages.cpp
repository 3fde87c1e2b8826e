/*
 * Test helpers that build, change and inspect encoded images in memory. Qt encodes and decodes the
 * pixels, and exiv2 reads and writes the metadata. jpegDeclaring starts from solidJpeg's output
 * and patches its frame header. withTags reads an image's metadata, adds the given tags and
 * returns the rewritten bytes, which exifOf can then read back. showsUpright uses meanDifference
 * to tell the stored orientation from its mirrored versions.
 */
#include "TestImages.h"

#include "support/TestPhotos.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <exiv2/exiv2.hpp>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace testimages {

// Throws with the photo's name when the file cannot be opened, so a test fails loudly instead of
// working on empty bytes.
QByteArray readPhoto(const QString& name) {
    QFile file(testPhoto(name));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("missing test photo " + name.toStdString());
    }
    return file.readAll();
}

// Qt writes into `bytes` through the QBuffer, so the returned array holds the whole encoded file;
// a failed write throws instead of returning a partial array.
QByteArray encode(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        throw std::runtime_error("cannot encode a test image");
    }
    return bytes;
}

QImage decode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Auto-transform is off, so the pixels come back as stored, ignoring any EXIF orientation;
    // this lets tests check orientation handling themselves.
    reader.setAutoTransform(false);
    return reader.read();
}

QByteArray solidJpeg(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return encode(image, "jpeg");
}

// Builds a real 16 x 16 JPEG and rewrites only the size fields of its first FF C0 header,
// big-endian at offsets 5 to 8; for example, a height of 300 becomes the bytes 0x01 and 0x2C. Only
// the low 16 bits of each value fit.
QByteArray jpegDeclaring(int width, int height) {
    QByteArray bytes = solidJpeg(16, 16, Qt::gray);
    // Baseline frame header: FF C0, length (2), precision (1), height (2), width (2).
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0) {
        throw std::runtime_error("no frame header in the test JPEG");
    }
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height & 0xFF);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width & 0xFF);
    return bytes;
}

std::map<std::string, std::string> exifOf(const QByteArray& bytes) {
    std::map<std::string, std::string> tags;
    std::unique_ptr<Exiv2::Image> image(
        Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.constData()), bytes.size())
            .release());
    image->readMetadata();
    for (const Exiv2::Exifdatum& datum : image->exifData()) {
        // Only the Image, Photo and GPSInfo groups are kept, so maker-note tags never appear;
        // emplace keeps the first value if a tag name repeats.
        if (datum.groupName() == "Image" || datum.groupName() == "Photo" || datum.groupName() == "GPSInfo") {
            tags.emplace(datum.tagName(), datum.toString());
        }
    }
    return tags;
}

QByteArray withTags(const QByteArray& bytes, const std::vector<Tag>& tags) {
    std::unique_ptr<Exiv2::Image> image(
        Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.constData()), bytes.size())
            .release());
    image->readMetadata();
    for (const Tag& tag : tags) {
        // XMP keys are set as text, and their `type` is not used.
        if (tag.key.rfind("Xmp.", 0) == 0) {
            image->xmpData()[tag.key] = tag.value;
            continue;
        }
        std::unique_ptr<Exiv2::Value> value(
            Exiv2::Value::create(Exiv2::TypeInfo::typeId(tag.type)).release());
        // A value text that does not parse as the named type throws, naming the key.
        if (value->read(tag.value) != 0) {
            throw std::runtime_error("cannot write " + tag.key);
        }
        image->exifData().add(Exiv2::ExifKey(tag.key), value.get());
    }
    // writeMetadata rewrites the image in exiv2's memory io; the code seeks back to the start and
    // reads it all to return the new bytes.
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    io.seek(0, Exiv2::BasicIo::beg);
    const Exiv2::DataBuf written = io.read(static_cast<long>(io.size()));
    return QByteArray(reinterpret_cast<const char*>(written.pData_), written.size_);
}

double meanDifference(const QImage& a, const QImage& b) {
    return quorvel::test::meanDifference(a, b);
}

int luminance(QRgb pixel) {
    return qGray(pixel);
}

} // namespace testimages

namespace testimages {

// Compares the direct difference with the differences against a horizontal mirror, a vertical
// mirror and both together (a half turn). If any of these is below twice the direct one (for
// example 18 against a direct 10), the result is false. Otherwise the direct mean must also be
// below 25.
bool showsUpright(const QImage& image, const QImage& upright) {
    const double same = meanDifference(image, upright);
    for (const auto& [horizontal, vertical] : {std::pair{true, false}, {false, true}, {true, true}}) {
        if (meanDifference(image, upright.mirrored(horizontal, vertical)) < 2 * same) {
            return false;
        }
    }
    return same < 25;
}

} // namespace testimages
