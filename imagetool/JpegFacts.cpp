/*
 * Reads a JPEG's headers with libjpeg into a JpegFacts value, then answers questions about its
 * block grid, subsampling and quality. readJpegFacts checks the start-of-image bytes and parses
 * only the header, inside the JpegErrors jump guard. It copies the frame parameters and estimates
 * quality from the quantisation tables of the first two components. The accessors derive the iMCU
 * size and a subsampling label from the sampling factors alone. jpegFactsJson swaps the block
 * width and height, and the 4:2:2 and 4:4:0 labels, for orientations 5 to 8, which turn the photo
 * a quarter.
 */
#include "JpegFacts.h"

#include "JpegQuality.h"
#include "LibJpeg.h"

#include <algorithm>

namespace imagetool {

int JpegFacts::blockWidth() const {
    // The grid is eight pixels times the largest horizontal factor among the components, so 4:2:0
    // (luma 2, chroma 1 and 1) gives 16. The clamp keeps the scan inside the four-entry array, so
    // a default JpegFacts with zero components reads only horizontal[0] and gives 0.
    return 8 * *std::max_element(horizontal, horizontal + std::clamp(components, 1, 4));
}

int JpegFacts::blockHeight() const {
    return 8 * *std::max_element(vertical, vertical + std::clamp(components, 1, 4));
}

bool JpegFacts::hasPlainChroma() const {
    return components == 3 && horizontal[1] == 1 && vertical[1] == 1 && horizontal[2] == 1 &&
           vertical[2] == 1;
}

bool JpegFacts::isColourOrGrey() const {
    return (components == 3 && (colourSpace == JCS_YCbCr || colourSpace == JCS_RGB)) ||
           (components == 1 && colourSpace == JCS_GRAYSCALE);
}

// Only the luma factors pick the label, and only once hasPlainChroma holds: luma 2 x 1 gives
// 4:2:2. Two or four components, or subsampled chroma, give other.
std::string JpegFacts::subsampling() const {
    if (components == 1) {
        return "grey";
    }
    if (!hasPlainChroma()) {
        return "other";
    }
    const int h = horizontal[0];
    const int v = vertical[0];
    if (h == 1 && v == 1) {
        return "4:4:4";
    }
    if (h == 2 && v == 2) {
        return "4:2:0";
    }
    if (h == 2 && v == 1) {
        return "4:2:2";
    }
    if (h == 1 && v == 2) {
        return "4:4:0";
    }
    if (h == 4 && v == 1) {
        return "4:1:1";
    }
    return "other";
}

std::string JpegFacts::uprightSubsampling(int orientation) const {
    const std::string stored = subsampling();
    // Orientations 5 to 8 swap the axes, so halving across becomes halving down. 4:2:2 and 4:4:0
    // trade names, and a turned 4:1:1 has no label here.
    if (orientation < 5 || orientation > 8) {
        return stored;
    }
    if (stored == "4:2:2") {
        return "4:4:0";
    }
    if (stored == "4:4:0") {
        return "4:2:2";
    }
    return stored == "4:1:1" ? "other" : stored;
}

std::optional<JpegFacts> readJpegFacts(const uint8_t* data, size_t size) {
    // Anything shorter than four bytes, or not starting with the start-of-image marker FF D8, is
    // refused before libjpeg is touched.
    if (data == nullptr || size < 4 || data[0] != 0xFF || data[1] != 0xD8) {
        return std::nullopt;
    }
    JpegErrors errors;
    jpeg_decompress_struct cinfo{};
    attachErrors(reinterpret_cast<j_common_ptr>(&cinfo), errors);
    JpegFacts facts;
    bool read = false;
    const bool ok = underJpegErrors(errors, [&] {
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
        read = jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK;
    });
    // The range check keeps the copy loop inside the four-entry sampling arrays.
    if (ok && read && cinfo.num_components >= 1 && cinfo.num_components <= 4) {
        facts.width = static_cast<int>(cinfo.image_width);
        facts.height = static_cast<int>(cinfo.image_height);
        facts.components = cinfo.num_components;
        facts.colourSpace = cinfo.jpeg_color_space;
        for (int c = 0; c < cinfo.num_components; ++c) {
            facts.horizontal[c] = cinfo.comp_info[c].h_samp_factor;
            facts.vertical[c] = cinfo.comp_info[c].v_samp_factor;
        }
        facts.progressive = cinfo.progressive_mode;
        facts.arithmetic = cinfo.arith_code;
        // The tables the first two components use (luma, then chroma).
        const JQUANT_TBL* luma = cinfo.quant_tbl_ptrs[cinfo.comp_info[0].quant_tbl_no];
        const JQUANT_TBL* chroma =
            cinfo.num_components > 1 ? cinfo.quant_tbl_ptrs[cinfo.comp_info[1].quant_tbl_no] : nullptr;
        // When the luma table slot is empty, the quality stays 0.
        if (luma != nullptr) {
            facts.quality = estimateQuality(luma->quantval, chroma ? chroma->quantval : nullptr);
        }
    } else {
        // Clearing read makes a header whose component count falls outside 1 to 4 give none, just
        // like an unreadable one.
        read = false;
    }
    jpeg_destroy_decompress(&cinfo);
    if (!ok || !read) {
        return std::nullopt;
    }
    return facts;
}

std::string jpegFactsJson(const JpegFacts& facts, int orientation) {
    const bool sideways = orientation >= 5 && orientation <= 8;
    // A stored 4:2:2 photo has 16 x 8 blocks; sideways it reports 8 x 16, along with 4:4:0.
    const int blockWidth = sideways ? facts.blockHeight() : facts.blockWidth();
    const int blockHeight = sideways ? facts.blockWidth() : facts.blockHeight();
    const std::string subsampling = facts.uprightSubsampling(orientation);
    return "{\"blockWidth\":" + std::to_string(blockWidth) +
           ",\"blockHeight\":" + std::to_string(blockHeight) +
           ",\"progressive\":" + (facts.progressive ? "true" : "false") +
           ",\"quality\":" + std::to_string(facts.quality) + ",\"subsampling\":\"" + subsampling + "\"}";
}

} // namespace imagetool
