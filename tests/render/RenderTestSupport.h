#pragma once

#include "support/TestPhotos.h"
#include "support/Wait.h"

#include <QImage>

namespace render_test {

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
