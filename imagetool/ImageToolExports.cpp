// The C boundary: argument checks, per-call error texts, and the guarantee
// that no exception and no half-filled out-parameter ever reaches the caller.
#include "image_tool.h"

#include "ExifReader.h"
#include "Failure.h"
#include "ImageOps.h"
#include "RawPhoto.h"
#include "TiffTags.h"
#include "VipsRuntime.h"

#include <glib.h>

#include <climits>
#include <exception>
#include <string>

using namespace imagetool;

namespace {

// Turns a C length into a size only for a real, non-empty input; a null pointer, zero or a
// negative length fails here, so a negative int32 is never cast to a huge size_t.
size_t inputSize(const uint8_t* data, int32_t length) {
    if (data == nullptr || length <= 0) {
        throw Failure("input is empty");
    }
    return static_cast<size_t>(length);
}

// The input as the operations read it. Text tags of a TIFF structure (a TIFF
// photo, a TIFF-based RAW file, a PNG's or WebP's EXIF chunk) longer than any
// real one are declared shorter in a copy, so that no reader copies ten
// million characters of a Model. And
// a RAW file is framed from the JPEG it holds (or LibRaw makes of it): every
// operation but compressImage, which also reports the RAW file's own facts,
// works on that JPEG as on any JPEG photo.
class PhotoBytes {
public:
    // asIs keeps a RAW file as RAW for callers that read its own facts; rawAsJpeg, the default,
    // swaps in the JPEG the RAW file yields.
    enum Use { asIs, rawAsJpeg };

    // The RAW file is opened from data(), so it is read from the copy with shortened texts when
    // one was made. If the file is not RAW, or its picture has no JPEG, jpeg_ stays empty and the
    // photo is used as it came.
    PhotoBytes(const uint8_t* data, size_t size, Use use = rawAsJpeg) : data_(data), size_(size) {
        shortened_ = withShortExifTexts(data, size);
        if (use == rawAsJpeg) {
            if (const std::unique_ptr<RawPhoto> raw = RawPhoto::open(this->data(), this->size())) {
                jpeg_ = raw->picture(RawUse::exportFull).jpeg;
            }
        }
    }
    const uint8_t* data() const {
        // Priority is the RAW's JPEG, then the shortened copy, then the caller's own bytes. An
        // empty string stands for "not made", so the caller's buffer must outlive this object
        // whenever neither copy exists.
        const std::string& held = !jpeg_.empty() ? jpeg_ : shortened_;
        return held.empty() ? data_ : reinterpret_cast<const uint8_t*>(held.data());
    }
    // Chooses the same buffer as data(), so the two always describe one buffer.
    size_t size() const {
        const std::string& held = !jpeg_.empty() ? jpeg_ : shortened_;
        return held.empty() ? size_ : held.size();
    }

private:
    const uint8_t* data_;
    size_t size_;
    // Filled by withShortExifTexts only when it makes a copy; empty otherwise.
    std::string shortened_;
    std::string jpeg_;
};

// Runs one operation; on failure the result is NULL with length 0 and the
// cause goes to *errorOut (always a valid text, empty on success).
template <typename Body> uint8_t* guarded(int32_t* outLength, char** errorOut, Body&& body) {
    // Zeroed before anything can fail, so a caller never reads a stale length, even when the
    // failure is that outLength itself is missing.
    if (outLength) {
        *outLength = 0;
    }
    std::string error;
    EncodedImage result;
    try {
        if (outLength == nullptr) {
            throw Failure("no length cell given");
        }
        // Each operation starts the runtime if needed, so callers need not call initializeVips
        // first; a start failure becomes this call's error text.
        if (!ensureStarted(error)) {
            throw Failure(error);
        }
        // Everything the body throws, including argument checks such as inputSize and choicesOf,
        // is caught below as a Failure or other std::exception.
        result = body();
        if (result.data == nullptr) {
            throw Failure("no result");
        }
        // The length goes back through an int32_t, so a result of 0 bytes or over INT32_MAX is
        // refused rather than reported wrongly; its buffer is freed in the handler.
        if (result.size == 0 || result.size > static_cast<size_t>(INT32_MAX)) {
            throw Failure("result size cannot be reported");
        }
    } catch (const std::exception& e) {
        // Frees a result the body already produced when a later check threw; when the body itself
        // threw, result.data is still null and g_free does nothing.
        g_free(result.data);
        result = {};
        error = e.what();
    }
    if (outLength && result.data) {
        *outLength = static_cast<int32_t>(result.size);
    }
    // Written on success too, as an empty text, so the caller can always free it with
    // releaseImageToolMemory.
    if (errorOut) {
        *errorOut = g_strdup(error.c_str());
    }
    return static_cast<uint8_t*>(result.data);
}

ExportChoices choicesOf(int32_t quality, int32_t longEdge, int32_t outputWidth, int32_t outputHeight,
                        int32_t flags) {
    // Width and height must be given together: for example 800 by 0 fails here, while 0 by 0 means
    // no fixed size and longEdge applies. Quality and longEdge pass through unchecked.
    if (outputWidth < 0 || outputHeight < 0 || (outputWidth > 0) != (outputHeight > 0)) {
        throw Failure("an output size needs a width and a height");
    }
    ExportChoices choices;
    choices.quality = quality;
    choices.longEdge = longEdge;
    choices.outputWidth = outputWidth;
    choices.outputHeight = outputHeight;
    // Each flag bit maps to one boolean; bits other than these two are ignored.
    choices.keepJpegData = (flags & IMAGE_TOOL_KEEP_JPEG_DATA) != 0;
    choices.convertToSrgb = (flags & IMAGE_TOOL_CONVERT_TO_SRGB) != 0;
    return choices;
}

// The canvas origin of a photo placed at `at` (the composition checks its range).
int negated(int32_t at) {
    // Negating INT32_MIN would overflow an int32_t, so it maps to INT32_MAX, a position the
    // composition then rejects as out of range. For example, a photo at x = 40 gives a canvas
    // origin of -40.
    return at == INT32_MIN ? INT32_MAX : -at;
}

} // namespace

extern "C" {

IMAGE_TOOL_EXPORT uint8_t* compressImage(const uint8_t* input, int32_t inputLength, int32_t* outLength,
                                         uint32_t width, uint32_t height, int32_t quality, char** errorOut,
                                         char** infoOut) {
    // Preset to an empty exif object, so infoOut always receives JSON even when the input is
    // rejected before compress runs.
    std::string info = "{\"exif\":{}}";
    uint8_t* out = guarded(outLength, errorOut, [&] {
        // asIs keeps a RAW file whole so that compress can report the RAW file's own facts, not
        // those of its embedded JPEG.
        const PhotoBytes photo(input, inputSize(input, inputLength), PhotoBytes::asIs);
        return compress(photo.data(), photo.size(), width, height, quality, info);
    });
    // Written whatever the outcome, after guarded has already set the error text.
    if (infoOut) {
        *infoOut = g_strdup(info.c_str());
    }
    return out;
}

IMAGE_TOOL_EXPORT uint8_t* compositeImages(const uint8_t* base, const uint8_t* overlay, int32_t baseLength,
                                           int32_t overlayLength, int32_t* outLength, int32_t canvasWidth,
                                           int32_t canvasHeight, int32_t originX, int32_t originY,
                                           int32_t overlayX, int32_t overlayY, char** errorOut) {
    // Uses the same defaults as composite's declaration: quality 92 and no long edge.
    return composeExportImage(base, overlay, baseLength, overlayLength, outLength, canvasWidth, canvasHeight,
                              originX, originY, overlayX, overlayY, 92, 0, errorOut);
}

IMAGE_TOOL_EXPORT uint8_t* composeExportImage(const uint8_t* base, const uint8_t* overlay, int32_t baseLength,
                                              int32_t overlayLength, int32_t* outLength, int32_t canvasWidth,
                                              int32_t canvasHeight, int32_t originX, int32_t originY,
                                              int32_t overlayX, int32_t overlayY, int32_t quality,
                                              int32_t longEdge, char** errorOut) {
    return guarded(outLength, errorOut, [&] {
        // The overlay is optional. A null pointer or a non-positive length becomes size 0, while
        // the base photo goes through inputSize and must be present.
        const size_t overlaySize =
            overlay != nullptr && overlayLength > 0 ? static_cast<size_t>(overlayLength) : 0;
        // rawAsJpeg: a RAW base is composited from its JPEG.
        const PhotoBytes photo(base, inputSize(base, baseLength));
        return composite(photo.data(), photo.size(), overlay, overlaySize, canvasWidth, canvasHeight, originX,
                         originY, overlayX, overlayY, quality, longEdge);
    });
}

IMAGE_TOOL_EXPORT uint8_t* generateBlurImage(const uint8_t* input, int32_t inputLength, float blur,
                                             float scale, int32_t* outLength, char** errorOut) {
    return guarded(outLength, errorOut, [&] {
        const PhotoBytes photo(input, inputSize(input, inputLength));
        return blurred(photo.data(), photo.size(), blur, scale);
    });
}

IMAGE_TOOL_EXPORT uint8_t* applyBlurShadow(const uint8_t* input, int32_t inputLength, int32_t left,
                                           int32_t top, int32_t right, int32_t bottom, int32_t shadowValue1,
                                           int32_t shadowValue2, float blur, int32_t* outLength,
                                           char** errorOut) {
    return guarded(outLength, errorOut, [&] {
        // shadowValue1 and shadowValue2 become blurShadow's softness and offset, in that order.
        const PhotoBytes photo(input, inputSize(input, inputLength));
        return blurShadow(photo.data(), photo.size(), left, top, right, bottom, shadowValue1, shadowValue2,
                          blur);
    });
}

IMAGE_TOOL_EXPORT uint8_t* composeBlurredExportImage(const uint8_t* photo, const uint8_t* overlay,
                                                     int32_t photoLength, int32_t overlayLength,
                                                     int32_t* outLength, int32_t left, int32_t top,
                                                     int32_t right, int32_t bottom, int32_t shadowValue1,
                                                     int32_t shadowValue2, float blur, int32_t overlayX,
                                                     int32_t overlayY, int32_t quality, int32_t longEdge,
                                                     char** errorOut) {
    return guarded(outLength, errorOut, [&] {
        const size_t overlaySize =
            overlay != nullptr && overlayLength > 0 ? static_cast<size_t>(overlayLength) : 0;
        const PhotoBytes bytes(photo, inputSize(photo, photoLength));
        return blurredExport(bytes.data(), bytes.size(), overlay, overlaySize, left, top, right, bottom,
                             shadowValue1, shadowValue2, blur, overlayX, overlayY, quality, longEdge);
    });
}

IMAGE_TOOL_EXPORT uint8_t* composeFramedExport(const uint8_t* photo, const uint8_t* overlay,
                                               int32_t photoLength, int32_t overlayLength, int32_t* outLength,
                                               int32_t canvasWidth, int32_t canvasHeight, int32_t photoX,
                                               int32_t photoY, int32_t overlayX, int32_t overlayY,
                                               int32_t quality, int32_t longEdge, int32_t outputWidth,
                                               int32_t outputHeight, int32_t flags, char** errorOut,
                                               char** reportOut) {
    ExportReport report;
    // The report is filled by composite as it goes and lives outside the lambda so that it can be
    // written out after guarded returns.
    uint8_t* out = guarded(outLength, errorOut, [&] {
        const size_t overlaySize =
            overlay != nullptr && overlayLength > 0 ? static_cast<size_t>(overlayLength) : 0;
        const PhotoBytes bytes(photo, inputSize(photo, photoLength));
        // The C interface takes the photo's position on the canvas, while composite takes the
        // canvas origin relative to the photo, hence the negation. choicesOf runs inside the
        // lambda, so a bad output size comes back as this call's error text.
        return composite(bytes.data(), bytes.size(), overlay, overlaySize, canvasWidth, canvasHeight,
                         negated(photoX), negated(photoY), overlayX, overlayY,
                         choicesOf(quality, longEdge, outputWidth, outputHeight, flags), report);
    });
    // Written even when the export failed, then holding whatever the report had reached, possibly
    // its defaults.
    if (reportOut) {
        *reportOut = g_strdup(report.json().c_str());
    }
    return out;
}

IMAGE_TOOL_EXPORT uint8_t* composeBlurredFramedExport(
    const uint8_t* photo, const uint8_t* overlay, int32_t photoLength, int32_t overlayLength,
    int32_t* outLength, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t shadowValue1,
    int32_t shadowValue2, float blur, int32_t overlayX, int32_t overlayY, int32_t quality, int32_t longEdge,
    int32_t outputWidth, int32_t outputHeight, int32_t flags, char** errorOut, char** reportOut) {
    ExportReport report;
    uint8_t* out = guarded(outLength, errorOut, [&] {
        const size_t overlaySize =
            overlay != nullptr && overlayLength > 0 ? static_cast<size_t>(overlayLength) : 0;
        const PhotoBytes bytes(photo, inputSize(photo, photoLength));
        return blurredExport(bytes.data(), bytes.size(), overlay, overlaySize, left, top, right, bottom,
                             shadowValue1, shadowValue2, blur, overlayX, overlayY,
                             choicesOf(quality, longEdge, outputWidth, outputHeight, flags), report);
    });
    if (reportOut) {
        *reportOut = g_strdup(report.json().c_str());
    }
    return out;
}

IMAGE_TOOL_EXPORT char* getExif(const uint8_t* input, int32_t inputLength) {
    std::string error;
    // Never fails: a missing input or a runtime that will not start yields an empty JSON object,
    // still allocated so the caller can free it.
    if (input == nullptr || inputLength <= 0 || !ensureStarted(error)) {
        return g_strdup("{}");
    }
    // Opened asIs and checked for RAW by hand, so a RAW file's EXIF comes from RawPhoto and not
    // from its embedded JPEG.
    const PhotoBytes photo(input, static_cast<size_t>(inputLength), PhotoBytes::asIs);
    if (const std::unique_ptr<RawPhoto> raw = RawPhoto::open(photo.data(), photo.size())) {
        return g_strdup(raw->exifJson().c_str());
    }
    return g_strdup(exifJson(photo.data(), photo.size()).c_str());
}

IMAGE_TOOL_EXPORT uint8_t* autoRotateImage(const uint8_t* input, int32_t inputLength, int32_t* outLength) {
    // Takes no error cell, so a failure shows only as a null result and a length of 0.
    return guarded(outLength, nullptr, [&] {
        const PhotoBytes photo(input, inputSize(input, inputLength));
        return autoRotate(photo.data(), photo.size());
    });
}

IMAGE_TOOL_EXPORT void shutdownVips(void) {
    shutdownRuntime();
}

IMAGE_TOOL_EXPORT void initializeVips(void) {
    std::string ignored;
    // The start error is dropped here; each later operation calls ensureStarted itself and reports
    // any failure through its own error text.
    ensureStarted(ignored);
}

IMAGE_TOOL_EXPORT void releaseImageToolMemory(void* pointer) {
    // The matching release for every buffer and text this interface returns, all of which come
    // from g_malloc or g_strdup.
    g_free(pointer);
}

} // extern "C"
