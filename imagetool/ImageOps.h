#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace imagetool {

// An encoded result allocated with g_malloc; handed to the caller as is.
struct EncodedImage {
    void* data = nullptr;
    size_t size = 0;
};

// What an export asks of the JPEG it writes, beyond the frame itself.
struct ExportChoices {
    // The photo's own quality, estimated from its quantisation tables (92
    // for a photo that is not a JPEG).
    static constexpr int kQualityOfPhoto = 0;
    int quality = 92; // 1-100 or kQualityOfPhoto
    int longEdge = 0; // > 0: the whole canvas scaled down to that longer side
    // Both > 0 (they win over longEdge): exactly that size, the canvas scaled
    // up or down to fit inside it and centred, the rest filled like the
    // canvas' own margins (white, or the blurred background).
    int outputWidth = 0;
    int outputHeight = 0;
    // Keep a JPEG photo's coded data where it is placed unscaled on a light
    // frame, and encode only the frame.
    bool keepJpegData = false;
    // Write sRGB whatever the photo's colour space (for sites that ignore
    // profiles); otherwise the photo keeps its profile and the frame's colours
    // are converted into it.
    bool convertToSrgb = false;
};

// What an export did, for the caller's summary.
struct ExportReport {
    bool lossless = false;
    std::string whyNotLossless; // when keeping the data was asked and could not be
    int quality = 0;            // the quality the photo was written at, or its own
    std::string subsampling;    // of the written JPEG
    bool convertedToSrgb = false;
    bool frameColoursConverted = false;
    std::string json() const;
};

// The operations behind the exports. Each throws Failure with a readable
// cause; none touches libvips' shared error buffer for its message.

EncodedImage compress(const uint8_t* input, size_t length, uint32_t width, uint32_t height, int quality,
                      std::string& infoJson);
// The size an export is written at. longEdge > 0: the whole canvas scaled
// down so that its longer side has that many pixels (never enlarged).
// width and height > 0 (they win over longEdge): exactly that size, the
// canvas scaled up or down to fit inside it and centred, the rest filled
// like the canvas' own margins (white, or the blurred background).
struct OutputSize {
    int longEdge = 0;
    int width = 0;
    int height = 0;
};

// quality: of the JPEG written; longEdge: as OutputSize's.
EncodedImage composite(const uint8_t* base, size_t baseLength, const uint8_t* overlay, size_t overlayLength,
                       int canvasWidth, int canvasHeight, int originX, int originY, int overlayX,
                       int overlayY, int quality = 92, int longEdge = 0);
// composite with every choice of an export, reporting what it did.
EncodedImage composite(const uint8_t* base, size_t baseLength, const uint8_t* overlay, size_t overlayLength,
                       int canvasWidth, int canvasHeight, int originX, int originY, int overlayX,
                       int overlayY, const ExportChoices& choices, ExportReport& report);
EncodedImage blurShadow(const uint8_t* input, size_t length, int left, int top, int right, int bottom,
                        int shadowSoftness, int shadowOffset, float blur);
// The blurred frame of an export in one pass: blurShadow's canvas with the
// overlay laid at (overlayX, overlayY) and composite's quality and long edge.
EncodedImage blurredExport(const uint8_t* photo, size_t photoLength, const uint8_t* overlay,
                           size_t overlayLength, int left, int top, int right, int bottom, int shadowSoftness,
                           int shadowOffset, float blur, int overlayX, int overlayY, int quality,
                           int longEdge);
// blurredExport with every choice of an export but keepJpegData (the photo
// lies on its own blurred copy, which has to be encoded with it).
EncodedImage blurredExport(const uint8_t* photo, size_t photoLength, const uint8_t* overlay,
                           size_t overlayLength, int left, int top, int right, int bottom, int shadowSoftness,
                           int shadowOffset, float blur, int overlayX, int overlayY,
                           const ExportChoices& choices, ExportReport& report);
EncodedImage blurred(const uint8_t* input, size_t length, float blur, float scale);
EncodedImage autoRotate(const uint8_t* input, size_t length);
// The "exif" object of compress' information, for any format it reads.
// Never throws.
std::string exifJson(const uint8_t* input, size_t length);

} // namespace imagetool
