#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace imagetool {

// What a RAW picture is made for: a preview may come from LibRaw at half
// size (a quarter of the work), an export needs every pixel.
enum class RawUse { preview, exportFull };

// A camera's RAW file (CR2, CR3, CRW, NEF, ARW, RAF, RW2, ORF, PEF, DNG),
// read with exiv2. It is framed from a JPEG: its largest embedded preview,
// which for most current cameras is full size, or where that is shorter than
// kMinPreviewEdge on its long edge, the raw data decoded by LibRaw. Either
// JPEG carries the RAW file's EXIF, so from there on it is a JPEG photo.
class RawPhoto {
public:
    // The shortest long edge a preview may have to be framed as it is.
    static constexpr int kMinPreviewEdge = 1600;

    // The RAW file the bytes hold, or null when they hold none (a JPEG, a
    // TIFF photo, anything else). The bytes must outlive the object. Never
    // throws.
    static std::unique_ptr<RawPhoto> open(const uint8_t* data, size_t size);
    ~RawPhoto();

    // The "exif" object of the RAW file, maker notes read (readExifJson).
    const std::string& exifJson() const { return exifJson_; }

    struct Picture {
        std::string jpeg;
        // The upright size of the full picture (of the export), also when
        // `jpeg` is a half-size preview decoded by LibRaw.
        int64_t width = 0;
        int64_t height = 0;
    };
    // Throws PhotoProblem (noLargePreview, tooLarge) when there is nothing
    // to frame, Failure when the JPEG cannot be made.
    Picture picture(RawUse use) const;

    struct Metadata;

private:
    RawPhoto(const uint8_t* data, size_t size);
    // The raw data decoded by LibRaw (half size for a preview), as a JPEG.
    Picture decoded(RawUse use) const;
    static void checkPreviewSize(int width, int height);

    const uint8_t* data_;
    size_t size_;
    std::unique_ptr<Metadata> metadata_;
    std::string exifJson_;
};

// The JPEG with `exifBlock` ("Exif\0\0" and a TIFF structure) as its only
// EXIF segment, right after its start marker. Empty when `jpeg` is not a
// JPEG or the block does not fit into a segment (the JPEG then keeps none).
std::string jpegWithExif(const std::string& jpeg, const std::string& exifBlock);
std::string jpegWithExif(const uint8_t* jpeg, size_t size, const std::string& exifBlock);

// The size a JPEG's frame header declares, without decoding; 0 x 0 when it
// has none.
struct JpegSize {
    int width = 0;
    int height = 0;
};
JpegSize jpegSizeOf(const std::string& jpeg);
JpegSize jpegSizeOf(const uint8_t* jpeg, size_t size);

} // namespace imagetool
