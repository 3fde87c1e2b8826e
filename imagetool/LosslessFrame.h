#pragma once

#include "ImageOps.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace imagetool {

// A JPEG photo placed unscaled on a light frame, written without decoding
// it: the photo's coded blocks are copied onto the canvas as they are (turned
// in the coded domain when its EXIF orientation asks for it) and only the
// frame around it is encoded, with the photo's sampling and quantisation
// tables so that its blocks fit beside the photo's.
struct LosslessPlacement {
    int canvasWidth = 0;
    int canvasHeight = 0;
    int photoX = 0; // where the upright photo's top-left corner goes
    int photoY = 0;
    // What the frame carries over its white: 8-bit RGBA (straight alpha) in
    // the photo's colour space, rows of inkWidth * 4 bytes, at (inkX, inkY);
    // none when inkPixels is null.
    const uint8_t* inkPixels = nullptr;
    int inkWidth = 0;
    int inkHeight = 0;
    int inkX = 0;
    int inkY = 0;
};

// The framed JPEG, or none with the reason in `whyNot` when the photo's coded
// data cannot be kept: not a colour or grey JPEG, a place off its block grid,
// a size whose edge blocks would be cut, a turn its size does not allow,
// ink over the photo, or damaged data. The EXIF goes along with orientation 1
// and the canvas' size; XMP, IPTC and the ICC profile byte for byte. Throws
// Failure only for what would fail any export (libjpeg running out of memory).
std::optional<EncodedImage> losslessFrame(const uint8_t* photo, size_t photoLength,
                                          const LosslessPlacement& placement, std::string& whyNot);

} // namespace imagetool
