#include "core/imagebridge/ImageUtils.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QtEndian>

#include <array>
#include <cstring>

Q_DECLARE_LOGGING_CATEGORY(lcImageUtils)

namespace {

quint32 crc32(const char* type, const QByteArray& data) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    const auto feed = [&](const char* bytes, qsizetype size) {
        for (qsizetype i = 0; i < size; ++i)
            c = table[(c ^ quint8(bytes[i])) & 0xFF] ^ (c >> 8);
    };
    feed(type, 4);
    feed(data.constData(), data.size());
    return c ^ 0xFFFFFFFFu;
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    char word[4];
    qToBigEndian<quint32>(quint32(data.size()), word);
    png.append(word, 4);
    png.append(type, 4);
    png.append(data);
    qToBigEndian<quint32>(crc32(type, data), word);
    png.append(word, 4);
}

} // namespace

QByteArray ImageUtils::encodePng(const QImage& image) {
    if (image.isNull())
        return {};
    // PNG keeps straight (not premultiplied) alpha, bytes in R, G, B, A order.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const qsizetype rowBytes = qsizetype(rgba.width()) * 4;

    // Every row with filter type 0 (none): filtering only pays on photos, and
    // choosing filters per row is what makes the usual writers slow on a large
    // overlay that is almost all transparent.
    QByteArray raw(qsizetype(rgba.height()) * (rowBytes + 1), Qt::Uninitialized);
    char* out = raw.data();
    for (int y = 0; y < rgba.height(); ++y) {
        *out++ = 0;
        std::memcpy(out, rgba.constScanLine(y), size_t(rowBytes));
        out += rowBytes;
    }
    // qCompress gives a zlib stream (what IDAT holds) after a 4-byte length.
    const QByteArray zlib = qCompress(raw, 1).mid(4);

    QByteArray png;
    png.reserve(zlib.size() + 64);
    png.append("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(rgba.width()), header.data());
    qToBigEndian<quint32>(quint32(rgba.height()), header.data() + 4);
    header[8] = 8;  // bits per channel
    header[9] = 6;  // colour type: RGBA
    header[10] = 0; // deflate
    header[11] = 0; // adaptive filtering method (rows say "none")
    header[12] = 0; // not interlaced
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", zlib);
    appendChunk(png, "IEND", QByteArray());
    return png;
}

QByteArray ImageUtils::createEmptyPng(int height, int width) {
    QElapsedTimer timer;
    timer.start();
    QImage image(std::max(0, width), std::max(0, height), QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull()) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(0, 0, width, height), Qt::transparent);
        painter.end();
    }
    const QByteArray bytes = encodePng(image);
    qCDebug(lcImageUtils).noquote() << QStringLiteral("Draw empty PNG file take：%1 ms").arg(timer.elapsed());
    return bytes;
}
