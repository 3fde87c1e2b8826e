#pragma once

#include <cstddef>
#include <string>

namespace imagetool {

// An EXIF block (a TIFF structure, with or without the "Exif\0\0" of a JPEG's
// APP1) touched in place, so that maker notes and every other tag stay byte
// for byte as the camera wrote them.

// The orientation tag of IFD0 (1-8); 1 when there is none or it is damaged.
int exifOrientation(const std::string& block);

// The block for a written image of width x height that is stored upright:
// orientation 1 and the Exif pixel dimensions set, where the block has them.
// A block that cannot be read comes back unchanged.
std::string exifForWrittenImage(std::string block, int width, int height);

} // namespace imagetool
