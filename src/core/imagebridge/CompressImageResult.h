#pragma once

#include <QByteArray>
#include <QVariantMap>

// What the image library's compressImage gives back: the re-encoded image
// (empty when the library produced nothing) and the information about the
// source image ("width", "height", "format", "exif"), decoded from its JSON.
struct CompressImageResult {
    QByteArray imageBytes;
    QVariantMap srcImageInfoMap;
};
