#pragma once

#include "core/files/RegularFile.h"
#include "core/logos/CammeraLogo.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QString>

#include <optional>

// A picture file read and decoded: its bytes and the decoded image (null
// when it could not be read or decoded).
struct LoadedPicture {
    QByteArray bytes;
    QImage image;
};

// The unit of convertBytesToXB.
enum class TrafficLight { kb, mb };

class ImageUtils {
public:
    // The byte count in kilobytes or megabytes with exactly two decimals.
    static QString convertBytesToXB(qint64 bytes, TrafficLight unit);

    // The encoded image of a catalog logo: the compiled-in bytes of a built-in
    // logo, the file at assetPath of a custom one. Absent when that file does
    // not exist; empty when it exists but cannot be read (a pipe, a device, a
    // file above the logo size limit: logged as a warning). Blocking: call it
    // off the UI thread.
    static std::optional<QByteArray> getLogoBytesData(const CammeraLogo& logo);

    // PNG bytes (8-bit RGBA) of an image, written for speed: no row filters,
    // the lightest deflate level. An overlay is mostly transparent, so this
    // costs little size and a fraction of the usual writers' time. Empty for
    // a null image. (This and the next in ImageUtilsPng.cpp.)
    static QByteArray encodePng(const QImage& image);

    // Every read of a logo picture file goes through here: a regular file of
    // at most RegularFile::kLogoLimit bytes.
    static FileRead readLogoFile(const QString& path);

    // The decoded picture of a catalog logo, or of a picture file, read and
    // decoded on a worker thread. A null image when there is none or it
    // cannot be read or decoded (logged).
    static QFuture<QImage> loadLogoPicture(const CammeraLogo& logo);
    static QFuture<LoadedPicture> loadPictureFile(const QString& path);

    // A fully transparent PNG of the given size (ImageUtilsPng.cpp).
    static QByteArray createEmptyPng(int height, int width);
};
