/*
 * Encodes an 8-bit libvips image as JPEG with libjpeg, streaming strips from the pipeline into a
 * growing memory buffer. writeJpeg first gathers the metadata blocks into Markers. Under the
 * JpegErrors guard, it then sets up the compressor (size, colour space, quality, luma sampling,
 * progression) and writes the markers right after jpeg_start_compress. vips_sink_disc then feeds
 * writeStrip, and jpeg_finish_compress closes the stream. JpegLook turns a source's JpegFacts into
 * the sampling and progression used for re-encoding.
 */
#include "JpegWriter.h"

#include "ExifPatch.h"
#include "Failure.h"
#include "JpegFacts.h"
#include "LibJpeg.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace imagetool {

namespace {

// A marker's payload cannot exceed 65533 bytes; longer blocks are left out,
// as libvips leaves them out.
constexpr size_t kMaxMarker = 65533;
// The XMP APP1 payload begins with this namespace text and its terminating NUL, which markersOf
// copies by using sizeof.
constexpr char kXmpNamespace[] = "http://ns.adobe.com/xap/1.0/";

// Empty when the field is missing or cannot be read as a blob; otherwise a copy of its bytes.
std::string blobField(VipsImage* image, const char* field) {
    const void* data = nullptr;
    size_t size = 0;
    if (vips_image_get_typeof(image, field) == 0 || vips_image_get_blob(image, field, &data, &size) != 0) {
        return {};
    }
    return std::string(static_cast<const char*>(data), size);
}

// State shared by writeJpeg and writeStrip through vips_sink_disc's context pointer: the
// compressor, its error guard, the output buffer and a reused array of row pointers.
struct Writing {
    jpeg_compress_struct cinfo{};
    JpegErrors errors;
    GrowingDestination destination;
    std::vector<JSAMPROW> rows;
    bool started = false;
};

int writeStrip(VipsRegion* region, VipsRect* area, void* context) {
    auto* writing = static_cast<Writing*>(context);
    // The row pointers aim straight into the region's pixels, one per line of the strip, so no
    // pixels are copied.
    writing->rows.resize(static_cast<size_t>(area->height));
    for (int y = 0; y < area->height; ++y) {
        writing->rows[static_cast<size_t>(y)] =
            reinterpret_cast<JSAMPROW>(VIPS_REGION_ADDR(region, area->left, area->top + y));
    }
    // Called on libvips' writer thread: libjpeg's jump must land here.
    const bool ok = underJpegErrors(writing->errors, [&] {
        jpeg_write_scanlines(&writing->cinfo, writing->rows.data(), static_cast<JDIMENSION>(area->height));
    });
    return ok ? 0 : -1;
}

// The metadata blocks to write, prepared before libjpeg runs (a jump out of
// it must not skip a destructor).
struct Markers {
    std::string exif;
    std::string xmp;
    std::string icc;
    std::string iptc;
};

// EXIF is rewritten for the written size and given the six-byte Exif header with its two NULs when
// it lacks one. XMP gets its namespace prefix, while ICC and IPTC are kept as they are. An empty
// string means no block.
Markers markersOf(VipsImage* image) {
    Markers markers;
    markers.exif = blobField(image, VIPS_META_EXIF_NAME);
    if (!markers.exif.empty()) {
        markers.exif = exifForWrittenImage(std::move(markers.exif), image->Xsize, image->Ysize);
        if (markers.exif.compare(0, 6, std::string("Exif\0\0", 6)) != 0) {
            markers.exif.insert(0, std::string("Exif\0\0", 6));
        }
    }
    const std::string xmp = blobField(image, VIPS_META_XMP_NAME);
    if (!xmp.empty()) {
        markers.xmp.assign(kXmpNamespace, sizeof kXmpNamespace); // with its NUL
        markers.xmp += xmp;
    }
    markers.icc = blobField(image, VIPS_META_ICC_NAME);
    markers.iptc = blobField(image, VIPS_META_IPTC_NAME);
    return markers;
}

void writeMarker(j_compress_ptr cinfo, int code, const std::string& payload) {
    // Empty payloads and those longer than kMaxMarker are skipped without an error.
    if (!payload.empty() && payload.size() <= kMaxMarker) {
        jpeg_write_marker(cinfo, code, reinterpret_cast<const JOCTET*>(payload.data()),
                          static_cast<unsigned int>(payload.size()));
    }
}

} // namespace

// Sampling is copied only for a plain-chroma layout with luma factors up to 4; otherwise the 0 x 0
// default stays. Sideways swaps the factors, so a stored 2 x 1 becomes 1 x 2.
JpegLook JpegLook::of(const JpegFacts& facts, bool sideways) {
    JpegLook look;
    look.progressive = facts.progressive;
    if (facts.hasPlainChroma() && facts.horizontal[0] <= 4 && facts.vertical[0] <= 4) {
        look.lumaHorizontal = sideways ? facts.vertical[0] : facts.horizontal[0];
        look.lumaVertical = sideways ? facts.horizontal[0] : facts.vertical[0];
    }
    return look;
}

std::string JpegLook::subsampling() const {
    int h = lumaHorizontal;
    int v = lumaVertical;
    // This mirrors writeJpeg's default.
    if (h < 1 || v < 1) {
        h = v = quality < 90 ? 2 : 1;
    }
    JpegFacts facts;
    facts.components = 3;
    facts.horizontal[0] = h;
    facts.vertical[0] = v;
    facts.horizontal[1] = facts.vertical[1] = facts.horizontal[2] = facts.vertical[2] = 1;
    return facts.subsampling();
}

EncodedImage writeJpeg(VipsImage* image, const JpegLook& look) {
    if (image->BandFmt != VIPS_FORMAT_UCHAR || (image->Bands != 1 && image->Bands != 3)) {
        throw Failure("cannot encode the JPEG: the image is not 8-bit grey or colour");
    }
    const Markers markers = markersOf(image);
    Writing writing;
    jpeg_compress_struct& cinfo = writing.cinfo;
    attachErrors(reinterpret_cast<j_common_ptr>(&cinfo), writing.errors);
    const bool grey = image->Bands == 1;
    const int quality = std::clamp(look.quality, 1, 100);
    int h = look.lumaHorizontal;
    int v = look.lumaVertical;
    // Factors outside 1 to 4 also take the default: quality 85 writes 2 x 2 (4:2:0), and quality
    // 95 writes 1 x 1 (4:4:4).
    if (h < 1 || v < 1 || h > 4 || v > 4) {
        h = v = quality < 90 ? 2 : 1;
    }
    const bool ready = underJpegErrors(writing.errors, [&] {
        jpeg_create_compress(&cinfo);
        // About a tenth of a byte a pixel: most exports fit without growing.
        attachDestination(&cinfo, writing.destination,
                          static_cast<size_t>(image->Xsize) * static_cast<size_t>(image->Ysize) / 8);
        cinfo.image_width = static_cast<JDIMENSION>(image->Xsize);
        cinfo.image_height = static_cast<JDIMENSION>(image->Ysize);
        cinfo.input_components = grey ? 1 : 3;
        cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
        // jpeg_set_defaults resets quality and sampling, so it comes first. TRUE asks for baseline
        // tables with entries up to 255, as scaledStandardTable assumes.
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, quality, TRUE);
        if (!grey) {
            cinfo.comp_info[0].h_samp_factor = h;
            cinfo.comp_info[0].v_samp_factor = v;
            for (int c = 1; c < 3; ++c) {
                cinfo.comp_info[c].h_samp_factor = 1;
                cinfo.comp_info[c].v_samp_factor = 1;
            }
        }
        if (look.progressive) {
            jpeg_simple_progression(&cinfo);
        }
        // libjpeg accepts markers only between jpeg_start_compress and the first scanline, so they
        // are written here, before vips_sink_disc runs.
        jpeg_start_compress(&cinfo, TRUE);
        writing.started = true;
        writeMarker(&cinfo, JPEG_APP0 + 1, markers.exif);
        writeMarker(&cinfo, JPEG_APP0 + 1, markers.xmp);
        if (!markers.icc.empty()) {
            jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(markers.icc.data()),
                                   static_cast<unsigned int>(markers.icc.size()));
        }
        writeMarker(&cinfo, JPEG_APP0 + 13, markers.iptc);
    });
    // Scanlines are fed only when setup succeeded, and the stream is finished only when every
    // strip was written.
    bool ok = ready && vips_sink_disc(image, writeStrip, &writing) == 0;
    ok = ok && underJpegErrors(writing.errors, [&] { jpeg_finish_compress(&cinfo); });
    const std::string message = writing.errors.message;
    jpeg_destroy_compress(&cinfo);
    if (!ok) {
        // On failure the partial buffer is freed before throwing; on success its ownership passes
        // to the result.
        dropEncoded(writing.destination);
        throw Failure(message.empty() ? std::string("cannot encode the JPEG")
                                      : "cannot encode the JPEG: " + message);
    }
    return takeEncoded(writing.destination);
}

} // namespace imagetool
