#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

// JPEGs coded exactly as a test asks (sampling, progression, quality), and
// read back by libjpeg itself, so that the library's coded output can be
// checked block for block.
namespace testjpegs {

struct Coding {
    int lumaHorizontal = 2; // 2 x 2: 4:2:0; 2 x 1: 4:2:2; 1 x 1: 4:4:4
    int lumaVertical = 2;
    bool progressive = false;
    int quality = 90;
    int components = 3; // 1: grey, 4: CMYK
    QByteArray icc;     // an ICC profile to carry, or none
    int noise = 40;     // +- noise on every sample
    int flatRgb = -1;   // 0xRRGGBB: one colour (with the noise) instead of the gradients
};

// A noisy, colourful picture (the same for the same seed) coded as asked.
QByteArray codedJpeg(int width, int height, const Coding& coding, unsigned seed = 1);

// What libjpeg reads from the headers.
struct Header {
    int width = 0;
    int height = 0;
    int components = 0;
    int lumaHorizontal = 0;
    int lumaVertical = 0;
    bool progressive = false;
    std::vector<uint16_t> lumaTable; // natural order
};
Header headerOf(const QByteArray& jpeg);

// Decoded by libjpeg with plain (replicating) chroma upsampling and the
// accurate integer IDCT: every pixel then depends on its own blocks only, so
// blocks copied unchanged decode to the very same pixels. RGB (or grey)
// bytes, row after row.
struct Decoded {
    int width = 0;
    int height = 0;
    int components = 0;
    std::vector<uint8_t> pixels;
    const uint8_t* at(int x, int y) const {
        return pixels.data() + (static_cast<size_t>(y) * width + x) * components;
    }
};
Decoded plainDecode(const QByteArray& jpeg);

// The part of `image` at (x, y) of `width` x `height`.
Decoded cropped(const Decoded& image, int x, int y, int width, int height);
// `image` turned 90 degrees clockwise.
Decoded turnedClockwise(const Decoded& image);
// The largest difference of one channel between two images of one size.
int largestDifference(const Decoded& a, const Decoded& b);
// The mean difference of one channel (256 for images of different sizes).
double meanDifference(const Decoded& a, const Decoded& b);

// The ICC profile of a JPEG (empty when none).
QByteArray iccOf(const QByteArray& jpeg);
// A Display P3 profile (P3 primaries, D65 white, sRGB's curve) made by lcms.
QByteArray displayP3Profile();
// The colour `rgb` of a picture in the space of `icc`, as sRGB.
void toSrgb(const QByteArray& icc, const uint8_t rgb[3], uint8_t out[3]);

} // namespace testjpegs
