#pragma once

#include <exiv2/exiv2.hpp>

#include <string>

namespace imagetool {

// The lens a photo was taken with, for a photo whose EXIF LensModel is missing
// or empty: exiv2's interpretation of the maker's own lens tags (Canon, Nikon,
// Sony/Minolta, Pentax, Olympus, Panasonic, Samsung), else the lens name an
// editor wrote into the XMP (Xmp.aux.Lens). Only a real name counts: a bare
// number, a raw value in parentheses, "n/a" or "Unknown" is passed over.
// Empty when nothing names the lens. Never throws.
std::string fallbackLensName(const Exiv2::ExifData& exif, const Exiv2::XmpData& xmp);

// Whether a pretty-printed lens value names a lens.
bool isLensName(const std::string& text);

} // namespace imagetool
