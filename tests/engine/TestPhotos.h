/*
 * Test helpers. testPhoto resolves a name inside the photos folder of QUORVEL_TEST_DATA, and
 * writeJpeg paints a two-colour image and saves it as a quality-90 JPEG, returning the path.
 */
#pragma once

#include "service/PhotoService.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <functional>

inline QString testPhoto(const QString& name) {
    return QDir(QStringLiteral(QUORVEL_TEST_DATA "/photos")).filePath(name);
}


// A small JPEG of the given size, in a folder of the test's own.
inline QString writeJpeg(const QString& folder, const QString& name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QPainter painter(&image);
    // The quarter is rounded down, so a 5x3 image gets a 2x1 block.
    painter.fillRect(0, 0, width / 2, height / 2, QColor(200, 60, 30));
    painter.end();
    const QString path = QDir(folder).filePath(name);
    image.save(path, "JPEG", 90);
    return path;
}
