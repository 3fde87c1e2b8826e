/*
 * Draws a fully transparent PNG of the given size and logs how long the drawing and encoding took.
 */
#include "utils/ImageUtils.h"

#include "service/WatermarkPainter.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>

Q_DECLARE_LOGGING_CATEGORY(lcImageUtils)

QByteArray ImageUtils::createEmptyPng(int height, int width) {
    QElapsedTimer timer;
    timer.start();
    // Negative sizes are clamped to 0; a zero side gives a null image, so the fill and the
    // painting below are skipped for it.
    QImage image(std::max(0, width), std::max(0, height), QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull()) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(0, 0, width, height), Qt::transparent);
        painter.end();
    }
    const QByteArray bytes = WatermarkPainter::encodePng(image);
    qCDebug(lcImageUtils).noquote() << QStringLiteral("Draw empty PNG file take：%1 ms").arg(timer.elapsed());
    return bytes;
}
