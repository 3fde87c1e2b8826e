/*
 * Picks frame colours from a photo and keeps backgrounds readable, using sRGB relative luminance
 * and the WCAG contrast ratio between two luminances. dominantColour sorts a downscaled picture's
 * pixels into coarse colour bins and averages the heaviest; readableBackground steps a colour
 * towards black or white, as isDark decides, until the contrast target is met. No state is kept
 * between calls.
 */
#include "core/layouts/FrameColours.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Undoes the sRGB curve for one channel in 0..1: 0.5 becomes about 0.214.
double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Runs from 1 for equal luminances to 21 for white on black: (1 + 0.05) / (0 + 0.05).
double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Enough for small text in any light, and what a frame's grey details need.
constexpr double kReadable = 7.0;

} // namespace

namespace FrameColours {

double luminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

bool isDark(const QColor& background) {
    // Where white text has more contrast than black.
    const double l = luminance(background);
    // White wins below a luminance of about 0.179, where (l + 0.05)² equals 0.0525; grey 128
    // (about 0.216) therefore counts as light.
    return contrast(l, 1.0) > contrast(l, 0.0);
}

QColor dominantColour(const QImage& picture) {
    if (picture.isNull())
        return QColor(0xFF, 0xFF, 0xFF);
    // A few thousand pixels tell the colour of a photo.
    const QImage small = picture.width() * picture.height() > 80 * 80
                             ? picture.scaled(80, 80, Qt::KeepAspectRatio, Qt::FastTransformation)
                             : picture;
    // A picture of more than 6400 pixels is first scaled to fit 80 x 80 with its aspect kept: 4000
    // x 3000 becomes 80 x 60.
    const QImage rgb = small.convertToFormat(QImage::Format_RGB32);
    struct Group {
        double weight = 0;
        double r = 0, g = 0, b = 0;
    };
    QHash<int, Group> groups;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb pixel = line[x];
            const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
            // The top three bits of each channel give 512 bins: r 200, g 100, b 50 land in bin
            // 6<<6 | 3<<3 | 1 = 409.
            const int key = (r >> 5) << 6 | (g >> 5) << 3 | (b >> 5);
            const int spread = std::max({r, g, b}) - std::min({r, g, b});
            // A grey pixel weighs 1 and a pure red one 2; the channel sums carry the same weight,
            // so the result below is a weighted mean.
            const double weight = 1.0 + spread / 255.0;
            Group& group = groups[key];
            group.weight += weight;
            group.r += r * weight;
            group.g += g * weight;
            group.b += b * weight;
        }
    }
    const Group* best = nullptr;
    for (const Group& group : std::as_const(groups)) {
        if (!best || group.weight > best->weight)
            best = &group;
    }
    if (!best || best->weight <= 0)
        return QColor(0xFF, 0xFF, 0xFF);
    return QColor(static_cast<int>(std::lround(best->r / best->weight)),
                  static_cast<int>(std::lround(best->g / best->weight)),
                  static_cast<int>(std::lround(best->b / best->weight)));
}

QColor readableBackground(const QColor& colour) {
    QColor current = colour.toRgb();
    const bool dark = isDark(current);
    // Towards black for a colour that is already darker than the middle,
    // towards white otherwise, keeping its hue.
    for (int step = 0; step < 64; ++step) {
        const double l = luminance(current);
        // Against white a colour needs luminance at most 0.1, since 1.05 / (l + 0.05) ≥ 7; against
        // black at least 0.3, since (l + 0.05) / 0.05 ≥ 7.
        if (contrast(l, dark ? 1.0 : 0.0) >= kReadable)
            break;
        // Each dark step divides the HSV value by 1.06, each light step adds 0.02 of HSL
        // lightness. 64 steps cover the whole lightness range, and 1.06^64 is about 42.
        current = dark ? current.darker(106)
                       : QColor::fromHslF(current.hslHueF(), current.hslSaturationF(),
                                          std::min(1.0, current.lightnessF() + 0.02));
    }
    return QColor(current.rgb());
}

} // namespace FrameColours
