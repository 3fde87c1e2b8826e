#include "ImageOps.h"

#include "ExifReader.h"
#include "Failure.h"
#include "FrameColours.h"
#include "HeifHeader.h"
#include "JpegFacts.h"
#include "JpegWriter.h"
#include "JsonText.h"
#include "LosslessFrame.h"
#include "RawPhoto.h"
#include "TiffTags.h"
#include "VipsHandle.h"
#include "image_tool.h"

#include <vips/vips.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

namespace imagetool {

namespace {

constexpr int64_t kMaxSide = IMAGE_TOOL_MAX_SIDE;
constexpr int kCompositeQuality = 92;
// autoRotate's output is an intermediate that is encoded again later.
constexpr int kRotateQuality = 95;
// A strong blur runs on a copy reduced so that its sigma there is about this.
constexpr double kReducedSigma = 4.0;
constexpr double kShadowOpacity = 0.6;

[[noreturn]] void fail(const std::string& what) {
    throw Failure(what);
}

// Photos are decoded with the decoders' fail-on-error setting: a half-copied
// file fails with its reason instead of being framed and written with a grey
// or black lower half.
constexpr VipsFailOn kPhotoFailOn = VIPS_FAIL_ON_ERROR;

void check(int status, const char* what) {
    if (status != 0) {
        fail(what);
    }
}

// Formats we decode. Everything libvips marks as untrusted is blocked anyway;
// this also keeps out SVG, PDF and raw formats that make no sense here.
std::string loaderFormat(const uint8_t* data, size_t size) {
    // The finder answers with a class name such as "VipsForeignLoadJpegBuffer";
    // its nickname ("jpegload_buffer") carries the format.
    const char* loader = vips_foreign_find_load_buffer(data, size);
    const char* nickname = loader ? vips_nickname_find(g_type_from_name(loader)) : nullptr;
    if (nickname == nullptr) {
        return {};
    }
    std::string name = nickname;
    const auto at = name.find("load");
    if (at != std::string::npos) {
        name.resize(at);
    }
    static const char* const allowed[] = {"jpeg", "png", "webp", "tiff", "gif", "heif"};
    for (const char* format : allowed) {
        if (name == format) {
            return name;
        }
    }
    return {};
}

void checkPixels(int64_t width, int64_t height, const char* what) {
    if (width <= 0 || height <= 0 || width * height > IMAGE_TOOL_MAX_PIXELS) {
        fail(std::string(what) + " of " + std::to_string(width) + " x " + std::to_string(height) +
             " pixels is outside the 200 megapixel limit");
    }
}

// libheif decodes a HEIF picture whole, a grid of tiles included, and holds
// about seven bytes a pixel while it does: what its boxes declare is checked
// before libheif is given the file (an 837 KB grid may declare 13000 x 13000).
void checkHeif(const HeifHeader& header, const char* what) {
    if (!header.ok()) {
        throw PhotoProblem(PhotoProblem::damaged, std::string(what) + " is damaged (" + header.problem + ")");
    }
    const uint64_t side = std::max(header.width, header.height);
    if (side > static_cast<uint64_t>(kMaxSide) ||
        static_cast<uint64_t>(header.width) * header.height > IMAGE_TOOL_MAX_HEIF_PIXELS ||
        header.decodedPixels() > IMAGE_TOOL_MAX_HEIF_PIXELS) {
        throw PhotoProblem(PhotoProblem::tooLarge,
                           std::string(what) + " declares " + std::to_string(header.width) + " x " +
                               std::to_string(header.height) + " pixels, beyond the HEIF limit");
    }
}

void checkCanvas(int64_t width, int64_t height) {
    checkPixels(width, height, "canvas");
    if (width > kMaxSide || height > kMaxSide) {
        fail("canvas of " + std::to_string(width) + " x " + std::to_string(height) +
             " pixels is larger than a JPEG can hold");
    }
}

// Whether a file ends before its picture does, told from its structure:
// a JPEG without its end marker after the picture data (anything may follow
// it: phones append a video), a PNG whose chunks run past the end before
// their end chunk, a WebP shorter than its RIFF header says. The decoders'
// fail-on-error setting does not catch every such file (libjpeg only warns
// when it runs out of data while shrinking on load).
bool endsEarly(const uint8_t* data, size_t size, const std::string& format) {
    if (format == "jpeg") {
        // Segments up to the first picture data, then the entropy-coded data,
        // which holds 0xFF only before 0x00 or a restart marker, up to EOI.
        size_t at = 2;
        while (at + 4 <= size && data[at] == 0xFF) {
            const uint8_t marker = data[at + 1];
            if (marker == 0xFF) {
                ++at;
                continue;
            }
            if (marker == 0xDA) {
                break;
            }
            at += 2 + ((size_t{data[at + 2]} << 8) | data[at + 3]);
        }
        for (const uint8_t* p = data + std::min(at, size); p + 1 < data + size; ++p) {
            p = static_cast<const uint8_t*>(std::memchr(p, 0xFF, static_cast<size_t>(data + size - p - 1)));
            if (p == nullptr) {
                break;
            }
            if (p[1] == 0xD9) {
                return false;
            }
        }
        return true;
    }
    if (format == "png") {
        size_t at = 8;
        while (at + 12 <= size) {
            const uint64_t length = (uint64_t{data[at]} << 24) | (uint64_t{data[at + 1]} << 16) |
                                    (uint64_t{data[at + 2]} << 8) | data[at + 3];
            if (std::memcmp(data + at + 4, "IEND", 4) == 0) {
                return false;
            }
            at += 12 + length;
        }
        return true;
    }
    if (format == "webp" && size >= 8) {
        const uint64_t declared = 8 + (uint64_t{data[4]} | uint64_t{data[5]} << 8 | uint64_t{data[6]} << 16 |
                                       uint64_t{data[7]} << 24);
        return declared > size;
    }
    return false;
}

void checkComplete(const uint8_t* data, size_t size, const std::string& format, const char* what) {
    if (endsEarly(data, size, format)) {
        throw PhotoProblem(PhotoProblem::truncated, std::string(what) + " ends before its picture does");
    }
}

struct Source {
    VipsHandle image;
    std::string format;
};

// Reads only the header: the pixel limit is checked before anything is
// decoded. A damaged body fails when it is decoded (kPhotoFailOn).
Source openSource(const uint8_t* data, size_t size, VipsAccess access, const char* what) {
    if (data == nullptr || size == 0) {
        fail(std::string(what) + " is empty");
    }
    Source source;
    source.format = loaderFormat(data, size);
    if (source.format.empty()) {
        fail(std::string(what) + " is not an image in a supported format");
    }
    if (source.format == "heif") {
        checkHeif(readHeifHeader(data, size), what);
    }
    checkComplete(data, size, source.format, what);
    source.image.reset(
        vips_image_new_from_buffer(data, size, "", "access", access, "fail_on", kPhotoFailOn, nullptr));
    if (!source.image) {
        fail(std::string(what) + " cannot be decoded");
    }
    checkPixels(source.image.get()->Xsize, source.image.get()->Ysize, what);
    if (vips_image_get_bands(source.image.get()) > 5) {
        fail(std::string(what) + " has too many bands");
    }
    return source;
}

bool needsRotation(VipsImage* image) {
    const int orientation = vips_image_get_orientation(image);
    return orientation >= 2 && orientation <= 8;
}

// Opens an image turned upright. Sequential access when nothing has to be
// turned (the decoder streams); a turn needs random access to the pixels.
VipsHandle openUpright(const uint8_t* data, size_t size, const char* what,
                       VipsAccess access = VIPS_ACCESS_SEQUENTIAL) {
    Source source = openSource(data, size, access, what);
    if (!needsRotation(source.image.get())) {
        return std::move(source.image);
    }
    source = openSource(data, size, VIPS_ACCESS_RANDOM, what);
    VipsImage* rotated = nullptr;
    check(vips_autorot(source.image.get(), &rotated, nullptr), "cannot turn the image upright");
    return VipsHandle(rotated);
}

constexpr const char* kIccField = "icc-profile-data";

bool hasProfile(VipsImage* image) {
    return vips_image_get_typeof(image, kIccField) != 0;
}

// 8-bit sRGB (or 8-bit grey when `allowGrey` and the image is grey), alpha
// kept. The embedded ICC profile stays with the pixels while they keep their
// kind of colour (8 or 16 bits of the same primaries); when they change kind
// (CMYK or grey to RGB) the profile converts them and the result carries
// sRGB's profile, or none, never one that no longer fits.
VipsHandle toDisplay(VipsHandle image, bool allowGrey) {
    VipsImage* in = image.get();
    const VipsInterpretation kind = vips_image_guess_interpretation(in);
    const bool grey = kind == VIPS_INTERPRETATION_B_W || kind == VIPS_INTERPRETATION_GREY16;
    const VipsInterpretation target = grey && allowGrey ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB;
    const bool changesKind = kind == VIPS_INTERPRETATION_CMYK || (grey && target == VIPS_INTERPRETATION_sRGB);
    if (changesKind && (hasProfile(in) || kind == VIPS_INTERPRETATION_CMYK)) {
        // A CMYK picture without a profile is read through libvips' own
        // CMYK profile, as any viewer would.
        VipsImage* converted = nullptr;
        if (vips_icc_transform(in, &converted, "srgb", "embedded", TRUE, "intent", VIPS_INTENT_RELATIVE,
                               "depth", 8, nullptr) == 0) {
            image.reset(converted);
            in = image.get();
        }
    }
    if (changesKind && vips_image_guess_interpretation(in) != VIPS_INTERPRETATION_sRGB) {
        // Not converted by its profile: the plain conversion below does it,
        // and the old profile would misname the new pixels.
        VipsImage* copy = nullptr;
        check(vips_copy(in, &copy, nullptr), "cannot copy the image");
        vips_image_remove(copy, kIccField);
        image.reset(copy);
        in = image.get();
    }
    const VipsInterpretation now = vips_image_guess_interpretation(in);
    if (now != target || in->BandFmt != VIPS_FORMAT_UCHAR) {
        VipsImage* converted = nullptr;
        if (vips_colourspace(in, &converted, target, nullptr) == 0) {
            image.reset(converted);
        }
    }
    if (image.get()->BandFmt != VIPS_FORMAT_UCHAR) {
        VipsImage* cast = nullptr;
        check(vips_cast_uchar(image.get(), &cast, nullptr), "cannot convert the image to 8 bits");
        image.reset(cast);
    }
    return image;
}

VipsHandle flattenOnWhite(VipsHandle image) {
    if (!vips_image_hasalpha(image.get())) {
        return image;
    }
    VipsArrayDouble* white = vips_array_double_newv(1, 255.0);
    VipsImage* flat = nullptr;
    const int status = vips_flatten(image.get(), &flat, "background", white, nullptr);
    vips_area_unref(VIPS_AREA(white));
    check(status, "cannot flatten the transparency");
    VipsImage* cast = nullptr;
    const int castStatus = vips_cast_uchar(flat, &cast, nullptr);
    g_object_unref(flat);
    check(castStatus, "cannot flatten the transparency");
    return VipsHandle(cast);
}

// The image converted into sRGB by its ICC profile (which sRGB's then
// replaces), for an export asked to write sRGB; as it is when it has no
// profile or one that already shows sRGB.
VipsHandle inSrgb(VipsHandle image) {
    VipsImage* in = image.get();
    if (!hasProfile(in) || showsSrgbAsIs(profileOf(in)) ||
        vips_image_guess_interpretation(in) != VIPS_INTERPRETATION_sRGB) {
        return image;
    }
    VipsImage* converted = nullptr;
    check(vips_icc_transform(in, &converted, "srgb", "embedded", TRUE, "intent", VIPS_INTENT_RELATIVE,
                             "depth", 8, nullptr),
          "cannot convert the photo to sRGB");
    return VipsHandle(converted);
}

bool isMetadataField(const char* name) {
    return std::strncmp(name, "exif-", 5) == 0 || std::strcmp(name, "xmp-data") == 0 ||
           std::strcmp(name, "iptc-data") == 0 || std::strcmp(name, "orientation") == 0;
}

// A copy whose EXIF, XMP and IPTC are gone; the ICC profile stays so that
// colours look the same.
VipsHandle withoutMetadata(VipsImage* in) {
    VipsImage* copy = nullptr;
    check(vips_copy(in, &copy, nullptr), "cannot copy the image");
    gchar** fields = vips_image_get_fields(copy);
    for (gchar** field = fields; *field; ++field) {
        if (isMetadataField(*field)) {
            vips_image_remove(copy, *field);
        }
    }
    g_strfreev(fields);
    return VipsHandle(copy);
}

// The EXIF block a decoder handed out (a PNG's, a WebP's, a HEIF's: not
// bounded by their formats) with its long texts cut, as they are where they
// are read, before the JPEG writer parses it.
void shortenExifTexts(VipsImage* image) {
    const void* data = nullptr;
    size_t size = 0;
    if (vips_image_get_typeof(image, VIPS_META_EXIF_NAME) == 0 ||
        vips_image_get_blob(image, VIPS_META_EXIF_NAME, &data, &size) != 0) {
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    const size_t at = tiffHeaderAt(bytes, size);
    if (at >= size) {
        return;
    }
    const std::string shorter = withShortTextTags(bytes + at, size - at);
    if (shorter.empty()) {
        return;
    }
    std::string block(reinterpret_cast<const char*>(bytes), at);
    block += shorter;
    vips_image_set_blob_copy(image, VIPS_META_EXIF_NAME, block.data(), block.size());
}

// A copy of `pixels` carrying the metadata (EXIF, XMP, IPTC) of `from` and
// the ICC profile of `colours`, the image whose colours the pixels have (the
// photo after toDisplay: its profile, or sRGB's when it was converted).
// libvips rewrites orientation and pixel size in the EXIF when saving.
VipsHandle withMetadataOf(VipsImage* pixels, VipsImage* from, VipsImage* colours) {
    VipsHandle out = withoutMetadata(pixels);
    vips_image_remove(out.get(), kIccField);
    GValue profile = G_VALUE_INIT;
    if (vips_image_get(colours, kIccField, &profile) == 0) {
        vips_image_set(out.get(), kIccField, &profile);
        g_value_unset(&profile);
    }
    gchar** fields = vips_image_get_fields(from);
    for (gchar** field = fields; *field; ++field) {
        if (isMetadataField(*field)) {
            GValue value = G_VALUE_INIT;
            if (vips_image_get(from, *field, &value) == 0) {
                vips_image_set(out.get(), *field, &value);
                g_value_unset(&value);
            }
        }
    }
    g_strfreev(fields);
    vips_image_set_int(out.get(), "orientation", 1);
    shortenExifTexts(out.get());
    return out;
}

// TIFF's decoder hands out no EXIF block: exiv2 makes one from the file,
// so that what is written from the photo keeps its EXIF.
void attachFileExif(VipsImage* image, const uint8_t* data, size_t size) {
    if (vips_image_get_typeof(image, VIPS_META_EXIF_NAME) != 0) {
        return;
    }
    const std::string block = exifBlockOfFile(data, size);
    if (!block.empty()) {
        vips_image_set_blob_copy(image, VIPS_META_EXIF_NAME, block.data(), block.size());
    }
}

std::string blobOf(VipsImage* image, const char* field) {
    const void* data = nullptr;
    size_t size = 0;
    if (vips_image_get_typeof(image, field) == 0 || vips_image_get_blob(image, field, &data, &size) != 0) {
        return {};
    }
    return std::string(static_cast<const char*>(data), size);
}

// The "exif" object of a file whose header `header` is (null when libvips
// cannot read it). HEIF, PNG and WebP keep EXIF where their decoder finds it,
// and for HEIF it is the only way: exiv2 0.27 does not read HEIF files. A
// PNG or WebP whose decoder found no EXIF block is still asked of exiv2,
// which also reads the text chunks older programs put EXIF in.
std::string exifJsonOf(const uint8_t* data, size_t size, VipsImage* header, const std::string& format) {
    const bool fromDecoder = format == "heif" || format == "png" || format == "webp";
    if (header != nullptr && fromDecoder) {
        const std::string exif = blobOf(header, VIPS_META_EXIF_NAME);
        if (!exif.empty() || format == "heif") {
            return readExifBlobJson(reinterpret_cast<const uint8_t*>(exif.data()), exif.size(),
                                    blobOf(header, VIPS_META_XMP_NAME));
        }
    }
    return readExifJson(data, size);
}

EncodedImage saveJpeg(VipsImage* image, int quality) {
    EncodedImage out;
    check(vips_jpegsave_buffer(image, &out.data, &out.size, "Q", quality, nullptr), "cannot encode the JPEG");
    return out;
}

EncodedImage savePng(VipsImage* image) {
    EncodedImage out;
    check(vips_pngsave_buffer(image, &out.data, &out.size, nullptr), "cannot encode the PNG");
    return out;
}

// The picture reduced so that it covers width x height exactly (centre crop),
// blurred with `sigma` at that size. Big blurs are computed on a copy reduced
// by up to `reduction` and enlarged again: a Gaussian of sigma 300 has nothing
// left to show at 1/75 of the size, and blurring there costs almost nothing.
struct ReducedCover {
    VipsHandle image;
    double factor = 1.0; // full size / reduced size
};

ReducedCover blurredCover(const uint8_t* data, size_t size, int width, int height, double reduction,
                          double sigma, bool toSrgb = false) {
    reduction = std::clamp(reduction, 1.0, std::max(1.0, std::min(width, height) / 8.0));
    ReducedCover cover;
    const int smallWidth = std::max(1, static_cast<int>(std::lround(width / reduction)));
    const int smallHeight = std::max(1, static_cast<int>(std::lround(height / reduction)));
    cover.factor = static_cast<double>(width) / smallWidth;
    VipsImage* thumb = nullptr;
    check(vips_thumbnail_buffer(const_cast<uint8_t*>(data), size, &thumb, smallWidth, "height", smallHeight,
                                "crop", VIPS_INTERESTING_CENTRE, "size", VIPS_SIZE_BOTH, "fail_on",
                                kPhotoFailOn, nullptr),
          "cannot reduce the image");
    VipsHandle small = flattenOnWhite(toDisplay(VipsHandle(thumb), false));
    if (toSrgb) {
        small = inSrgb(std::move(small));
    }
    const double smallSigma = sigma / cover.factor;
    if (smallSigma >= 0.3) {
        VipsImage* blurredImage = nullptr;
        check(vips_gaussblur(small.get(), &blurredImage, smallSigma, nullptr), "cannot blur the image");
        small.reset(blurredImage);
    }
    cover.image = std::move(small);
    return cover;
}

// The image computed once and held in memory, readable any number of times.
VipsHandle inMemory(VipsImage* image) {
    VipsImage* memory = vips_image_copy_memory(image);
    if (memory == nullptr) {
        fail("out of memory");
    }
    return VipsHandle(memory);
}

// Enlarges a reduced, smooth image to exactly width x height. Interpolating
// every one of 30 million pixels costs more than encoding them, so the
// interpolation stops `block` times short of the full size and plain pixel
// repetition does the rest: on a picture this smooth neighbouring values
// differ by a level or two, and blocks of a few pixels cannot be seen.
VipsHandle enlargeTo(VipsHandle small, int width, int height, int block) {
    VipsImage* in = small.get();
    if (in->Xsize == width && in->Ysize == height) {
        return small;
    }
    block = std::clamp(block, 1, 8);
    const int stepWidth = (width + block - 1) / block;
    const int stepHeight = (height + block - 1) / block;
    // The reduced copy is tiny: keep it in memory so that the enlargement
    // does not recompute it for every tile.
    VipsHandle large = inMemory(in);
    VipsImage* memory = large.get();
    if (memory->Xsize != stepWidth || memory->Ysize != stepHeight) {
        VipsImage* resized = nullptr;
        check(vips_resize(memory, &resized, static_cast<double>(stepWidth) / memory->Xsize, "vscale",
                          static_cast<double>(stepHeight) / memory->Ysize, "kernel", VIPS_KERNEL_LINEAR,
                          nullptr),
              "cannot enlarge the image");
        large.reset(resized);
    }
    if (block > 1) {
        VipsImage* zoomed = nullptr;
        check(vips_zoom(large.get(), &zoomed, block, block, nullptr), "cannot enlarge the image");
        large.reset(zoomed);
    }
    VipsImage* current = large.get();
    if (current->Xsize != width || current->Ysize != height) {
        VipsImage* fitted = nullptr;
        check(vips_embed(current, &fitted, 0, 0, std::max(width, current->Xsize),
                         std::max(height, current->Ysize), "extend", VIPS_EXTEND_COPY, nullptr),
              "cannot enlarge the image");
        large.reset(fitted);
        VipsImage* cropped = nullptr;
        check(vips_extract_area(large.get(), &cropped, 0, 0, width, height, nullptr),
              "cannot enlarge the image");
        large.reset(cropped);
    }
    return large;
}

// How far pixel repetition may go for a picture whose finest detail is a
// Gaussian of `sigma` full-size pixels.
int repetitionFor(double sigma) {
    return static_cast<int>(std::floor(sigma / 12.0));
}

// A canvas reduced so that its longer side is exactly longEdge; the shorter
// side is rounded to the nearest pixel. For an exact output size, the canvas
// scaled to fit inside width x height and placed at (left, top) on it.
struct Reduction {
    double factor = 1.0;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
};

Reduction reductionTo(int width, int height, int longEdge) {
    const int longer = std::max(width, height);
    Reduction r;
    r.factor = static_cast<double>(longEdge) / longer;
    r.width = width == longer ? longEdge : std::max(1, static_cast<int>(std::lround(width * r.factor)));
    r.height = height == longer ? longEdge : std::max(1, static_cast<int>(std::lround(height * r.factor)));
    return r;
}

OutputSize outputOf(const ExportChoices& choices) {
    return OutputSize{choices.longEdge, choices.outputWidth, choices.outputHeight};
}

// What the canvas is written as for `output`; `scaled` says whether that is
// anything but the canvas itself.
Reduction writtenFor(int width, int height, const OutputSize& output, bool* scaled) {
    if (output.width > 0 && output.height > 0) {
        Reduction r;
        r.factor =
            std::min(static_cast<double>(output.width) / width, static_cast<double>(output.height) / height);
        r.width = output.width;
        r.height = output.height;
        // Centred: the scaled canvas may fall short of a side by less than a
        // pixel, or by whole margins when its ratio differs.
        r.left = (output.width - std::min(output.width, static_cast<int>(std::lround(width * r.factor)))) / 2;
        r.top =
            (output.height - std::min(output.height, static_cast<int>(std::lround(height * r.factor)))) / 2;
        *scaled = output.width != width || output.height != height;
        return r;
    }
    *scaled = output.longEdge > 0 && std::max(width, height) > output.longEdge;
    return *scaled ? reductionTo(width, height, output.longEdge) : Reduction{1.0, width, height};
}

// The upright photo decoded straight at width x height: a JPEG is shrunk
// while it is decoded (by 2, 4 or 8) and only the rest is resampled, so a
// frame for a small long edge never holds the whole photo's pixels.
// `header` is the photo's header: a CMYK photo is converted to sRGB by its
// profile on the way and then carries sRGB's, as toDisplay does for a whole
// decode (left alone, the thumbnailer keeps the CMYK profile on RGB pixels).
VipsHandle decodedAt(const uint8_t* data, size_t size, VipsImage* header, int width, int height) {
    VipsImage* thumb = nullptr;
    const bool cmyk = vips_image_guess_interpretation(header) == VIPS_INTERPRETATION_CMYK;
    check(cmyk ? vips_thumbnail_buffer(const_cast<uint8_t*>(data), size, &thumb, width, "height", height,
                                       "size", VIPS_SIZE_FORCE, "fail_on", kPhotoFailOn, "export_profile",
                                       "srgb", nullptr)
               : vips_thumbnail_buffer(const_cast<uint8_t*>(data), size, &thumb, width, "height", height,
                                       "size", VIPS_SIZE_FORCE, "fail_on", kPhotoFailOn, nullptr),
          "cannot decode the photo");
    VipsHandle image(thumb);
    // The thumbnailer may land a pixel off the size asked for.
    if (thumb->Xsize != width || thumb->Ysize != height) {
        VipsImage* fitted = nullptr;
        check(vips_embed(thumb, &fitted, 0, 0, width, height, "extend", VIPS_EXTEND_COPY, nullptr),
              "cannot decode the photo");
        image.reset(fitted);
    }
    return image;
}

// The overlay's pixels (sRGB with alpha) and where they go on the canvas.
// With factor < 1 the canvas is written reduced, and the overlay is reduced
// with it (through premultiplied alpha, so that no dark fringe appears
// around the texts), as if the full canvas had been reduced; likewise
// enlarged for an exact output size larger than the canvas.
struct Ink {
    VipsHandle image;
    int x = 0;
    int y = 0;
};

Ink inkOf(const uint8_t* overlay, size_t length, int x, int y, double factor) {
    const bool reduce = factor != 1.0;
    Source layer =
        openSource(overlay, length, reduce ? VIPS_ACCESS_RANDOM : VIPS_ACCESS_SEQUENTIAL, "overlay");
    Ink ink{toDisplay(std::move(layer.image), false), x, y};
    if (!reduce) {
        return ink;
    }
    VipsImage* in = ink.image.get();
    const bool alpha = vips_image_hasalpha(in);
    if (alpha) {
        VipsImage* premultiplied = nullptr;
        check(vips_premultiply(in, &premultiplied, nullptr), "cannot scale the overlay");
        ink.image.reset(premultiplied);
    }
    VipsImage* resized = nullptr;
    check(vips_resize(ink.image.get(), &resized, factor, nullptr), "cannot scale the overlay");
    ink.image.reset(resized);
    if (alpha) {
        VipsImage* straight = nullptr;
        check(vips_unpremultiply(ink.image.get(), &straight, nullptr), "cannot scale the overlay");
        ink.image.reset(straight);
    }
    ink.x = static_cast<int>(std::lround(x * factor));
    ink.y = static_cast<int>(std::lround(y * factor));
    return ink;
}

// The part of the canvas the ink covers (empty when it misses the canvas).
VipsRect inkRegion(const Ink& ink, const VipsImage* canvas) {
    VipsRect region{ink.x, ink.y, ink.image.get()->Xsize, ink.image.get()->Ysize};
    const VipsRect whole{0, 0, canvas->Xsize, canvas->Ysize};
    vips_rect_intersectrect(&region, &whole, &region);
    return region;
}

// The ink blended over the canvas. Only `region` is blended, over the pixels
// `under` has there (null: white), and put back: blending all of a 30
// megapixel canvas for a bar of texts would cost more than encoding it.
// `under` must be readable a second time beside the canvas (a streaming
// decoder cannot be).
VipsHandle blendInk(VipsHandle canvas, VipsImage* under, const Ink& ink, const VipsRect& region) {
    VipsHandle patch;
    if (under != nullptr) {
        VipsImage* part = nullptr;
        check(vips_extract_area(under, &part, region.left, region.top, region.width, region.height, nullptr),
              "cannot lay the overlay");
        patch = VipsHandle(part);
    } else {
        VipsImage* black = nullptr;
        check(vips_black(&black, region.width, region.height, "bands", canvas.get()->Bands, nullptr),
              "cannot lay the overlay");
        VipsHandle blackHeld(black);
        VipsImage* white = nullptr;
        check(vips_linear1(black, &white, 1.0, 255.0, "uchar", TRUE, nullptr), "cannot lay the overlay");
        VipsHandle whiteHeld(white);
        VipsImage* typed = nullptr;
        check(vips_copy(white, &typed, "interpretation", canvas.get()->Type, nullptr),
              "cannot lay the overlay");
        patch = VipsHandle(typed);
    }
    VipsImage* blended = nullptr;
    check(vips_composite2(patch.get(), ink.image.get(), &blended, VIPS_BLEND_MODE_OVER, "x",
                          ink.x - region.left, "y", ink.y - region.top, nullptr),
          "cannot lay the overlay");
    VipsHandle flat = flattenOnWhite(VipsHandle(blended));
    VipsImage* inserted = nullptr;
    check(vips_insert(canvas.get(), flat.get(), &inserted, region.left, region.top, nullptr),
          "cannot lay the overlay");
    return VipsHandle(inserted);
}

} // namespace

namespace {

// What compressImage reports about its source, filled in step by step so
// that a failure still tells what could be learned.
struct SourceFacts {
    std::optional<int64_t> width;
    std::optional<int64_t> height;
    std::string format;
    std::string exifJson = "{}";
    std::string jpegJson; // how a JPEG was coded (not a RAW file's preview)

    std::string json(const std::string& problem = {}) const {
        return sourceInfoJson(width, height, format, exifJson, problem, jpegJson);
    }
};

// `facts` may come filled (a RAW file's, whose embedded JPEG `input` is):
// then they are what is reported.
EncodedImage compressFilling(const uint8_t* input, size_t length, uint32_t width, uint32_t height,
                             int quality, SourceFacts& facts, bool factsGiven, std::string& infoJson) {
    const std::string format = loaderFormat(input, length);
    if (!factsGiven) {
        facts.format = format;
    }
    if (format == "heif") {
        // Refused before libheif reads a byte; the declared size tells why.
        const HeifHeader heif = readHeifHeader(input, length);
        if (heif.ok() && !factsGiven) {
            facts.width = heif.width;
            facts.height = heif.height;
            infoJson = facts.json();
        }
        checkHeif(heif, "input");
    }
    VipsHandle header(format.empty() ? nullptr
                                     : vips_image_new_from_buffer(input, length, "", "access",
                                                                  VIPS_ACCESS_SEQUENTIAL, nullptr));
    if (!factsGiven) {
        facts.exifJson = exifJsonOf(input, length, header.get(), format);
    }
    infoJson = facts.json();
    if (!header) {
        // Cut within its headers, a file still says what it is.
        checkComplete(input, length, format, "input");
        fail("input is not an image in a supported format");
    }
    const bool swap = vips_image_get_orientation_swap(header.get());
    const int64_t uprightWidth = swap ? header.get()->Ysize : header.get()->Xsize;
    const int64_t uprightHeight = swap ? header.get()->Xsize : header.get()->Ysize;
    if (!factsGiven || !facts.width || !facts.height) {
        facts.width = uprightWidth;
        facts.height = uprightHeight;
    }
    if (!factsGiven && format == "jpeg") {
        // How a JPEG was coded: its block grid decides where a frame can keep it.
        if (const std::optional<JpegFacts> coding = readJpegFacts(input, length)) {
            facts.jpegJson = jpegFactsJson(*coding, vips_image_get_orientation(header.get()));
        }
    }
    infoJson = facts.json();
    checkPixels(uprightWidth, uprightHeight, "input");
    checkComplete(input, length, format, "input");

    int boxWidth = VIPS_MAX_COORD;
    int boxHeight = VIPS_MAX_COORD;
    double scale = 0;
    if (width > 0 && height == 0) {
        boxWidth = static_cast<int>(std::min<uint32_t>(width, VIPS_MAX_COORD));
        scale = static_cast<double>(boxWidth) / uprightWidth;
    } else if (height > 0) {
        boxHeight = static_cast<int>(std::min<uint32_t>(height, VIPS_MAX_COORD));
        scale = static_cast<double>(boxHeight) / uprightHeight;
    } else {
        fail("no target size given");
    }
    checkCanvas(std::max<int64_t>(1, std::llround(uprightWidth * scale)),
                std::max<int64_t>(1, std::llround(uprightHeight * scale)));

    // Decoding happens while the result is encoded: a damaged file fails
    // there, and only then can the cause be told.
    try {
        VipsImage* thumb = nullptr;
        check(vips_thumbnail_buffer(const_cast<uint8_t*>(input), length, &thumb, boxWidth, "height",
                                    boxHeight, "fail_on", kPhotoFailOn, nullptr),
              "cannot decode the image");
        VipsHandle image = withoutMetadata(toDisplay(VipsHandle(thumb), true).get());
        if (format == "png" || vips_image_hasalpha(image.get())) {
            return savePng(image.get());
        }
        return saveJpeg(image.get(), std::clamp(quality, 1, 100));
    } catch (const PhotoProblem&) {
        throw;
    } catch (const Failure& failure) {
        throw PhotoProblem(PhotoProblem::damaged, std::string("input cannot be decoded: ") + failure.what());
    }
}

} // namespace

EncodedImage compress(const uint8_t* input, size_t length, uint32_t width, uint32_t height, int quality,
                      std::string& infoJson) {
    SourceFacts facts;
    infoJson = facts.json();
    if (input == nullptr || length == 0) {
        fail("input is empty");
    }
    try {
        // A RAW file is framed from the JPEG it holds; what it tells of the
        // camera is read from the RAW file itself (maker notes included).
        if (const std::unique_ptr<RawPhoto> raw = RawPhoto::open(input, length)) {
            facts.format = "raw";
            facts.exifJson = raw->exifJson();
            infoJson = facts.json();
            const RawPhoto::Picture picture = raw->picture(RawUse::preview);
            facts.width = picture.width;
            facts.height = picture.height;
            infoJson = facts.json();
            return compressFilling(reinterpret_cast<const uint8_t*>(picture.jpeg.data()), picture.jpeg.size(),
                                   width, height, quality, facts, true, infoJson);
        }
        return compressFilling(input, length, width, height, quality, facts, false, infoJson);
    } catch (const PhotoProblem& problem) {
        infoJson = facts.json(problem.code());
        throw;
    }
}

std::string exifJson(const uint8_t* input, size_t length) {
    if (input == nullptr || length == 0) {
        return "{}";
    }
    const std::string format = loaderFormat(input, length);
    VipsHandle header(format.empty() ? nullptr
                                     : vips_image_new_from_buffer(input, length, "", "access",
                                                                  VIPS_ACCESS_SEQUENTIAL, nullptr));
    return exifJsonOf(input, length, header.get(), format);
}

EncodedImage autoRotate(const uint8_t* input, size_t length) {
    Source source = openSource(input, length, VIPS_ACCESS_SEQUENTIAL, "input");
    if (!needsRotation(source.image.get())) {
        EncodedImage same;
        same.data = g_memdup2(input, length);
        same.size = length;
        return same;
    }
    source = openSource(input, length, VIPS_ACCESS_RANDOM, "input");
    VipsImage* rotated = nullptr;
    check(vips_autorot(source.image.get(), &rotated, nullptr), "cannot turn the image upright");
    VipsHandle image = flattenOnWhite(toDisplay(VipsHandle(rotated), true));
    attachFileExif(source.image.get(), input, length);
    VipsHandle out = withMetadataOf(image.get(), source.image.get(), image.get());
    return saveJpeg(out.get(), kRotateQuality);
}

// True when the overlay has no visible pixel (the preview and the blurred
// frame pass an empty overlay): then there is nothing to blend.
bool isInvisible(VipsImage* ink) {
    if (!vips_image_hasalpha(ink)) {
        return false;
    }
    VipsImage* alpha = nullptr;
    check(vips_extract_band(ink, &alpha, ink->Bands - 1, nullptr), "cannot read the overlay");
    VipsHandle held(alpha);
    double highest = 0;
    check(vips_max(alpha, &highest, nullptr), "cannot read the overlay");
    return highest <= 0;
}

namespace {

// The overlay's size, and whether it shows anything at all; absent or
// invisible overlays are not blended.
struct OverlayHeader {
    bool visible = false;
    int width = 0;
    int height = 0;
};

OverlayHeader overlayHeader(const uint8_t* overlay, size_t overlayLength) {
    OverlayHeader header;
    if (overlay == nullptr || overlayLength == 0) {
        return header;
    }
    Source layer = openSource(overlay, overlayLength, VIPS_ACCESS_SEQUENTIAL, "overlay");
    header.width = layer.image.get()->Xsize;
    header.height = layer.image.get()->Ysize;
    header.visible = !isInvisible(layer.image.get());
    return header;
}

// The canvas as it is written: reduced to the long edge when it is larger,
// or scaled to an exact size, so only that size must fit the limits. A
// panorama on a 100:1 canvas is never held at full size when it is written
// with a long edge of 4096; the full size only has to be a size libvips can
// compute with.
void checkWrittenCanvas(int64_t width, int64_t height, const OutputSize& output) {
    const bool exact = output.width > 0 && output.height > 0;
    if (!exact && (output.longEdge <= 0 || std::max(width, height) <= output.longEdge)) {
        checkCanvas(width, height);
        return;
    }
    if (width <= 0 || height <= 0 || width > VIPS_MAX_COORD || height > VIPS_MAX_COORD) {
        fail("canvas of " + std::to_string(width) + " x " + std::to_string(height) +
             " pixels is out of range");
    }
    if (exact) {
        checkCanvas(output.width, output.height);
        return;
    }
    const Reduction written = reductionTo(static_cast<int>(width), static_cast<int>(height), output.longEdge);
    checkCanvas(written.width, written.height);
}

void checkExportChoices(int quality, const OutputSize& output) {
    if ((quality < 1 && quality != ExportChoices::kQualityOfPhoto) || quality > 100) {
        fail("quality must be between 1 and 100");
    }
    if (output.longEdge < 0) {
        fail("long edge must not be negative");
    }
    if (output.width < 0 || output.height < 0 || (output.width > 0) != (output.height > 0)) {
        fail("an output size needs a width and a height");
    }
}

// A rectangle of the full-size canvas on the canvas reduced by `factor`.
VipsRect reducedRect(const VipsRect& full, double factor, const Reduction& canvas) {
    const int left =
        std::clamp(static_cast<int>(std::lround(full.left * factor)) + canvas.left, 0, canvas.width - 1);
    const int top =
        std::clamp(static_cast<int>(std::lround(full.top * factor)) + canvas.top, 0, canvas.height - 1);
    const int width = std::clamp(static_cast<int>(std::lround(full.width * factor)), 1, canvas.width - left);
    const int height =
        std::clamp(static_cast<int>(std::lround(full.height * factor)), 1, canvas.height - top);
    return VipsRect{left, top, width, height};
}

// The quality an export writes at: the one asked for, or the photo's own.
int writtenQuality(int asked, const std::optional<JpegFacts>& facts) {
    if (asked != ExportChoices::kQualityOfPhoto) {
        return asked;
    }
    return facts && facts->quality > 0 ? facts->quality : kCompositeQuality;
}

// The frame's ink with its sRGB colours converted into the colour space of
// `photo` (its pixels as they will be written, with their profile).
VipsHandle inFrameColours(VipsHandle ink, VipsImage* photo, ExportReport& report) {
    const std::string profile = profileOf(photo);
    if (showsSrgbAsIs(profile)) {
        return ink;
    }
    report.frameColoursConverted = true;
    return inkInProfile(std::move(ink), profile);
}

// The export's JPEG: a JPEG photo re-encoded with its own sampling and
// progression (turned with it when it lay sideways), anything else as
// libvips would choose.
EncodedImage encodeExport(VipsImage* image, int quality, const std::optional<JpegFacts>& facts, bool sideways,
                          ExportReport& report) {
    JpegLook look = facts ? JpegLook::of(*facts, sideways) : JpegLook{};
    look.quality = quality;
    report.quality = quality;
    report.subsampling = image->Bands == 1 ? "grey" : look.subsampling();
    return writeJpeg(image, look);
}

// The export with the photo's coded data kept, when it can be: a JPEG placed
// unscaled, whose colours stay as they are. None (and the reason in the
// report) otherwise.
std::optional<EncodedImage> keptJpeg(const uint8_t* base, size_t baseLength, const uint8_t* overlay,
                                     size_t overlayLength, bool hasOverlay, int canvasWidth, int canvasHeight,
                                     int photoX, int photoY, int overlayX, int overlayY, bool scaled,
                                     bool toSrgb, const std::optional<JpegFacts>& facts,
                                     const std::string& profile, int orientation, ExportReport& report) {
    if (!facts) {
        report.whyNotLossless = "the photo is not a JPEG";
        return std::nullopt;
    }
    if (scaled) {
        report.whyNotLossless = "the frame is scaled to a long edge";
        return std::nullopt;
    }
    if (toSrgb) {
        report.whyNotLossless = "the photo is converted to sRGB";
        return std::nullopt;
    }
    LosslessPlacement placement;
    placement.canvasWidth = canvasWidth;
    placement.canvasHeight = canvasHeight;
    placement.photoX = photoX;
    placement.photoY = photoY;
    // The ink in memory as plain RGBA: the frame is built from it in
    // place, and its pixels are read more than once.
    std::unique_ptr<void, decltype(&g_free)> inkPixels(nullptr, g_free);
    if (hasOverlay) {
        Ink layer = inkOf(overlay, overlayLength, overlayX, overlayY, 1.0);
        if (!showsSrgbAsIs(profile)) {
            layer.image = inkInProfile(std::move(layer.image), profile);
            report.frameColoursConverted = true;
        }
        VipsHandle rgba = std::move(layer.image);
        if (!vips_image_hasalpha(rgba.get())) {
            VipsImage* opaque = nullptr;
            check(vips_bandjoin_const1(rgba.get(), &opaque, 255.0, nullptr), "cannot read the overlay");
            rgba.reset(opaque);
        }
        VipsImage* cast = nullptr;
        check(vips_cast_uchar(rgba.get(), &cast, nullptr), "cannot read the overlay");
        rgba.reset(cast);
        if (rgba.get()->Bands != 4) {
            report.whyNotLossless = "the overlay is not RGBA";
            return std::nullopt;
        }
        size_t size = 0;
        inkPixels.reset(vips_image_write_to_memory(rgba.get(), &size));
        if (!inkPixels) {
            fail("cannot read the overlay");
        }
        placement.inkPixels = static_cast<const uint8_t*>(inkPixels.get());
        placement.inkWidth = rgba.get()->Xsize;
        placement.inkHeight = rgba.get()->Ysize;
        placement.inkX = layer.x;
        placement.inkY = layer.y;
    }
    std::string whyNot;
    std::optional<EncodedImage> kept = losslessFrame(base, baseLength, placement, whyNot);
    if (!kept) {
        report.whyNotLossless = whyNot;
        report.frameColoursConverted = false;
        return std::nullopt;
    }
    report.lossless = true;
    report.quality = facts->quality;
    report.subsampling = facts->uprightSubsampling(orientation);
    return kept;
}

} // namespace

std::string ExportReport::json() const {
    std::string out = "{\"lossless\":";
    out += lossless ? "true" : "false";
    if (!whyNotLossless.empty()) {
        out += ",\"whyNotLossless\":" + jsonQuoted(whyNotLossless);
    }
    out += ",\"quality\":" + std::to_string(quality);
    out += ",\"subsampling\":" + jsonQuoted(subsampling);
    out += ",\"convertedToSrgb\":";
    out += convertedToSrgb ? "true" : "false";
    out += ",\"frameColoursConverted\":";
    out += frameColoursConverted ? "true" : "false";
    out += '}';
    return out;
}

EncodedImage composite(const uint8_t* base, size_t baseLength, const uint8_t* overlay, size_t overlayLength,
                       int canvasWidth, int canvasHeight, int originX, int originY, int overlayX,
                       int overlayY, int quality, int longEdge) {
    // The exports of old know no quality of the photo.
    checkExportChoices(quality == ExportChoices::kQualityOfPhoto ? -1 : quality, OutputSize{longEdge, 0, 0});
    ExportChoices choices;
    choices.quality = quality;
    choices.longEdge = longEdge;
    ExportReport ignored;
    return composite(base, baseLength, overlay, overlayLength, canvasWidth, canvasHeight, originX, originY,
                     overlayX, overlayY, choices, ignored);
}

EncodedImage composite(const uint8_t* base, size_t baseLength, const uint8_t* overlay, size_t overlayLength,
                       int canvasWidth, int canvasHeight, int originX, int originY, int overlayX,
                       int overlayY, const ExportChoices& choices, ExportReport& report) {
    const OutputSize output = outputOf(choices);
    checkExportChoices(choices.quality, output);
    checkWrittenCanvas(canvasWidth, canvasHeight, output);
    bool scaled = false;
    const Reduction target = writtenFor(canvasWidth, canvasHeight, output, &scaled);
    if (std::abs(static_cast<int64_t>(originX)) > VIPS_MAX_COORD ||
        std::abs(static_cast<int64_t>(originY)) > VIPS_MAX_COORD) {
        fail("canvas origin is out of range");
    }
    const OverlayHeader layer = overlayHeader(overlay, overlayLength);
    bool hasOverlay = layer.visible;
    Source header = openSource(base, baseLength, VIPS_ACCESS_SEQUENTIAL, "base image");
    const std::optional<JpegFacts> facts =
        header.format == "jpeg" ? readJpegFacts(base, baseLength) : std::optional<JpegFacts>();
    const int quality = writtenQuality(choices.quality, facts);
    const std::string profile = profileOf(header.image.get());
    const bool toSrgb = choices.convertToSrgb && !showsSrgbAsIs(profile);
    // Nothing to place, nothing to lay over: the upright JPEG already is the
    // result, and decoding and encoding it again would only lose quality.
    if (!hasOverlay && !scaled && !toSrgb && (quality == kCompositeQuality || choices.keepJpegData) &&
        originX == 0 && originY == 0 && header.format == "jpeg" &&
        vips_image_guess_interpretation(header.image.get()) != VIPS_INTERPRETATION_CMYK &&
        header.image.get()->Xsize == canvasWidth && header.image.get()->Ysize == canvasHeight &&
        !needsRotation(header.image.get())) {
        EncodedImage same;
        same.data = g_memdup2(base, baseLength);
        same.size = baseLength;
        report.lossless = true;
        report.quality = facts ? facts->quality : quality;
        report.subsampling = facts ? facts->subsampling() : std::string();
        return same;
    }
    // Where the photo lands on the canvas, upright.
    const int orientation = vips_image_get_orientation(header.image.get());
    const bool sideways = orientation >= 5 && orientation <= 8;
    if (choices.keepJpegData) {
        if (std::optional<EncodedImage> kept = keptJpeg(
                base, baseLength, overlay, overlayLength, hasOverlay, canvasWidth, canvasHeight, -originX,
                -originY, overlayX, overlayY, scaled, toSrgb, facts, profile, orientation, report)) {
            return *kept;
        }
    }
    const int photoWidth = sideways ? header.image.get()->Ysize : header.image.get()->Xsize;
    const int photoHeight = sideways ? header.image.get()->Xsize : header.image.get()->Ysize;
    VipsRect placed{-originX, -originY, photoWidth, photoHeight};
    VipsRect region{overlayX, overlayY, layer.width, layer.height};
    Reduction written{1.0, canvasWidth, canvasHeight};
    if (scaled) {
        // The photo is decoded reduced and placed on the reduced canvas; the
        // overlay is reduced with it. Every position is the full canvas'
        // position times the factor, so the layout is the same as reducing
        // the full canvas, without ever decoding the whole photo.
        written = target;
        placed = VipsRect{static_cast<int>(std::lround(placed.left * written.factor)) + written.left,
                          static_cast<int>(std::lround(placed.top * written.factor)) + written.top,
                          std::max(1, static_cast<int>(std::lround(photoWidth * written.factor))),
                          std::max(1, static_cast<int>(std::lround(photoHeight * written.factor)))};
        // A pixel more all round: the reduced overlay's own rounding may
        // reach that far.
        region = VipsRect{static_cast<int>(std::lround(overlayX * written.factor)) + written.left - 1,
                          static_cast<int>(std::lround(overlayY * written.factor)) + written.top - 1,
                          static_cast<int>(std::lround(layer.width * written.factor)) + 2,
                          static_cast<int>(std::lround(layer.height * written.factor)) + 2};
    } else {
        header.image.reset();
    }

    // Only the part of the canvas under the overlay is blended. When that
    // part shows the photo, the photo is decoded into memory first: the
    // streaming decoder cannot be read twice (once for the canvas, once for
    // the blended part). An overlay on the white frame alone (the usual bar
    // of texts) is blended on a white patch and the photo keeps streaming.
    const VipsRect whole{0, 0, written.width, written.height};
    vips_rect_intersectrect(&region, &whole, &region);
    if (vips_rect_isempty(&region)) {
        hasOverlay = false;
    }
    VipsRect underPhoto;
    vips_rect_intersectrect(&region, &placed, &underPhoto);
    const bool overPhoto = hasOverlay && !vips_rect_isempty(&underPhoto);

    VipsHandle source;
    VipsHandle photo;
    if (scaled) {
        source = std::move(header.image);
        photo = flattenOnWhite(
            toDisplay(decodedAt(base, baseLength, source.get(), placed.width, placed.height), !hasOverlay));
        if (toSrgb) {
            photo = inSrgb(std::move(photo));
            report.convertedToSrgb = true;
        }
        if (overPhoto) {
            // Reduced, the photo is small enough to hold for the second read.
            photo = inMemory(photo.get());
        }
    } else {
        source = openUpright(base, baseLength, "base image",
                             overPhoto ? VIPS_ACCESS_RANDOM : VIPS_ACCESS_SEQUENTIAL);
        photo = flattenOnWhite(
            toDisplay(VipsHandle(static_cast<VipsImage*>(g_object_ref(source.get()))), !hasOverlay));
        if (toSrgb) {
            photo = inSrgb(std::move(photo));
            report.convertedToSrgb = true;
        }
    }
    VipsImage* embedded = nullptr;
    check(vips_embed(photo.get(), &embedded, placed.left, placed.top, written.width, written.height, "extend",
                     VIPS_EXTEND_WHITE, nullptr),
          "cannot place the base image");
    VipsHandle canvas(embedded);

    if (hasOverlay) {
        // Opened again: the visibility check above has consumed the
        // sequential decoder.
        Ink ink = inkOf(overlay, overlayLength, overlayX, overlayY, written.factor);
        ink.image = inFrameColours(std::move(ink.image), photo.get(), report);
        ink.x += written.left;
        ink.y += written.top;
        const VipsRect inked = inkRegion(ink, canvas.get());
        if (!vips_rect_isempty(&inked)) {
            VipsImage* under = overPhoto ? canvas.get() : nullptr;
            VipsHandle held(under ? static_cast<VipsImage*>(g_object_ref(under)) : nullptr);
            canvas = blendInk(std::move(canvas), under, ink, inked);
        }
    }
    attachFileExif(source.get(), base, baseLength);
    VipsHandle out = withMetadataOf(canvas.get(), source.get(), photo.get());
    return encodeExport(out.get(), quality, facts, sideways, report);
}

namespace {

// The blurred frame on its canvas: the photo's place, the shadow's softness
// and downward offset and the background's blur, all in canvas pixels.
struct BlurredFrame {
    int width = 0;
    int height = 0;
    VipsRect photo{};
    double shadowSoftness = 0;
    double shadowOffset = 0;
    double blur = 0;
};

// The canvas behind the photo: an enlarged, blurred copy of the photo (from
// its encoded file) with the photo's shadow. It is made from a small copy
// held in memory, so it can be read more than once.
VipsHandle blurredBackground(const uint8_t* input, size_t length, const BlurredFrame& frame,
                             bool toSrgb = false) {
    // Background and shadow are both smooth, so both are made on one reduced
    // copy; the reduction keeps the shadow's own softness at about 2 pixels.
    const double shadowSigma = frame.shadowSoftness / 2.0;
    double reduction = frame.blur > 0 ? frame.blur / kReducedSigma : 1.0;
    if (shadowSigma >= 2.0) {
        reduction = std::min(reduction, shadowSigma / 2.0);
    }
    ReducedCover cover =
        blurredCover(input, length, frame.width, frame.height, reduction, frame.blur, toSrgb);
    const double factor = cover.factor;
    VipsHandle background = std::move(cover.image);
    const int smallWidth = background.get()->Xsize;
    const int smallHeight = background.get()->Ysize;

    if (frame.shadowSoftness > 0 || frame.shadowOffset > 0) {
        const int x = static_cast<int>(std::lround(frame.photo.left / factor));
        const int y = static_cast<int>(std::lround((frame.photo.top + frame.shadowOffset) / factor));
        const int w = std::max(1, static_cast<int>(std::lround(frame.photo.width / factor)));
        const int h = std::max(1, static_cast<int>(std::lround(frame.photo.height / factor)));
        VipsImage* black = nullptr;
        check(vips_black(&black, w, h, nullptr), "cannot draw the shadow");
        VipsHandle rect(black);
        VipsImage* solid = nullptr;
        check(vips_linear1(rect.get(), &solid, 0.0, 1.0, nullptr), "cannot draw the shadow");
        rect.reset(solid);
        VipsImage* placedMask = nullptr;
        check(vips_embed(rect.get(), &placedMask, x, y, smallWidth, smallHeight, "extend", VIPS_EXTEND_BLACK,
                         nullptr),
              "cannot draw the shadow");
        VipsHandle mask(placedMask);
        const double maskSigma = std::max(0.5, shadowSigma / factor);
        VipsImage* softMask = nullptr;
        check(vips_gaussblur(mask.get(), &softMask, maskSigma, "precision", VIPS_PRECISION_FLOAT, nullptr),
              "cannot draw the shadow");
        mask.reset(softMask);
        // Light left after the shadow: 1 - opacity * mask.
        VipsImage* light = nullptr;
        check(vips_linear1(mask.get(), &light, -kShadowOpacity, 1.0, nullptr), "cannot draw the shadow");
        mask.reset(light);
        VipsImage* shaded = nullptr;
        check(vips_multiply(background.get(), mask.get(), &shaded, nullptr), "cannot draw the shadow");
        VipsHandle shadedHandle(shaded);
        VipsImage* shaded8 = nullptr;
        check(vips_cast_uchar(shaded, &shaded8, nullptr), "cannot draw the shadow");
        background.reset(shaded8);
    }

    const double finest = frame.shadowSoftness > 0 ? std::min(frame.blur, shadowSigma) : frame.blur;
    // Held in memory also when no enlargement follows (a tiny blur): the
    // overlay's patch reads the background a second time.
    return enlargeTo(inMemory(background.get()), frame.width, frame.height, repetitionFor(finest));
}

void checkBlurValues(int left, int top, int right, int bottom, int shadowSoftness, int shadowOffset,
                     float blur) {
    if (left < 0 || top < 0 || right < 0 || bottom < 0) {
        fail("margins must not be negative");
    }
    if (!std::isfinite(blur) || blur < 0 || shadowSoftness < 0 || shadowOffset < 0) {
        fail("blur and shadow values must be finite and not negative");
    }
}

} // namespace

EncodedImage blurShadow(const uint8_t* input, size_t length, int left, int top, int right, int bottom,
                        int shadowSoftness, int shadowOffset, float blur) {
    checkBlurValues(left, top, right, bottom, shadowSoftness, shadowOffset, blur);
    VipsHandle source = openUpright(input, length, "photo");
    VipsHandle photo =
        flattenOnWhite(toDisplay(VipsHandle(static_cast<VipsImage*>(g_object_ref(source.get()))), false));
    const int photoWidth = photo.get()->Xsize;
    const int photoHeight = photo.get()->Ysize;
    const int64_t canvasWidth = static_cast<int64_t>(photoWidth) + left + right;
    const int64_t canvasHeight = static_cast<int64_t>(photoHeight) + top + bottom;
    checkCanvas(canvasWidth, canvasHeight);
    const BlurredFrame frame{static_cast<int>(canvasWidth),
                             static_cast<int>(canvasHeight),
                             VipsRect{left, top, photoWidth, photoHeight},
                             static_cast<double>(shadowSoftness),
                             static_cast<double>(shadowOffset),
                             static_cast<double>(blur)};
    VipsHandle large = blurredBackground(input, length, frame);
    VipsImage* framed = nullptr;
    check(vips_insert(large.get(), photo.get(), &framed, left, top, nullptr), "cannot place the photo");
    VipsHandle canvas(framed);
    attachFileExif(source.get(), input, length);
    VipsHandle out = withMetadataOf(canvas.get(), source.get(), photo.get());
    return saveJpeg(out.get(), kCompositeQuality);
}

EncodedImage blurredExport(const uint8_t* photoData, size_t photoLength, const uint8_t* overlay,
                           size_t overlayLength, int left, int top, int right, int bottom, int shadowSoftness,
                           int shadowOffset, float blur, int overlayX, int overlayY, int quality,
                           int longEdge) {
    checkExportChoices(quality == ExportChoices::kQualityOfPhoto ? -1 : quality, OutputSize{longEdge, 0, 0});
    ExportChoices choices;
    choices.quality = quality;
    choices.longEdge = longEdge;
    ExportReport ignored;
    return blurredExport(photoData, photoLength, overlay, overlayLength, left, top, right, bottom,
                         shadowSoftness, shadowOffset, blur, overlayX, overlayY, choices, ignored);
}

EncodedImage blurredExport(const uint8_t* photoData, size_t photoLength, const uint8_t* overlay,
                           size_t overlayLength, int left, int top, int right, int bottom, int shadowSoftness,
                           int shadowOffset, float blur, int overlayX, int overlayY,
                           const ExportChoices& choices, ExportReport& report) {
    const OutputSize output = outputOf(choices);
    checkBlurValues(left, top, right, bottom, shadowSoftness, shadowOffset, blur);
    checkExportChoices(choices.quality, output);
    Source header = openSource(photoData, photoLength, VIPS_ACCESS_SEQUENTIAL, "photo");
    const bool swap = vips_image_get_orientation_swap(header.image.get());
    const int photoWidth = swap ? header.image.get()->Ysize : header.image.get()->Xsize;
    const int photoHeight = swap ? header.image.get()->Xsize : header.image.get()->Ysize;
    const int64_t canvasWidth = static_cast<int64_t>(photoWidth) + left + right;
    const int64_t canvasHeight = static_cast<int64_t>(photoHeight) + top + bottom;
    checkWrittenCanvas(canvasWidth, canvasHeight, output);
    const OverlayHeader layer = overlayHeader(overlay, overlayLength);
    const std::optional<JpegFacts> facts =
        header.format == "jpeg" ? readJpegFacts(photoData, photoLength) : std::optional<JpegFacts>();
    const int quality = writtenQuality(choices.quality, facts);
    const bool toSrgb = choices.convertToSrgb && !showsSrgbAsIs(profileOf(header.image.get()));
    if (choices.keepJpegData) {
        report.whyNotLossless = "the photo lies on its own blurred copy";
    }

    // With a long edge or an exact size the whole frame is built at the
    // written size: the photo decoded reduced, margins, shadow, blur and
    // overlay scaled by the same factor. The blurred background covers the
    // whole written size, so an exact size's extra room is blurred too.
    bool scaled = false;
    const Reduction written =
        writtenFor(static_cast<int>(canvasWidth), static_cast<int>(canvasHeight), output, &scaled);
    const double f = written.factor;
    BlurredFrame frame{written.width,      written.height,   VipsRect{left, top, photoWidth, photoHeight},
                       shadowSoftness * f, shadowOffset * f, blur * f};
    if (scaled) {
        frame.photo = reducedRect(frame.photo, f, written);
    }

    // The overlay usually lies on the blurred margin only: then it is blended
    // on the background, which can be read twice, and the photo streams from
    // its decoder. Over the photo, the photo is held in memory.
    bool hasOverlay = layer.visible;
    // Reduced, a pixel more all round: the reduced overlay's own rounding
    // may reach that far.
    const int pad = scaled ? 1 : 0;
    VipsRect region{static_cast<int>(std::lround(overlayX * f)) + written.left - pad,
                    static_cast<int>(std::lround(overlayY * f)) + written.top - pad,
                    static_cast<int>(std::lround(layer.width * f)) + 2 * pad,
                    static_cast<int>(std::lround(layer.height * f)) + 2 * pad};
    const VipsRect whole{0, 0, written.width, written.height};
    vips_rect_intersectrect(&region, &whole, &region);
    VipsRect underPhoto;
    vips_rect_intersectrect(&region, &frame.photo, &underPhoto);
    const bool overPhoto = hasOverlay && !vips_rect_isempty(&underPhoto);

    VipsHandle decoded =
        scaled ? decodedAt(photoData, photoLength, header.image.get(), frame.photo.width, frame.photo.height)
               : openUpright(photoData, photoLength, "photo",
                             overPhoto ? VIPS_ACCESS_RANDOM : VIPS_ACCESS_SEQUENTIAL);
    VipsHandle photo = flattenOnWhite(toDisplay(std::move(decoded), false));
    if (toSrgb) {
        // The background is made from the photo's file on its own: it is
        // converted with the photo.
        photo = inSrgb(std::move(photo));
        report.convertedToSrgb = true;
    }
    if (scaled && overPhoto) {
        photo = inMemory(photo.get());
    }
    VipsHandle background = blurredBackground(photoData, photoLength, frame, toSrgb);
    VipsImage* framed = nullptr;
    check(vips_insert(background.get(), photo.get(), &framed, frame.photo.left, frame.photo.top, nullptr),
          "cannot place the photo");
    VipsHandle canvas(framed);

    if (hasOverlay) {
        Ink ink = inkOf(overlay, overlayLength, overlayX, overlayY, f);
        ink.image = inFrameColours(std::move(ink.image), photo.get(), report);
        ink.x += written.left;
        ink.y += written.top;
        const VipsRect inked = inkRegion(ink, canvas.get());
        if (!vips_rect_isempty(&inked)) {
            VipsImage* under = overPhoto ? canvas.get() : background.get();
            VipsHandle held(static_cast<VipsImage*>(g_object_ref(under)));
            canvas = blendInk(std::move(canvas), under, ink, inked);
        }
    }
    attachFileExif(header.image.get(), photoData, photoLength);
    VipsHandle out = withMetadataOf(canvas.get(), header.image.get(), photo.get());
    return encodeExport(out.get(), quality, facts, swap, report);
}

EncodedImage blurred(const uint8_t* input, size_t length, float blur, float scale) {
    if (!(scale > 0.0f && scale <= 1.0f)) {
        scale = 1.0f;
    }
    if (!std::isfinite(blur) || blur < 0) {
        blur = 0;
    }
    Source source = openSource(input, length, VIPS_ACCESS_SEQUENTIAL, "input");
    const bool swap = vips_image_get_orientation_swap(source.image.get());
    const int64_t uprightWidth = swap ? source.image.get()->Ysize : source.image.get()->Xsize;
    const int64_t uprightHeight = swap ? source.image.get()->Xsize : source.image.get()->Ysize;
    const int width = std::max(1, static_cast<int>(std::lround(uprightWidth * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(uprightHeight * scale)));
    ReducedCover cover = blurredCover(input, length, width, height, blur / kReducedSigma, blur);
    VipsHandle large = enlargeTo(std::move(cover.image), width, height, repetitionFor(blur));
    VipsHandle out = withoutMetadata(large.get());
    return saveJpeg(out.get(), 90);
}

} // namespace imagetool
