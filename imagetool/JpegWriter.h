#pragma once

#include "ImageOps.h"

#include <vips/vips.h>

#include <string>

namespace imagetool {

struct JpegFacts;

// How an image is coded as JPEG.
struct JpegLook {
    int quality = 92; // IJG quality of the standard tables, 1-100
    // Sampling of the luma component (chroma is 1 x 1): 2 x 2 is 4:2:0,
    // 2 x 1 4:2:2, 1 x 1 4:4:4. 0 x 0: libvips' own choice, 4:2:0 below
    // quality 90 and 4:4:4 from there on.
    int lumaHorizontal = 0;
    int lumaVertical = 0;
    bool progressive = false;

    // The look of a photo re-encoded as its camera coded it: the photo's
    // sampling (turned with it when `sideways`, EXIF orientations 5-8) and
    // progression; the quality is left to the caller.
    static JpegLook of(const JpegFacts& facts, bool sideways);
    // "4:2:0" and the like, of what writeJpeg writes for this look.
    std::string subsampling() const;
};

// The image (8-bit, one band of grey or three of sRGB or of the colour
// space its ICC profile names) written as JPEG, streamed from its pipeline.
// Its metadata goes along: EXIF (orientation 1 and the written size set in
// place, everything else byte for byte), XMP, IPTC and the ICC profile.
EncodedImage writeJpeg(VipsImage* image, const JpegLook& look);

} // namespace imagetool
