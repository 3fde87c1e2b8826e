#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace imagetool {

// What a JPEG's headers say about how its pixels were coded: enough to
// re-encode it the way the camera did, and to know whether its coded blocks
// can be placed on a larger canvas as they are.
struct JpegFacts {
    int width = 0; // as stored (before any EXIF turn)
    int height = 0;
    int components = 0;
    // libjpeg's J_COLOR_SPACE of the coded data (YCbCr, RGB, grey, CMYK, YCCK).
    int colourSpace = 0;
    // Sampling factors of each component (at most four).
    int horizontal[4] = {};
    int vertical[4] = {};
    bool progressive = false;
    bool arithmetic = false;
    // The quality estimated from the quantisation tables (1-100).
    int quality = 0;

    // The block grid (iMCU) in stored pixels: 8 or 16 for the usual
    // subsamplings; offsets of a lossless placement are multiples of it.
    int blockWidth() const;
    int blockHeight() const;
    // "4:2:0", "4:2:2", "4:4:0", "4:4:4", "4:1:1", "grey" or "other".
    std::string subsampling() const;
    // The same for the photo turned upright by an EXIF orientation: 4:2:2
    // stored sideways is 4:4:0 upright.
    std::string uprightSubsampling(int orientation) const;
    // The luma sampling factors when the chroma components are 1 x 1
    // (4:2:0 is 2 x 2); none for grey, CMYK or other layouts.
    bool hasPlainChroma() const;
    // YCbCr or RGB in three components, or grey: what a frame can be coded in.
    bool isColourOrGrey() const;
};

// The facts of a JPEG, from its headers only (nothing is decoded); none when
// the bytes are not a JPEG libjpeg can read.
std::optional<JpegFacts> readJpegFacts(const uint8_t* data, size_t size);

// The "jpeg" member of compressImage's information: the facts in upright
// terms (the block grid turned with the photo for EXIF orientations 5-8).
std::string jpegFactsJson(const JpegFacts& facts, int orientation);

} // namespace imagetool
