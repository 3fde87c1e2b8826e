#pragma once

#include "model/CammeraLogo.h"

#include <QByteArray>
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

    // A fully transparent PNG of the given size (defined beside the image
    // composition, in ImageUtilsEmptyPng.cpp).
    static QByteArray createEmptyPng(int height, int width);
};
