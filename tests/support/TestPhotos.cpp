/*
 * Builds the inputs the photo tests share: paths into the test data folder, small generated JPEG
 * files, in-memory photo records with frame texts filled in, and a per-pixel comparison for
 * checking rendered output. Records from makePhoto go into a PhotoService's photo set through
 * putPhotos, and no file is read on the way.
 */
#include "support/TestPhotos.h"

#include "core/photos/PhotoService.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace quorvel::test {

double meanDifference(const QImage& a, const QImage& b) {
    // A size mismatch or a null image returns the worst possible score, so a comparison against a
    // failed render can never pass a threshold.
    if (a.size() != b.size() || a.isNull())
        return 255.0;
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            total +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    // Divides by three channels per pixel. For example, two 2x1 images that differ by 30 in red on
    // one pixel give 30 / 6 = 5.
    return total / (3.0 * a.width() * a.height());
}

QString testPhoto(const QString& name) {
    return QDir(QStringLiteral(QUORVEL_TEST_DATA "/photos")).filePath(name);
}

QString writeJpeg(const QString& folder, const QString& name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QPainter painter(&image);
    // The second colour in the top-left quarter gives the image structure, so a flip or crop
    // changes its pixels. For odd sizes the quarter rounds down.
    painter.fillRect(0, 0, width / 2, height / 2, QColor(200, 60, 30));
    painter.end();
    const QString path = QDir(folder).filePath(name);
    image.save(path, "JPEG", 90);
    return path;
}

ImageDetailInfoPtr makePhoto(const QString& file, int width, int height, const QString& templateKey) {
    PhotoBasicEntity entity;
    entity.fileName = file;
    entity.width = width;
    entity.height = height;
    auto photo = std::make_shared<ImageDetailInfo>(file, entity, ImageThumbnail{});
    photo->templateSettingInfo.setSelectTemplateValue(templateKey);
    BorderSettingInfo& border = photo->borderSettingInfo;
    border.cameraBrand = QStringLiteral("Canon");
    border.cameraModel = QStringLiteral("Canon EOS 40D");
    border.lensModel = QStringLiteral("EF 24-105mm f/4L IS USM");
    border.focalLength = QStringLiteral("50mm");
    border.fNumber = QStringLiteral("f/2.8");
    border.exposureTime = QStringLiteral("1/250s");
    border.isoSpeed = QStringLiteral("ISO 100");
    border.shootDateTime = QStringLiteral("2024-05-01 10:20:30");
    return photo;
}

void putPhotos(PhotoService& service, const QList<PhotoPtr>& photos, int current) {
    service.photoSet().add(photos);
    service.photoSet().setCurrent(current);
}

} // namespace quorvel::test
