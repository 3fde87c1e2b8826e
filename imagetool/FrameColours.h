#pragma once

#include "VipsHandle.h"

#include <string>

namespace imagetool {

// The frame's colours (texts, logo, shade) are chosen as sRGB. On a photo
// whose ICC profile is another RGB space (Display P3, Adobe RGB) the same
// numbers would show other colours, so they are converted into the photo's
// space before they are laid over it.

// True when `icc` is an RGB profile that shows sRGB's numbers as sRGB does
// (sRGB itself, or a copy of it under another name), or no RGB profile at
// all: then nothing needs converting.
bool showsSrgbAsIs(const std::string& icc);

// The ink (8-bit sRGB, three bands with or without alpha) with its colours
// converted into the RGB space of `icc` (relative colorimetric, alpha kept);
// the ink itself when no conversion is needed.
VipsHandle inkInProfile(VipsHandle ink, const std::string& icc);

// The ICC profile an image carries (empty when none).
std::string profileOf(VipsImage* image);

} // namespace imagetool
