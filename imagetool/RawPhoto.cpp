#include "RawPhoto.h"

#include "ExifReader.h"
#include "Failure.h"
#include "TiffTags.h"
#include "VipsHandle.h"
#include "image_tool.h"

#include <exiv2/exiv2.hpp>
#include <libraw/libraw.h>
#include <vips/vips.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>

namespace imagetool {

namespace {

// exiv2's image types (Exiv2::ImageType; TIFF stands for NEF, ARW, PEF and
// DNG too).
constexpr int kTiffType = 4;
constexpr int kCr2Type = 7;
constexpr int kRafType = 8;
constexpr int kOrfType = 9;
constexpr int kRw2Type = 16;
constexpr int kBmffType = 19;

constexpr int kDecodedQuality = 95;

bool startsWith(const uint8_t* data, size_t size, size_t at, const char* text, size_t length) {
    return size >= at + length && std::memcmp(data + at, text, length) == 0;
}

// The signatures of the RAW families; anything else is not looked at by
// exiv2 here (a JPEG or PNG is never a RAW file).
bool mayBeRaw(const uint8_t* data, size_t size) {
    return startsWith(data, size, 0, "II*\0", 4) || startsWith(data, size, 0, "MM\0*", 4) ||
           startsWith(data, size, 0, "IIRO", 4) || startsWith(data, size, 0, "IIRS", 4) ||
           startsWith(data, size, 0, "MMOR", 4) || startsWith(data, size, 0, "IIU\0", 4) ||
           startsWith(data, size, 0, "FUJIFILMCCD-RAW", 15) || startsWith(data, size, 4, "ftypcrx ", 8);
}

long valueOf(const Exiv2::Exifdatum& datum) {
    try {
        return datum.count() > 0 ? datum.toLong() : -1;
    } catch (const Exiv2::AnyError&) {
    } catch (const std::exception&) {
    }
    return -1;
}

bool isRawType(int type) {
    switch (type) {
    case kCr2Type:
    case kRafType:
    case kOrfType:
    case kRw2Type:
    case kBmffType:
        return true;
    case kTiffType:
        return true; // told by tiffHoldsRawData before exiv2 read it
    default:
        return false;
    }
}

bool isStandaloneMarker(uint8_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

// A preview to frame: the JPEG and its stored (not upright) size.
// A preview to frame: its JPEG, held (exiv2 hands out copies) or where it
// lies in the RAW file (not copied until the framed JPEG is made).
struct Preview {
    std::string held;
    const uint8_t* data = nullptr;
    size_t size = 0;
    int width = 0;
    int height = 0;

    const uint8_t* bytes() const {
        return held.empty() ? data : reinterpret_cast<const uint8_t*>(held.data());
    }
    size_t length() const { return held.empty() ? size : held.size(); }

    int64_t pixels() const { return static_cast<int64_t>(width) * height; }
    int longEdge() const { return std::max(width, height); }
};

std::optional<Preview> previewOf(std::string bytes) {
    const JpegSize size = jpegSizeOf(bytes);
    if (size.width <= 0 || size.height <= 0) {
        return std::nullopt;
    }
    return Preview{std::move(bytes), nullptr, 0, size.width, size.height};
}

// The JPEG previews exiv2 finds, and the JPEG strips of reduced-resolution
// directories it hands out as TIFF previews (a DNG's full-size preview is a
// JPEG-compressed strip of a sub-directory, whose offsets count from the
// start of the file).
// Where in the file a JPEG of a directory lies.
struct Span {
    size_t offset = 0;
    size_t length = 0;
};

// The JPEGs the directories of a TIFF-structured RAW file point at, their
// offsets counting from the start of the file: a directory's
// JPEGInterchangeFormat, or its single strip when that is a whole JPEG (a
// DNG's or a CR2's preview). Only the largest is copied. The raw data itself
// is no candidate: its directory says CFA or LinearRaw, and a lossless JPEG
// has no frame jpegSizeOf knows.
std::optional<Preview> directoryPreview(const Exiv2::ExifData& exif, const uint8_t* data, size_t size) {
    const auto number = [&](const std::string& key) -> long {
        const auto datum = exif.findKey(Exiv2::ExifKey(key));
        return datum == exif.end() || datum->count() != 1 ? -1 : valueOf(*datum);
    };
    const auto within = [&](long offset, long length) {
        return offset >= 0 && length > 0 &&
               static_cast<uint64_t>(offset) + static_cast<uint64_t>(length) <= size &&
               startsWith(data, size, static_cast<size_t>(offset), "\xFF\xD8", 2);
    };
    std::optional<Span> best;
    JpegSize bestSize;
    for (const char* group : {"Image", "Image2", "Image3", "SubImage1", "SubImage2", "SubImage3", "SubImage4",
                              "SubImage5", "SubImage6", "SubImage7", "SubImage8", "SubImage9"}) {
        const std::string prefix = std::string("Exif.") + group + ".";
        const long photometric = number(prefix + "PhotometricInterpretation");
        if (photometric == 32803 || photometric == 34892) {
            continue;
        }
        for (const auto& [offsetKey, lengthKey] :
             {std::pair<const char*, const char*>{"JPEGInterchangeFormat", "JPEGInterchangeFormatLength"},
              std::pair<const char*, const char*>{"StripOffsets", "StripByteCounts"}}) {
            const long offset = number(prefix + offsetKey);
            const long length = number(prefix + lengthKey);
            if (!within(offset, length)) {
                continue;
            }
            const JpegSize found = jpegSizeOf(data + offset, static_cast<size_t>(length));
            if (found.width > 0 && found.height > 0 &&
                (!best || int64_t{found.width} * found.height > int64_t{bestSize.width} * bestSize.height)) {
                best = Span{static_cast<size_t>(offset), static_cast<size_t>(length)};
                bestSize = found;
            }
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return Preview{{}, data + best->offset, best->length, bestSize.width, bestSize.height};
}

// The largest JPEG preview of the RAW file. The directories of a TIFF-like
// file are read first, which is quick; exiv2's preview manager, which also
// knows the previews of maker notes, CR3 and RAF files, rebuilds every
// TIFF-coded preview it lists (most of a second for a 24 MP one), so it is
// asked only when they hold no large one.
std::optional<Preview> largestPreview(const Exiv2::Image& image, int type, const uint8_t* data, size_t size) {
    std::optional<Preview> best;
    if (type == kTiffType || type == kCr2Type || type == kOrfType || type == kRw2Type) {
        best = directoryPreview(image.exifData(), data, size);
        if (best && best->longEdge() >= RawPhoto::kMinPreviewEdge) {
            return best;
        }
    }
    Exiv2::PreviewManager manager(image);
    for (const Exiv2::PreviewProperties& properties : manager.getPreviewProperties()) {
        if (properties.mimeType_ != "image/jpeg") {
            continue;
        }
        const Exiv2::PreviewImage preview = manager.getPreviewImage(properties);
        std::optional<Preview> candidate =
            previewOf(std::string(reinterpret_cast<const char*>(preview.pData()), preview.size()));
        if (candidate && (!best || candidate->pixels() > best->pixels())) {
            best = std::move(candidate);
        }
    }
    return best;
}

int orientationOf(const Exiv2::ExifData& exif) {
    const auto datum = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    const long value = datum == exif.end() ? 1 : valueOf(*datum);
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
}

// Frees LibRaw's processed picture on every way out.
struct ProcessedImage {
    libraw_processed_image_t* image = nullptr;
    ~ProcessedImage() {
        if (image) {
            LibRaw::dcraw_clear_mem(image);
        }
    }
};

// The upright size of LibRaw's full-size output, without decoding.
std::optional<std::pair<int64_t, int64_t>> decodedSize(const uint8_t* data, size_t size) {
    auto processor = std::make_unique<LibRaw>();
    if (processor->open_buffer(const_cast<uint8_t*>(data), size) != LIBRAW_SUCCESS ||
        processor->adjust_sizes_info_only() != LIBRAW_SUCCESS) {
        return std::nullopt;
    }
    const libraw_image_sizes_t& sizes = processor->imgdata.sizes;
    return std::make_pair(static_cast<int64_t>(sizes.iwidth), static_cast<int64_t>(sizes.iheight));
}

} // namespace

struct RawPhoto::Metadata {
    std::unique_ptr<Exiv2::Image> image;
    int type = 0;
};

RawPhoto::RawPhoto(const uint8_t* data, size_t size) : data_(data), size_(size) {}
RawPhoto::~RawPhoto() = default;

std::unique_ptr<RawPhoto> RawPhoto::open(const uint8_t* data, size_t size) {
    if (data == nullptr || !mayBeRaw(data, size)) {
        return nullptr;
    }
    try {
        const auto* bytes = reinterpret_cast<const Exiv2::byte*>(data);
        const int type = Exiv2::ImageFactory::getType(bytes, static_cast<long>(size));
        if (type == kBmffType && !startsWith(data, size, 4, "ftypcrx ", 8)) {
            return nullptr;
        }
        // A TIFF photo is told from a TIFF-based RAW file by its directories
        // alone, without exiv2 reading all of its metadata.
        if (type == kTiffType && !tiffHoldsRawData(data, size)) {
            return nullptr;
        }
        std::unique_ptr<Exiv2::Image> image(
            Exiv2::ImageFactory::open(bytes, static_cast<long>(size)).release());
        image->readMetadata();
        if (!isRawType(type)) {
            return nullptr;
        }
        std::unique_ptr<RawPhoto> raw(new RawPhoto(data, size));
        raw->exifJson_ = exifJsonOf(image->exifData(), image->xmpData());
        raw->metadata_ = std::make_unique<Metadata>();
        raw->metadata_->type = type;
        raw->metadata_->image = std::move(image);
        return raw;
    } catch (const Exiv2::AnyError&) {
    } catch (const std::exception&) {
    }
    // A file exiv2 cannot read is left to the image decoders, which will
    // refuse it or read it as what it is.
    return nullptr;
}

RawPhoto::Picture RawPhoto::picture(RawUse use) const {
    const Exiv2::ExifData& exif = metadata_->image->exifData();
    std::optional<Preview> preview;
    try {
        preview = largestPreview(*metadata_->image, metadata_->type, data_, size_);
    } catch (const Exiv2::AnyError&) {
    } catch (const std::exception&) {
    }
    if (preview && preview->longEdge() >= kMinPreviewEdge) {
        checkPreviewSize(preview->width, preview->height);
        const int orientation = orientationOf(exif);
        const bool sideways = orientation >= 5;
        Picture picture;
        picture.jpeg = jpegWithExif(preview->bytes(), preview->length(), exifBlockOf(exif, false));
        if (picture.jpeg.empty()) {
            // The RAW's EXIF does not fit into a JPEG segment: frame the
            // preview as it is rather than not at all.
            picture.jpeg.assign(reinterpret_cast<const char*>(preview->bytes()), preview->length());
        }
        picture.width = sideways ? preview->height : preview->width;
        picture.height = sideways ? preview->width : preview->height;
        return picture;
    }
    return decoded(use);
}

void RawPhoto::checkPreviewSize(int width, int height) {
    if (static_cast<int64_t>(width) * height > IMAGE_TOOL_MAX_PIXELS) {
        throw PhotoProblem(PhotoProblem::tooLarge, "the RAW file's preview is larger than the pixel limit");
    }
}

RawPhoto::Picture RawPhoto::decoded(RawUse use) const {
    static const char* const noPreview = "the RAW file holds no large preview and LibRaw cannot decode it";
    const std::optional<std::pair<int64_t, int64_t>> full = decodedSize(data_, size_);
    if (!full || full->first <= 0 || full->second <= 0) {
        throw PhotoProblem(PhotoProblem::noLargePreview, noPreview);
    }
    if (full->first > IMAGE_TOOL_MAX_SIDE || full->second > IMAGE_TOOL_MAX_SIDE ||
        full->first * full->second > IMAGE_TOOL_MAX_PIXELS) {
        throw PhotoProblem(PhotoProblem::tooLarge, "the RAW file's picture is larger than the pixel limit");
    }
    auto processor = std::make_unique<LibRaw>();
    libraw_output_params_t& params = processor->imgdata.params;
    params.output_bps = 8;
    params.use_camera_wb = 1;
    params.half_size = use == RawUse::preview ? 1 : 0;
    if (processor->open_buffer(const_cast<uint8_t*>(data_), size_) != LIBRAW_SUCCESS) {
        throw PhotoProblem(PhotoProblem::noLargePreview, noPreview);
    }
    const libraw_image_sizes_t& sizes = processor->imgdata.sizes;
    if (static_cast<int64_t>(sizes.raw_width) * sizes.raw_height > IMAGE_TOOL_MAX_PIXELS) {
        throw PhotoProblem(PhotoProblem::tooLarge,
                           "the RAW file's sensor data is larger than the pixel limit");
    }
    if (processor->unpack() != LIBRAW_SUCCESS || processor->dcraw_process() != LIBRAW_SUCCESS) {
        throw PhotoProblem(PhotoProblem::noLargePreview, noPreview);
    }
    int error = 0;
    ProcessedImage processed{processor->dcraw_make_mem_image(&error)};
    libraw_processed_image_t* image = processed.image;
    if (image == nullptr || error != LIBRAW_SUCCESS || image->type != LIBRAW_IMAGE_BITMAP ||
        image->bits != 8 || (image->colors != 3 && image->colors != 1)) {
        throw PhotoProblem(PhotoProblem::noLargePreview, noPreview);
    }
    processor->recycle(); // the raw data is not needed beside the picture
    VipsHandle pixels(vips_image_new_from_memory_copy(image->data, image->data_size, image->width,
                                                      image->height, image->colors, VIPS_FORMAT_UCHAR));
    if (!pixels) {
        throw Failure("cannot hold the decoded RAW picture");
    }
    // LibRaw has turned the picture upright; the EXIF says so.
    const std::string block = exifBlockOf(metadata_->image->exifData(), true);
    if (!block.empty()) {
        vips_image_set_blob_copy(pixels.get(), VIPS_META_EXIF_NAME, block.data(), block.size());
    }
    void* encoded = nullptr;
    size_t encodedSize = 0;
    if (vips_jpegsave_buffer(pixels.get(), &encoded, &encodedSize, "Q", kDecodedQuality, nullptr) != 0) {
        throw Failure("cannot encode the decoded RAW picture");
    }
    Picture picture;
    picture.jpeg.assign(static_cast<const char*>(encoded), encodedSize);
    g_free(encoded);
    picture.width = full->first;
    picture.height = full->second;
    return picture;
}

std::string jpegWithExif(const std::string& jpeg, const std::string& exifBlock) {
    return jpegWithExif(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), exifBlock);
}

std::string jpegWithExif(const uint8_t* jpeg, size_t size, const std::string& exifBlock) {
    const auto word = [&](size_t at) { return static_cast<size_t>((jpeg[at] << 8) | jpeg[at + 1]); };
    if (size < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) {
        return {};
    }
    // A segment's length counts its two length bytes; 65535 at most.
    if (exifBlock.size() + 2 > 0xFFFF) {
        return {};
    }
    std::string out;
    out.reserve(size + exifBlock.size() + 4);
    out.append("\xFF\xD8", 2);
    if (!exifBlock.empty()) {
        const size_t length = exifBlock.size() + 2;
        out += '\xFF';
        out += '\xE1';
        out += static_cast<char>(length >> 8);
        out += static_cast<char>(length & 0xFF);
        out += exifBlock;
    }
    const auto append = [&](size_t from, size_t count) {
        out.append(reinterpret_cast<const char*>(jpeg + from), count);
    };
    // Copies the segments before the picture data, without their own EXIF.
    size_t at = 2;
    while (at + 4 <= size && jpeg[at] == 0xFF) {
        const uint8_t marker = jpeg[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        if (isStandaloneMarker(marker)) {
            append(at, 2);
            at += 2;
            continue;
        }
        if (marker == 0xDA) {
            break; // the picture data follows: copied whole below
        }
        const size_t length = word(at + 2);
        if (length < 2 || at + 2 + length > size) {
            return {};
        }
        const bool isExif = marker == 0xE1 && length >= 8 && std::memcmp(jpeg + at + 4, "Exif\0\0", 6) == 0;
        if (!isExif) {
            append(at, 2 + length);
        }
        at += 2 + length;
    }
    append(at, size - at);
    return out;
}

JpegSize jpegSizeOf(const std::string& jpeg) {
    return jpegSizeOf(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size());
}

JpegSize jpegSizeOf(const uint8_t* bytes, size_t size) {
    const auto word = [&](size_t at) { return static_cast<int>((bytes[at] << 8) | bytes[at + 1]); };
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        return {};
    }
    size_t at = 2;
    while (at + 4 <= size) {
        if (bytes[at] != 0xFF) {
            return {};
        }
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (isStandaloneMarker(marker)) {
            at += 2;
            continue;
        }
        const size_t length = static_cast<size_t>(word(at + 2));
        // The frames libjpeg decodes: baseline, extended, progressive. A
        // lossless frame (0xC3) is a DNG's raw data, never a preview.
        if ((marker == 0xC0 || marker == 0xC1 || marker == 0xC2) && length >= 7 && at + 2 + length <= size) {
            return JpegSize{word(at + 7), word(at + 5)};
        }
        if (marker == 0xDA ||
            (marker >= 0xC3 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) ||
            length < 2) {
            return {};
        }
        at += 2 + length;
    }
    return {};
}

} // namespace imagetool
