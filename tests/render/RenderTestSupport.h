#pragma once

#include "model/ImageDetailInfo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QImage>
#include <QString>

#include <memory>

namespace render_test {

// Runs the event loop until the future has finished (continuations on the UI
// thread need it), at most 30 s.
template <typename T> bool waitFor(const QFuture<T>& future) {
    QDeadlineTimer deadline(30000);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    return future.isFinished();
}

inline QString testPhoto(const QString& name) {
    return QStringLiteral(QUORVEL_TEST_DATA "/photos/") + name;
}

// A photo record of an upright w x h photo in a template, with frame texts.
inline ImageDetailInfoPtr makePhoto(const QString& file, int width, int height,
                                    const QString& templateKey = QStringLiteral("templateBottomNormal")) {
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

// The ink (pixels darker than `threshold`, or of alpha above it when
// `byAlpha`) within an image, as a bounding rectangle.
inline QRect inkBounds(const QImage& image, int threshold = 128, bool byAlpha = false) {
    QRect bounds;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            const bool ink = byAlpha ? qAlpha(p) > threshold : qGray(p) < threshold;
            if (ink)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace render_test
