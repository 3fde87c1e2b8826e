#pragma once

#include "model/CammeraLogo.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// The unit of convertBytesToXB.
enum class TrafficLight { kb, mb };

class ImageUtils {
public:
    // The byte count in kilobytes or megabytes with exactly two decimals.
    static QString convertBytesToXB(qint64 bytes, TrafficLight unit);

    // The encoded image of a catalog logo: the compiled-in bytes of a built-in
    // logo, the file at assetPath of a custom one (absent when it is missing or
    // cannot be read).
    static std::optional<QByteArray> getLogoBytesData(const CammeraLogo& logo);

    // PNG bytes (8-bit RGBA) of an image, written for speed: no row filters,
    // the lightest deflate level. An overlay is mostly transparent, so this
    // costs little size and a fraction of the usual writers' time. Empty for
    // a null image. (This and the next in ImageUtilsPng.cpp.)
    static QByteArray encodePng(const QImage& image);

    // A fully transparent PNG of the given size.
    static QByteArray createEmptyPng(int height, int width);
};
