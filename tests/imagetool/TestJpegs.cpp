/*
 * Makes JPEGs with libjpeg under exact coding settings and reads them back with libjpeg, plus lcms
 * helpers for ICC profiles. codedJpeg fills a seeded, noisy pixel buffer and compresses it.
 * headerOf, plainDecode and iccOf each read through a Decompressor, which turns libjpeg's fatal
 * errors into exceptions and destroys its state on scope exit. cropped, turnedClockwise and the
 * two difference functions work only on the Decoded byte buffers. displayP3Profile and toSrgb use
 * lcms to make a profile and to convert one colour through it.
 */
#include "TestJpegs.h"

#include <cstdio>

#include <jpeglib.h>
#include <lcms2.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <stdexcept>

namespace testjpegs {

namespace {

// libjpeg's fatal errors end the test with an exception; the test programs
// are built with unwind tables all through.
void throwError(j_common_ptr cinfo) {
    // format_message fills this buffer with libjpeg's text for the current error code.
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    throw std::runtime_error(text);
}

// Warnings and trace messages are dropped, so corrupt-data warnings print nothing and do not stop
// the test.
void ignoreMessage(j_common_ptr, int) {}

// The error manager is installed before jpeg_create_decompress, since creation itself can raise
// errors. jpeg_mem_src reads the QByteArray's data in place, so the array must outlive this
// object.
struct Decompressor {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    explicit Decompressor(const QByteArray& jpeg) {
        cinfo.err = jpeg_std_error(&errors);
        errors.error_exit = throwError;
        errors.emit_message = ignoreMessage;
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                     static_cast<unsigned long>(jpeg.size()));
    }
    // Runs on every exit, including when throwError unwinds out of a libjpeg call.
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
};

} // namespace

QByteArray codedJpeg(int width, int height, const Coding& coding, unsigned seed) {
    // The same seed gives the same noise sequence, so equal arguments always produce the same
    // bytes.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-coding.noise, coding.noise);
    const int components = coding.components;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * components);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * components;
            // Red ramps left to right, green top to bottom, blue along the diagonal, and a fourth
            // channel (K for CMYK) stays at 60. With a width of 5, x = 2 gives 127 and x = 4 gives
            // 255. std::max keeps a 1-pixel side from dividing by zero.
            int base[4] = {x * 255 / std::max(1, width - 1), y * 255 / std::max(1, height - 1),
                           (x + y) * 255 / std::max(1, width + height - 2), 60};
            // Replaces only the first three channels, so a CMYK picture keeps 60 in its fourth.
            if (coding.flatRgb >= 0) {
                base[0] = (coding.flatRgb >> 16) & 0xFF;
                base[1] = (coding.flatRgb >> 8) & 0xFF;
                base[2] = coding.flatRgb & 0xFF;
            }
            for (int c = 0; c < components; ++c) {
                // Clamps to the byte range: a base of 10 with noise of -30 stores 0.
                p[c] = static_cast<uint8_t>(std::clamp(base[c] + noise(random), 0, 255));
            }
        }
    }
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    errors.error_exit = throwError;
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so it must come after it. Quality, sampling and
    // progression are set afterwards so the defaults do not overwrite them; chroma keeps the
    // default 1 x 1 sampling.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, coding.quality, TRUE);
    if (components == 3) {
        cinfo.comp_info[0].h_samp_factor = coding.lumaHorizontal;
        cinfo.comp_info[0].v_samp_factor = coding.lumaVertical;
    }
    if (coding.progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    // libjpeg accepts the ICC markers only between jpeg_start_compress and the first scanline.
    if (!coding.icc.isEmpty()) {
        jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(coding.icc.constData()),
                               static_cast<unsigned int>(coding.icc.size()));
    }
    for (int y = 0; y < height; ++y) {
        JSAMPROW row = pixels.data() + static_cast<size_t>(y) * width * components;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The output was allocated by libjpeg's memory destination; the bytes are copied out before it
    // is freed.
    QByteArray bytes(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
    free(out);
    return bytes;
}

Header headerOf(const QByteArray& jpeg) {
    Decompressor d(jpeg);
    jpeg_read_header(&d.cinfo, TRUE);
    Header header;
    header.width = static_cast<int>(d.cinfo.image_width);
    header.height = static_cast<int>(d.cinfo.image_height);
    header.components = d.cinfo.num_components;
    header.lumaHorizontal = d.cinfo.comp_info[0].h_samp_factor;
    header.lumaVertical = d.cinfo.comp_info[0].v_samp_factor;
    header.progressive = d.cinfo.progressive_mode;
    // Component 0's table is the luma one; DCTSIZE2 is its 64 entries. The vector stays empty if
    // no table is loaded.
    const JQUANT_TBL* table = d.cinfo.quant_tbl_ptrs[d.cinfo.comp_info[0].quant_tbl_no];
    if (table) {
        header.lumaTable.assign(table->quantval, table->quantval + DCTSIZE2);
    }
    return header;
}

Decoded plainDecode(const QByteArray& jpeg) {
    Decompressor d(jpeg);
    jpeg_read_header(&d.cinfo, TRUE);
    d.cinfo.do_fancy_upsampling = FALSE;
    d.cinfo.dct_method = JDCT_ISLOW;
    // Three components are decoded to RGB; grey and other counts keep libjpeg's default output
    // space.
    if (d.cinfo.num_components == 3) {
        d.cinfo.out_color_space = JCS_RGB;
    }
    jpeg_start_decompress(&d.cinfo);
    Decoded image;
    image.width = static_cast<int>(d.cinfo.output_width);
    image.height = static_cast<int>(d.cinfo.output_height);
    image.components = d.cinfo.output_components;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * image.components);
    // Each call writes one scanline into its row of the buffer, at the offset given by
    // output_scanline.
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = image.pixels.data() +
                       static_cast<size_t>(d.cinfo.output_scanline) * image.width * image.components;
        jpeg_read_scanlines(&d.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&d.cinfo);
    return image;
}

// Copies width × components bytes per row, starting at (x, y + row); for example, x = 8, y = 16
// and width 4 copy 4 pixels from at(8, 16) for row 0.
Decoded cropped(const Decoded& image, int x, int y, int width, int height) {
    Decoded part;
    part.width = width;
    part.height = height;
    part.components = image.components;
    part.pixels.resize(static_cast<size_t>(width) * height * image.components);
    for (int row = 0; row < height; ++row) {
        std::copy_n(image.at(x, y + row), static_cast<size_t>(width) * image.components,
                    part.pixels.data() + static_cast<size_t>(row) * width * image.components);
    }
    return part;
}

// The turned pixel (x, y) takes source pixel (y, H − 1 − x). For a 3 × 2 source (H = 2), turned
// (0, 0) takes source (0, 1), and turned (1, 0) takes source (0, 0): the top-left corner goes
// top-right.
Decoded turnedClockwise(const Decoded& image) {
    Decoded turned;
    turned.width = image.height;
    turned.height = image.width;
    turned.components = image.components;
    turned.pixels.resize(image.pixels.size());
    for (int y = 0; y < turned.height; ++y) {
        for (int x = 0; x < turned.width; ++x) {
            // The stored picture's bottom-left corner comes to the top-left.
            const uint8_t* from = image.at(y, image.height - 1 - x);
            std::copy_n(from, image.components,
                        turned.pixels.data() +
                            (static_cast<size_t>(y) * turned.width + x) * image.components);
        }
    }
    return turned;
}

int largestDifference(const Decoded& a, const Decoded& b) {
    if (a.width != b.width || a.height != b.height || a.components != b.components) {
        // Returns 256, above any real channel difference of 0 to 255, so a size mismatch fails
        // every threshold.
        return 256;
    }
    int largest = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        largest = std::max(largest, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
    }
    return largest;
}

double meanDifference(const Decoded& a, const Decoded& b) {
    // Empty images also give 256, which avoids dividing by zero.
    if (a.width != b.width || a.height != b.height || a.components != b.components || a.pixels.empty()) {
        return 256;
    }
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    }
    return sum / static_cast<double>(a.pixels.size());
}

QByteArray iccOf(const QByteArray& jpeg) {
    Decompressor d(jpeg);
    // APP2 markers must be saved before jpeg_read_header, or the profile chunks are skipped;
    // 0xFFFF is the longest length a marker can declare.
    jpeg_save_markers(&d.cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&d.cinfo, TRUE);
    JOCTET* data = nullptr;
    unsigned int size = 0;
    if (!jpeg_read_icc_profile(&d.cinfo, &data, &size)) {
        return {};
    }
    QByteArray profile(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // jpeg_read_icc_profile allocates the assembled profile with malloc, so it is released with
    // free after copying.
    free(data);
    return profile;
}

QByteArray displayP3Profile() {
    const cmsCIExyY white = {0.3127, 0.3290, 1.0}; // D65
    const cmsCIExyYTRIPLE primaries = {{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
    // sRGB's curve: the parametric curve of type 4.
    const cmsFloat64Number parameters[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    // Parametric type 4 with these five parameters is the sRGB curve; one curve object serves all
    // three channels.
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, parameters);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    cmsUInt32Number size = 0;
    // The first call only reports the size; the second writes into a buffer of that size.
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

void toSrgb(const QByteArray& icc, const uint8_t rgb[3], uint8_t out[3]) {
    cmsHPROFILE from = cmsOpenProfileFromMem(icc.constData(), static_cast<cmsUInt32Number>(icc.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    // Builds a new transform on every call and converts one 8-bit RGB pixel with the relative
    // colorimetric intent.
    cmsHTRANSFORM transform =
        cmsCreateTransform(from, TYPE_RGB_8, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsDoTransform(transform, rgb, out, 1);
    cmsDeleteTransform(transform);
    cmsCloseProfile(srgb);
    cmsCloseProfile(from);
}

} // namespace testjpegs
