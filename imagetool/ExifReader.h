#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace imagetool {

// The EXIF tags of an encoded image (IFD0, Exif and GPS directories) as a JSON
// object from tag name to text, read with exiv2. Rationals stay as stored
// ("71/10"), several components are separated by single blanks, texts lose
// trailing NULs and blanks. Maker notes and long binary blobs are left out;
// only when "LensModel" is missing or empty it is filled with the lens name
// the maker notes or the XMP give (fallbackLensName).
// Never throws: a file exiv2 cannot read gives "{}" and the cause in *error.
std::string readExifJson(const uint8_t* data, size_t size, std::string* error = nullptr);

// Prepares exiv2 for use from several threads; call once before any read.
void startExiv2();
void stopExiv2();

} // namespace imagetool
