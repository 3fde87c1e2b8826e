/*
 * Formats byte counts as kilobyte or megabyte text and reads the encoded image bytes of a catalog
 * logo.
 */
#include "ImageUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcImageUtils, "ImageUtils")

QString ImageUtils::convertBytesToXB(qint64 bytes, TrafficLight unit) {
    double value = static_cast<double>(bytes) / 1024.0;
    // Megabytes divide twice: 3145728 bytes give 3072 kilobytes, then 3 megabytes, shown as
    // "3.00".
    if (unit == TrafficLight::mb)
        value /= 1024.0;
    return QString::number(value, 'f', 2);
}

std::optional<QByteArray> ImageUtils::getLogoBytesData(const CammeraLogo& logo) {
    if (!logo.isCustom)
        return logo.imageData;
    // An empty path or one that is not a file yields no bytes and logs nothing; only a failed open
    // is logged.
    if (logo.assetPath.isEmpty() || !QFileInfo(logo.assetPath).isFile())
        return std::nullopt;
    QFile file(logo.assetPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcImageUtils).noquote() << "Custom logo file could not be read:" << logo.assetPath;
        return std::nullopt;
    }
    return file.readAll();
}
