#include "core/imagebridge/ImageUtils.h"

#include "core/logos/LogoMarks.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThreadPool>
#include <QtConcurrent>

Q_LOGGING_CATEGORY(lcImageUtils, "ImageUtils")

QString ImageUtils::convertBytesToXB(qint64 bytes, TrafficLight unit) {
    double value = static_cast<double>(bytes) / 1024.0;
    if (unit == TrafficLight::mb)
        value /= 1024.0;
    return QString::number(value, 'f', 2);
}

FileRead ImageUtils::readLogoFile(const QString& path) {
    return RegularFile::read(path, RegularFile::kLogoLimit);
}

std::optional<QByteArray> ImageUtils::getLogoBytesData(const CammeraLogo& logo) {
    if (!logo.isCustom)
        return logo.imageData;
    if (logo.assetPath.isEmpty() || !QFileInfo(logo.assetPath).exists())
        return std::nullopt;
    FileRead read = readLogoFile(logo.assetPath);
    if (!read.ok()) {
        qCWarning(lcImageUtils).noquote() << QStringLiteral("Custom logo file could not be read: %1: %2")
                                                 .arg(logo.assetPath, read.error.text());
        return QByteArray();
    }
    return std::move(read.bytes);
}

namespace {

// The height a built-in mark is drawn at for a preview: a few times the logo
// box of the border settings, so it stays sharp on a high-density screen.
constexpr double kLogoPreviewHeight = 240;

QImage decodePicture(const QByteArray& bytes, const QString& path) {
    QImage image = QImage::fromData(bytes);
    if (image.isNull())
        qCCritical(lcImageUtils).noquote() << QStringLiteral("Logo file read faild!!! Filepath: ") + path;
    return image;
}

} // namespace

QFuture<QImage> ImageUtils::loadLogoPicture(const CammeraLogo& logo) {
    return QtConcurrent::run(QThreadPool::globalInstance(), [logo]() -> QImage {
        if (!logo.isCustom) {
            // A built-in mark may be an SVG: drawn large enough for a
            // preview box, cut to its ink like in the frame.
            return LogoMarks::markOf(logo, logo.imageData).render(kLogoPreviewHeight);
        }
        const std::optional<QByteArray> bytes = getLogoBytesData(logo);
        if (!bytes)
            return {};
        return decodePicture(*bytes, logo.assetPath);
    });
}

QFuture<LoadedPicture> ImageUtils::loadPictureFile(const QString& path) {
    return QtConcurrent::run(QThreadPool::globalInstance(), [path]() -> LoadedPicture {
        FileRead read = readLogoFile(path);
        if (!read.ok()) {
            qCCritical(lcImageUtils).noquote()
                << QStringLiteral("Logo file read faild!!! Filepath: %1: %2").arg(path, read.error.text());
            return {};
        }
        QImage image = decodePicture(read.bytes, path);
        return {std::move(read.bytes), std::move(image)};
    });
}
