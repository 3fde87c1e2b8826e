#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <exiv2/exiv2.hpp>

namespace imagetool {

// The EXIF tags of an encoded image (IFD0, Exif and GPS directories) as a JSON
// object from tag name to text, read with exiv2. Rationals stay as stored
// ("71/10"), several components are separated by single blanks, texts lose
// trailing NULs and blanks. Maker notes and long binary blobs are left out;
// only when "LensModel" is missing or empty it is filled with the lens name
// the maker notes or the XMP give (fallbackLensName).
// Never throws: a file exiv2 cannot read gives "{}" and the cause in *error.
std::string readExifJson(const uint8_t* data, size_t size, std::string* error = nullptr);

// The same object from the metadata blocks a decoder hands out on their own:
// `exif` is an EXIF block (a TIFF structure, optionally behind "Exif\0\0" or
// the 4-byte offset HEIF puts in front), `xmp` an XMP packet (may be empty).
// This is how HEIF, PNG and WebP files are read: exiv2 0.27 cannot open HEIF
// files, and the decoder knows where each format keeps its EXIF.
std::string readExifBlobJson(const uint8_t* exif, size_t exifSize, const std::string& xmp,
                             std::string* error = nullptr);

// An EXIF block ("Exif\0\0" and a little-endian TIFF structure) holding the
// EXIF, GPS and descriptive IFD0 tags of a file exiv2 reads, without the
// tags that describe the file's own pixel layout (strips, tiles, bit depth,
// embedded profiles). For formats whose decoder hands out no EXIF block
// (TIFF), so that an exported JPEG still carries the photo's EXIF. Empty when
// the file has no EXIF or exiv2 cannot read it. Never throws.
std::string exifBlockOfFile(const uint8_t* data, size_t size);

// The "exif" object of readExifJson for metadata already read. Never throws.
std::string exifJsonOf(const Exiv2::ExifData& exif, const Exiv2::XmpData& xmp);

// The EXIF block of exifBlockOfFile made from metadata already read; with
// `upright` without the orientation (for pixels already turned).
std::string exifBlockOf(const Exiv2::ExifData& exif, bool upright);

// A TIFF structure whose text tags are too long (after withShortTextTags
// declared them shorter) written anew as a compact TIFF structure of the
// tags exifBlockOf keeps, without the "Exif\0\0" in front: the bytes of the
// long texts are then gone, not only hidden. Empty when exiv2 cannot read it.
// Never throws.
std::string compactTiffOf(const uint8_t* tiff, size_t size);

// Where the TIFF structure of an EXIF block starts: behind "Exif\0\0",
// behind the 4-byte offset HEIF puts in front, or at once; `size` when the
// block holds none.
size_t tiffHeaderAt(const uint8_t* exif, size_t size);

// Prepares exiv2 for use from several threads; call once before any read.
void startExiv2();
void stopExiv2();

} // namespace imagetool
