#pragma once

#include <cstdint>

namespace imagetool {

// The IJG quality (1-100) whose scaled standard tables come closest to a
// JPEG's quantisation tables (64 values each, in natural order): how a
// photo's own quality is read back. `chroma` may be null (a grey photo).
// Cameras scale their own tables, so the answer is the nearest quality, not
// necessarily the one a camera menu names.
int estimateQuality(const uint16_t* luma, const uint16_t* chroma);

// The table libjpeg writes for `quality` (1-100): the standard luminance
// (chroma false) or chrominance table scaled as jpeg_set_quality scales it.
void scaledStandardTable(int quality, bool chroma, uint16_t out[64]);

} // namespace imagetool
