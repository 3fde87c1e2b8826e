#include "JpegQuality.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace imagetool {

namespace {

// The example tables of the JPEG standard (Annex K), in natural order; libjpeg
// scales them for its quality setting.
constexpr uint16_t kStandardLuma[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55, //
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62, //
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92, //
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr uint16_t kStandardChroma[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, //
                                          24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99, //
                                          99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, //
                                          99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// How far a table is from the scaled standard one: the squared logarithm of
// each entry's ratio, so that fine and coarse entries weigh alike.
double distance(const uint16_t* table, const uint16_t* expected) {
    double sum = 0;
    for (int i = 0; i < 64; ++i) {
        const double ratio = std::log(std::max<double>(table[i], 1) / std::max<double>(expected[i], 1));
        sum += ratio * ratio;
    }
    return sum;
}

} // namespace

void scaledStandardTable(int quality, bool chroma, uint16_t out[64]) {
    quality = std::clamp(quality, 1, 100);
    // libjpeg's jpeg_quality_scaling, and its rounding with baseline limits.
    const long scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    const uint16_t* base = chroma ? kStandardChroma : kStandardLuma;
    for (int i = 0; i < 64; ++i) {
        const long value = (static_cast<long>(base[i]) * scale + 50) / 100;
        out[i] = static_cast<uint16_t>(std::clamp(value, 1L, 255L));
    }
}

int estimateQuality(const uint16_t* luma, const uint16_t* chroma) {
    int best = 92;
    double bestDistance = std::numeric_limits<double>::max();
    uint16_t expected[64];
    for (int quality = 1; quality <= 100; ++quality) {
        scaledStandardTable(quality, false, expected);
        double d = distance(luma, expected);
        if (chroma != nullptr) {
            scaledStandardTable(quality, true, expected);
            d += distance(chroma, expected);
        }
        // Ties go to the higher quality: never write coarser than the photo.
        if (d <= bestDistance) {
            bestDistance = d;
            best = quality;
        }
    }
    return best;
}

} // namespace imagetool
