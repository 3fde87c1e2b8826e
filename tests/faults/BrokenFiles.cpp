/*
 * Builds broken image files for fault tests, byte by byte, in memory. encode serialises a QImage
 * without touching disk, and healthyJpeg is the base the other makers alter. They cut it short,
 * patch its frame header, or insert EXIF and private segments after the start-of-image marker
 * through segment and withSegmentsAfterStart. TIFF fields are little-endian, while JPEG segment
 * lengths are big-endian. readFile and writeFile move the finished bytes to and from disk.
 */
#include "BrokenFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

namespace brokenfiles {

namespace {

QByteArray encode(const QImage& image, const char* format, int quality = 90) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// For example, 300 becomes 0x01 0x2C.
void appendBigEndian16(QByteArray& out, int value) {
    out.append(static_cast<char>((value >> 8) & 0xFF));
    out.append(static_cast<char>(value & 0xFF));
}

// Little-endian ("II") TIFF fields.
void append16(QByteArray& out, quint32 value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

// Low half first, each half low byte first, so 0x12345678 becomes 78 56 34 12.
void append32(QByteArray& out, quint32 value) {
    append16(out, value & 0xFFFF);
    append16(out, value >> 16);
}

// One 12-byte TIFF directory entry, laid out as tag, type, count, then the value or its offset.
void appendEntry(QByteArray& out, quint32 tag, quint32 type, quint32 count, quint32 value) {
    append16(out, tag);
    append16(out, type);
    append32(out, count);
    append32(out, value);
}

// A segment (marker, length, payload) inserted right after the start of image.
QByteArray withSegmentsAfterStart(const QByteArray& jpeg, const QByteArray& segments) {
    // jpeg.left(2) is the FF D8 start-of-image marker, and the new segments go between it and
    // everything after it.
    return jpeg.left(2) + segments + jpeg.mid(2);
}

QByteArray segment(int marker, const QByteArray& payload) {
    QByteArray out;
    out.append(static_cast<char>(0xFF));
    out.append(static_cast<char>(marker));
    // The length counts its own two bytes and the payload but not the marker, so a 10-byte payload
    // gives 12.
    appendBigEndian16(out, static_cast<int>(payload.size()) + 2);
    return out + payload;
}

} // namespace

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened yields an empty array, the same as an empty file.
        return {};
    }
    return file.readAll();
}

QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
    // The path is returned even when the file could not be opened.
    return path;
}

QByteArray healthyJpeg(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, QColor(200, 60, 30));
    painter.end();
    return encode(image, "JPEG");
}

QByteArray noisyJpeg(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // The fixed seed 11 gives the same pixels on every run.
    QRandomGenerator generator(11);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Forcing alpha to 0xFF keeps every pixel opaque, and random colours barely compress.
            line[x] = generator.generate() | 0xFF000000u;
        }
    }
    return encode(image, "JPEG", 95);
}

QByteArray randomBytes(int size, quint32 seed) {
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(seed);
    for (char& c : bytes) {
        // bounded(256) yields 0 to 255, so every byte value can occur.
        c = static_cast<char>(generator.bounded(256));
    }
    return bytes;
}

QByteArray pngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(30, 160, 60, 200));
    return encode(image, "PNG");
}

QByteArray truncated(const QByteArray& jpeg, int percent) {
    // Rounds down, so 1000 bytes at 10 percent keeps the first 100.
    return jpeg.left(jpeg.size() * percent / 100);
}

QByteArray declaringSize(int width, int height) {
    QByteArray jpeg = healthyJpeg(16, 16);
    // Start of frame (baseline or progressive): FF C0/C2, length, precision,
    // height, width.
    for (qsizetype i = 0; i + 8 < jpeg.size(); ++i) {
        // The bound i + 8 < size keeps bytes i+1 to i+8 in range. Only the first matching frame
        // header is patched. Each value is cut to 16 bits, so 60000 is written as EA 60.
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            jpeg[i + 5] = static_cast<char>((height >> 8) & 0xFF);
            jpeg[i + 6] = static_cast<char>(height & 0xFF);
            jpeg[i + 7] = static_cast<char>((width >> 8) & 0xFF);
            jpeg[i + 8] = static_cast<char>(width & 0xFF);
            break;
        }
    }
    return jpeg;
}

QByteArray exifPointingPastTheEnd() {
    // The TIFF header is the byte order, the magic 42 (the '*' byte) and a zero byte.
    QByteArray tiff("II*\0", 4);
    append32(tiff, 8); // first directory
    // Offsets count from the TIFF header, and the whole block is 86 bytes (8 + 2 + 6 * 12 + 4), so
    // far lies well beyond it.
    const quint32 far = 0x7FFFFF00u;
    append16(tiff, 6);                             // entries
    appendEntry(tiff, 0x010F, 2, 0x00FFFFFF, far); // Make: a text far beyond the block
    appendEntry(tiff, 0x0110, 2, 64, 0x00010000);  // Model: just beyond the block
    appendEntry(tiff, 0x0112, 3, 1, 6);            // Orientation: turn it
    appendEntry(tiff, 0x829A, 5, 0x40000000, far); // ExposureTime: a billion rationals
    appendEntry(tiff, 0x8769, 4, 1, far);          // EXIF directory nowhere
    appendEntry(tiff, 0x8825, 4, 1, 0xFFFFFFF0u);  // GPS directory at the end of 4 GB
    append32(tiff, 0xFFFFFF00u);                   // next directory, also nowhere
    // The block follows the six-byte Exif identifier in an APP1 (0xE1) segment.
    return withSegmentsAfterStart(healthyJpeg(64, 48), segment(0xE1, QByteArray("Exif\0\0", 6) + tiff));
}

QByteArray exifSegmentLongerThanTheFile() {
    const QByteArray jpeg = healthyJpeg(64, 48);
    QByteArray out = jpeg.left(2);
    out.append(static_cast<char>(0xFF));
    out.append(static_cast<char>(0xE1));
    // The length declares 0xFFF0 bytes, but only 14 payload bytes and 200 picture bytes follow.
    appendBigEndian16(out, 0xFFF0);
    out += QByteArray("Exif\0\0II*\0\x08\0\0\0", 14);
    return out + jpeg.mid(2, 200);
}

QByteArray hugeAppSegments() {
    // One maximal EXIF block whose description fills it, then 60 maximal
    // private segments: almost 4 MB of metadata in front of a tiny picture.
    const int payload = 65533;
    QByteArray tiff("II*\0", 4);
    append32(tiff, 8);
    append16(tiff, 1);
    // This leaves room after the Exif id (6), TIFF header (8), entry count (2), one entry (12) and
    // next offset (4): 65533 - 32 = 65501.
    const quint32 textLength = payload - 6 - 8 - 2 - 12 - 4;
    // The text starts right after the directory, at 26 bytes into the TIFF block.
    appendEntry(tiff, 0x010E, 2, textLength, 8 + 2 + 12 + 4); // ImageDescription
    append32(tiff, 0);
    // textLength - 1 letters plus a closing zero byte fill the declared ASCII count exactly.
    tiff += QByteArray(static_cast<int>(textLength) - 1, 'D') + QByteArray(1, '\0');
    QByteArray segments = segment(0xE1, QByteArray("Exif\0\0", 6) + tiff);
    // One seeded block is reused for all 60 APP11 segments.
    const QByteArray privateData = randomBytes(payload, 5);
    for (int i = 0; i < 60; ++i) {
        segments += segment(0xEB, privateData);
    }
    return withSegmentsAfterStart(healthyJpeg(64, 48), segments);
}

} // namespace brokenfiles
