#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace imagetool {

// The longest text tag a reader is let see, in bytes: room for
// kMaxTextCharacters characters of any script (and the "…" that stands for
// the rest is added where the text is read).
constexpr uint32_t kMaxTextTagBytes = 4001;

// A TIFF structure (a TIFF or TIFF-based RAW file, or the TIFF part of an
// EXIF block) read directory by directory: IFD0 and its successors, their
// sub-directories, the EXIF, GPS and interoperability directories. Every read
// is bounds-checked and every directory visited once; nothing is allocated
// by what the file declares.

// A copy of `tiff` in which text tags (and the EXIF user comment) longer
// than kMaxTextTagBytes declare that length, so that libtiff, exiv2 and
// libvips read only that much of them: a ten-million-character Model then
// costs what an ordinary one does. Empty when no tag is that long (or the
// bytes are no TIFF structure): use the original.
std::string withShortTextTags(const uint8_t* tiff, size_t size);

// withShortTextTags for a whole photo file: a TIFF file itself; a PNG's or
// WebP's EXIF chunk with a text that long is written anew as a compact block
// of the tags an export keeps (the chunk's CRC or the RIFF size made anew).
// Those blocks are not bounded by their formats, and libvips parses and
// copies them while it opens the file, before any text can be cut where it
// is read. Empty when nothing is too long or the file is of another kind (a
// JPEG's EXIF fits 64 KB anyway).
std::string withShortExifTexts(const uint8_t* file, size_t size);

// Whether a TIFF file holds camera raw data rather than a picture: a DNG
// version, a colour filter array or linear raw pixels, or a maker's raw
// compression in one of its picture directories.
bool tiffHoldsRawData(const uint8_t* tiff, size_t size);

} // namespace imagetool
