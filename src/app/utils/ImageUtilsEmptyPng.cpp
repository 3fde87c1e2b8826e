#include "utils/ImageUtils.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QPainter>

Q_DECLARE_LOGGING_CATEGORY(lcImageUtils)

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
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // All pixels are equal: the lightest compression is already tiny.
    writer.setCompression(1);
    writer.write(image);
    qCDebug(lcImageUtils).noquote() << QStringLiteral("Draw empty PNG file take：%1 ms").arg(timer.elapsed());
    return bytes;
}
