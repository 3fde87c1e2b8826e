/*
 * image-tool: the native image library of Quorvel.
 *
 * A plain C ABI over libvips (pixels) and exiv2 (EXIF). The program opens the
 * library at run time and looks the functions up by name, so the names and
 * parameter lists below are a contract: do not change them.
 *
 * Ownership: every pointer a function returns (image bytes, error text,
 * information text, EXIF text) is owned by the caller and must be given back
 * with releaseImageToolMemory(). Input buffers are only read, never kept
 * beyond the call.
 *
 * Failures: a failed call returns NULL and stores 0 in *outLength. Every error
 * text cell receives a valid NUL-terminated UTF-8 text on every call (empty on
 * success). Errors are reported per call, never through libvips' shared error
 * buffer, so concurrent calls cannot see each other's messages.
 *
 * Threads: every function may be called from several threads at once. The
 * library initialises itself on first use.
 *
 * Limits: an image above 200 megapixels (or an output canvas above that size,
 * or wider or taller than 65500 pixels) is refused before any pixel is decoded.
 */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(IMAGE_TOOL_BUILDING)
#define IMAGE_TOOL_EXPORT __attribute__((visibility("default")))
#else
#define IMAGE_TOOL_EXPORT
#endif

/* Largest number of pixels the library decodes or produces. */
#define IMAGE_TOOL_MAX_PIXELS 200000000LL
/* Widest or tallest canvas the library produces (JPEG stops a bit below 65535). */
#define IMAGE_TOOL_MAX_SIDE 65500LL
/* Largest number of pixels of a HEIF (HEIC, AVIF) picture: its decoder holds
 * the whole picture several times over, with no shrink-on-load. */
#define IMAGE_TOOL_MAX_HEIF_PIXELS 100000000LL

/*
 * Shrinks (or enlarges) an image with its aspect ratio kept: to `width` when
 * width is non-zero and height zero, else to `height`. The result is upright
 * (EXIF orientation applied). PNG for a PNG source or an image with alpha,
 * else JPEG at `quality` (1-100). *infoOut always receives a JSON object about
 * the source: "width", "height" (upright size), "format", "exif" (EXIF tag
 * name to text) and, for a JPEG, "jpeg": how it was coded, upright
 * ("blockWidth" and "blockHeight" of its block grid in pixels, "subsampling"
 * such as "4:2:0", "quality" estimated from its tables, "progressive"); when
 * the image cannot be decoded it holds what could be read,
 * and "problem" says why when the photographer should be told: "truncated"
 * (the file ends before its picture does), "damaged" (its data cannot be
 * decoded), "tooLarge" (it declares more pixels than the limits below allow),
 * "noLargePreview" (a RAW file whose embedded previews are all small and whose
 * raw data the library cannot decode).
 */
IMAGE_TOOL_EXPORT uint8_t* compressImage(const uint8_t* input, int32_t inputLength, int32_t* outLength,
                                         uint32_t width, uint32_t height, int32_t quality, char** errorOut,
                                         char** infoOut);

/*
 * A JPEG (quality 92) of canvasWidth x canvasHeight: the base image with its
 * top-left corner at (-originX, -originY), areas it does not cover white, the
 * overlay (PNG with alpha, may be absent: overlayLength 0) drawn with its
 * alpha at (overlayX, overlayY). The base's EXIF and ICC profile are kept,
 * with orientation 1 and the new pixel size.
 */
IMAGE_TOOL_EXPORT uint8_t* compositeImages(const uint8_t* base, const uint8_t* overlay, int32_t baseLength,
                                           int32_t overlayLength, int32_t* outLength, int32_t canvasWidth,
                                           int32_t canvasHeight, int32_t originX, int32_t originY,
                                           int32_t overlayX, int32_t overlayY, char** errorOut);

/*
 * compositeImages with the export's choices: the JPEG at `quality` (1-100)
 * instead of 92, and with longEdge > 0 the whole canvas (overlay included)
 * scaled down so that its longer side is longEdge pixels; a canvas already
 * that small is not enlarged. longEdge 0: the canvas size.
 */
IMAGE_TOOL_EXPORT uint8_t* composeExportImage(const uint8_t* base, const uint8_t* overlay, int32_t baseLength,
                                              int32_t overlayLength, int32_t* outLength, int32_t canvasWidth,
                                              int32_t canvasHeight, int32_t originX, int32_t originY,
                                              int32_t overlayX, int32_t overlayY, int32_t quality,
                                              int32_t longEdge, char** errorOut);

/*
 * A blurred JPEG of the (upright) image scaled by `scale` (0 < scale <= 1;
 * other values mean 1); `blur` is the Gaussian sigma in pixels of the result.
 */
IMAGE_TOOL_EXPORT uint8_t* generateBlurImage(const uint8_t* input, int32_t inputLength, float blur,
                                             float scale, int32_t* outLength, char** errorOut);

/*
 * A JPEG canvas of (width + left + right) x (height + top + bottom): the
 * upright photo unscaled at (left, top) with a soft drop shadow (shadowValue1:
 * its softness, shadowValue2: its downward offset, both in pixels) over an
 * enlarged copy of the photo blurred with sigma `blur` filling the canvas.
 * The photo's EXIF and ICC profile are kept as in compositeImages.
 */
IMAGE_TOOL_EXPORT uint8_t* applyBlurShadow(const uint8_t* input, int32_t inputLength, int32_t left,
                                           int32_t top, int32_t right, int32_t bottom, int32_t shadowValue1,
                                           int32_t shadowValue2, float blur, int32_t* outLength,
                                           char** errorOut);

/*
 * The blurred frame of an export, decoded, built and encoded in one pass:
 * the canvas of applyBlurShadow (same arguments: the photo, upright by its
 * EXIF orientation, at (left, top) with its shadow over its blurred, enlarged
 * copy), the overlay (PNG with alpha, may be absent: overlayLength 0) drawn
 * at (overlayX, overlayY) as in compositeImages, and the JPEG written at
 * `quality` (1-100), with longEdge > 0 the whole canvas (overlay included)
 * scaled down to that longer side as in composeExportImage. The photo's EXIF
 * and ICC profile are kept as in compositeImages.
 */
IMAGE_TOOL_EXPORT uint8_t* composeBlurredExportImage(const uint8_t* photo, const uint8_t* overlay,
                                                     int32_t photoLength, int32_t overlayLength,
                                                     int32_t* outLength, int32_t left, int32_t top,
                                                     int32_t right, int32_t bottom, int32_t shadowValue1,
                                                     int32_t shadowValue2, float blur, int32_t overlayX,
                                                     int32_t overlayY, int32_t quality, int32_t longEdge,
                                                     char** errorOut);

/* Flags of composeFramedExport and composeBlurredFramedExport. */
/* Keep a JPEG photo's coded data where it is placed unscaled on a light
 * frame: its blocks are copied onto the canvas as they are (turned in the
 * coded domain when its EXIF orientation asks for it) and only the frame is
 * encoded, with the photo's sampling and quantisation tables. */
#define IMAGE_TOOL_KEEP_JPEG_DATA 1
/* Write sRGB whatever the photo's colour space, for sites that ignore
 * profiles. Without it a photo keeps its ICC profile and the frame's sRGB
 * colours (texts, logo, shade) are converted into the photo's space. */
#define IMAGE_TOOL_CONVERT_TO_SRGB 2
/* A quality of the framed exports: the photo's own, estimated from its
 * quantisation tables (92 for a photo that is not a JPEG). */
#define IMAGE_TOOL_QUALITY_OF_PHOTO 0

/*
 * The export of a light frame: composeExportImage's canvas with the upright
 * photo at (photoX, photoY) and the overlay at (overlayX, overlayY), written
 * at `quality` (1-100 or IMAGE_TOOL_QUALITY_OF_PHOTO), scaled to `longEdge`
 * as there or, when outputWidth and outputHeight are both > 0, written at
 * exactly that size (the whole frame scaled up or down to fit inside it and
 * centred, the rest white), with `flags` (IMAGE_TOOL_*). A JPEG photo that is re-encoded
 * keeps its chroma subsampling (4:2:0 stays 4:2:0, turned with the photo).
 * With IMAGE_TOOL_KEEP_JPEG_DATA the photo's data is kept when it can be: a
 * JPEG in colour or grey, not scaled, placed on its block grid (8 or 16
 * pixels, *reportOut's "blockWidth" of the import) with a size on that grid
 * (or reaching the canvas' right or bottom edge), turnable without cutting
 * blocks, under no ink of the overlay, and not converted to sRGB; otherwise
 * it is re-encoded. The EXIF goes along with orientation 1 and the canvas'
 * size, XMP, IPTC and the ICC profile unchanged.
 * *reportOut receives a JSON object on every call: "lossless" (true when the
 * photo's data was kept), "whyNotLossless" (when it was asked and could not
 * be), "quality" (written, or the photo's own when kept), "subsampling",
 * "convertedToSrgb" and "frameColoursConverted".
 */
IMAGE_TOOL_EXPORT uint8_t* composeFramedExport(const uint8_t* photo, const uint8_t* overlay,
                                               int32_t photoLength, int32_t overlayLength, int32_t* outLength,
                                               int32_t canvasWidth, int32_t canvasHeight, int32_t photoX,
                                               int32_t photoY, int32_t overlayX, int32_t overlayY,
                                               int32_t quality, int32_t longEdge, int32_t outputWidth,
                                               int32_t outputHeight, int32_t flags, char** errorOut,
                                               char** reportOut);

/*
 * composeBlurredExportImage with the choices of composeFramedExport: quality
 * (or the photo's own), long edge or exact output size (the blurred background
 * covering all of it), the photo's subsampling kept, IMAGE_TOOL_CONVERT_TO_SRGB
 * (the blurred background converted with the photo). The photo's data is
 * never kept: it lies on its own blurred copy. *reportOut as there.
 */
IMAGE_TOOL_EXPORT uint8_t* composeBlurredFramedExport(
    const uint8_t* photo, const uint8_t* overlay, int32_t photoLength, int32_t overlayLength,
    int32_t* outLength, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t shadowValue1,
    int32_t shadowValue2, float blur, int32_t overlayX, int32_t overlayY, int32_t quality, int32_t longEdge,
    int32_t outputWidth, int32_t outputHeight, int32_t flags, char** errorOut, char** reportOut);

/* The "exif" object of compressImage as JSON text ("{}" when there is none). Never NULL. */
IMAGE_TOOL_EXPORT char* getExif(const uint8_t* input, int32_t inputLength);

/*
 * The photo turned upright by its EXIF orientation, as JPEG with its EXIF
 * kept and the orientation reset to 1. A photo that is already upright
 * (orientation 1 or none) comes back byte-identical, without decoding.
 */
IMAGE_TOOL_EXPORT uint8_t* autoRotateImage(const uint8_t* input, int32_t inputLength, int32_t* outLength);

/*
 * Idempotent. After shutdownVips every call fails cleanly; the library is not
 * started again (libvips cannot be restarted in one process).
 */
IMAGE_TOOL_EXPORT void shutdownVips(void);
IMAGE_TOOL_EXPORT void initializeVips(void);

/* Releases a pointer returned by any function above. NULL is ignored. */
IMAGE_TOOL_EXPORT void releaseImageToolMemory(void* pointer);

/* Function types, for callers that look the exports up at run time. */
typedef uint8_t* (*ImageToolCompressImageFn)(const uint8_t*, int32_t, int32_t*, uint32_t, uint32_t, int32_t,
                                             char**, char**);
typedef uint8_t* (*ImageToolCompositeImagesFn)(const uint8_t*, const uint8_t*, int32_t, int32_t, int32_t*,
                                               int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, char**);
typedef uint8_t* (*ImageToolComposeExportImageFn)(const uint8_t*, const uint8_t*, int32_t, int32_t, int32_t*,
                                                  int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                  int32_t, int32_t, char**);
typedef uint8_t* (*ImageToolGenerateBlurImageFn)(const uint8_t*, int32_t, float, float, int32_t*, char**);
typedef uint8_t* (*ImageToolApplyBlurShadowFn)(const uint8_t*, int32_t, int32_t, int32_t, int32_t, int32_t,
                                               int32_t, int32_t, float, int32_t*, char**);
typedef uint8_t* (*ImageToolComposeBlurredExportImageFn)(const uint8_t*, const uint8_t*, int32_t, int32_t,
                                                         int32_t*, int32_t, int32_t, int32_t, int32_t,
                                                         int32_t, int32_t, float, int32_t, int32_t, int32_t,
                                                         int32_t, char**);
typedef uint8_t* (*ImageToolComposeFramedExportFn)(const uint8_t*, const uint8_t*, int32_t, int32_t, int32_t*,
                                                   int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                   int32_t, int32_t, int32_t, int32_t, int32_t, char**,
                                                   char**);
typedef uint8_t* (*ImageToolComposeBlurredFramedExportFn)(const uint8_t*, const uint8_t*, int32_t, int32_t,
                                                          int32_t*, int32_t, int32_t, int32_t, int32_t,
                                                          int32_t, int32_t, float, int32_t, int32_t, int32_t,
                                                          int32_t, int32_t, int32_t, int32_t, char**, char**);
typedef char* (*ImageToolGetExifFn)(const uint8_t*, int32_t);
typedef uint8_t* (*ImageToolAutoRotateImageFn)(const uint8_t*, int32_t, int32_t*);
typedef void (*ImageToolVoidFn)(void);
typedef void (*ImageToolReleaseFn)(void*);

#ifdef __cplusplus
}
#endif
