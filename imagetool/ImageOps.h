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

// The operations behind the exports. Each throws Failure with a readable
// cause; none touches libvips' shared error buffer for its message.

EncodedImage compress(const uint8_t* input, size_t length, uint32_t width, uint32_t height, int quality,
                      std::string& infoJson);
// quality: of the JPEG written; longEdge > 0: the whole canvas is scaled
// down so that its longer side has that many pixels (never enlarged).
EncodedImage composite(const uint8_t* base, size_t baseLength, const uint8_t* overlay, size_t overlayLength,
                       int canvasWidth, int canvasHeight, int originX, int originY, int overlayX,
                       int overlayY, int quality = 92, int longEdge = 0);
EncodedImage blurShadow(const uint8_t* input, size_t length, int left, int top, int right, int bottom,
                        int shadowSoftness, int shadowOffset, float blur);
// The blurred frame of an export in one pass: blurShadow's canvas with the
// overlay laid at (overlayX, overlayY) and composite's quality and long edge.
EncodedImage blurredExport(const uint8_t* photo, size_t photoLength, const uint8_t* overlay,
                           size_t overlayLength, int left, int top, int right, int bottom, int shadowSoftness,
                           int shadowOffset, float blur, int overlayX, int overlayY, int quality,
                           int longEdge);
EncodedImage blurred(const uint8_t* input, size_t length, float blur, float scale);
EncodedImage autoRotate(const uint8_t* input, size_t length);
// The "exif" object of compress' information, for any format it reads.
// Never throws.
std::string exifJson(const uint8_t* input, size_t length);

} // namespace imagetool
