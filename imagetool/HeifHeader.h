#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace imagetool {

// What a HEIF file (HEIC, AVIF) declares about its primary image, read from
// its boxes alone: nothing is decoded and nothing is allocated by the size it
// declares. The decoder (libheif) decodes a whole picture at once, also one
// assembled from a grid of tiles, so this is where a file that declares more
// pixels than it may hold is stopped.
struct HeifHeader {
    // Empty when the boxes could be read; else what is wrong with them.
    std::string problem;
    // The primary image's item type ("hvc1", "av01", "grid", ...).
    std::string primaryType;
    // The declared size of the primary image: a grid's output size, else its
    // "ispe" property. Turns ("irot") are not applied.
    uint32_t width = 0;
    uint32_t height = 0;
    // For a grid: its tiles and the size of the largest of them.
    uint32_t tiles = 0;
    uint32_t tileWidth = 0;
    uint32_t tileHeight = 0;

    bool ok() const { return problem.empty(); }
    // Pixels the decoder holds for the tiles, which may exceed the output.
    uint64_t decodedPixels() const;
};

// Reads the boxes of an ISO media file (ftyp, meta with pitm, iinf, iloc,
// iprp, iref, idat). Bounds are checked on every read; never throws.
HeifHeader readHeifHeader(const uint8_t* data, size_t size);

} // namespace imagetool
