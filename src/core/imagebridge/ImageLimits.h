#pragma once

#include "core/i18n/Reason.h"

#include <QString>
#include <QtGlobal>

// The sizes the image library refuses (imagetool/image_tool.h:
// IMAGE_TOOL_MAX_PIXELS, IMAGE_TOOL_MAX_SIDE; the library is opened at run
// time, so the values are mirrored here). Everything the program sizes from
// a photo's header (canvas, overlay, logo) is checked against them before a
// single pixel is allocated: a 172-byte file may declare 65000 x 65000.
class ImageLimits {
public:
    static constexpr qint64 kMaxPixels = 200000000LL;
    static constexpr qint64 kMaxSide = 65500;
    // IMAGE_TOOL_MAX_HEIF_PIXELS: a HEIF picture is decoded whole.
    static constexpr qint64 kMaxHeifPixels = 100000000LL;
    // What decoding a HEIF picture holds at its peak, per pixel: libheif's
    // planes, its RGB copy and libvips' (measured: 1.06 GB for 13000 x 13000).
    static constexpr qint64 kHeifBytesPerPixel = 7;

    // A picture the library would decode or produce.
    static bool fits(qint64 width, qint64 height) {
        return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
               width * height <= kMaxPixels;
    }

    // The shorter side a photo needs to carry a frame: below it the bar,
    // the texts and the logo would be a few pixels of noise.
    static constexpr qint64 kMinFramedSide = 64;

    // The reasons given for a photo, and for its frame, that exceed them.
    static Reason photoTooLarge(qint64 width, qint64 height) {
        return Reason(Reason::Key::photoTooLarge, {QString::number(width), QString::number(height)});
    }
    static Reason photoTooLarge() { return Reason(Reason::Key::photoTooLargeUnsized); }
    static Reason photoTooSmall() { return Reason(Reason::Key::photoTooSmall); }
    static Reason frameTooLarge(qint64 width, qint64 height) {
        return Reason(Reason::Key::frameTooLarge, {QString::number(width), QString::number(height)});
    }
};
