// Built twice: as a complete stand-in, and (PROBE_WITHOUT_INITIALIZE) as a
// library that lacks one export, to show how the bridge treats a wrong file.
#include "ProbeLibrary.h"

// The stand-in must match the real library's exports exactly.
#include "image_tool.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

// Gives each export C linkage and default visibility, so it can be found by its unmangled name
// even when the build hides symbols by default.
#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// One shared record, overwritten by every call that goes through begin and read through the
// pointer probeLastCall returns. A test must therefore read it before making the next export call.
ProbeCall lastCall;
// Read by result, compressImage and composeFramedExport. It stays set across calls until
// probeSetMode changes it.
std::atomic<int> mode{ProbeSucceeds};

// Every text handed out is counted in outstanding. Once a wrapper has released all its cells, the
// count returns to its value before the call.
char* text(const char* value) {
    ++lastCall.outstanding;
    return strdup(value);
}

// In ProbeFailsWithLengthZero mode this returns null with length 0 and counts nothing. Otherwise
// it returns a 5-byte malloc'd buffer holding PROBE, with no terminator, and counts it once.
uint8_t* result(int32_t* outLength) {
    if (mode == ProbeFailsWithLengthZero) {
        *outLength = 0;
        return nullptr;
    }
    ++lastCall.outstanding;
    auto* bytes = static_cast<uint8_t*>(malloc(5));
    memcpy(bytes, "PROBE", 5);
    *outLength = 5;
    return bytes;
}

// Resets every field except outstanding, which must survive across calls to track buffers released
// later. strncpy copies at most 31 bytes and the zeroed record supplies the terminator. For
// example, a 40-character name keeps its first 31 bytes and byte 31 stays 0.
void begin(const char* function, int32_t inputLength) {
    const int32_t outstanding = lastCall.outstanding;
    lastCall = ProbeCall{};
    lastCall.outstanding = outstanding;
    strncpy(lastCall.function, function, sizeof lastCall.function - 1);
    lastCall.inputLength = inputLength;
}

} // namespace

// Returns the address of the live record, so a held pointer shows later calls' values.
PROBE_EXPORT ProbeCall* probeLastCall(void) {
    return &lastCall;
}
// Any int is stored. Values other than 1 and 2 take the success path, because only those two
// comparisons read mode.
PROBE_EXPORT void probeSetMode(int value) {
    mode = value;
}

// Only lengths and numbers are recorded; the input bytes are never read. The error cell always
// gets an empty string, so errorPresent is true even on success. The info cell gets an array in
// ProbeReturnsBadInfo mode and an object otherwise.
PROBE_EXPORT uint8_t* compressImage(const uint8_t*, int32_t inputLength, int32_t* outLength, uint32_t width,
                                    uint32_t height, int32_t quality, char** errorOut, char** infoOut) {
    begin("compressImage", inputLength);
    lastCall.width = width;
    lastCall.height = height;
    lastCall.ints[0] = quality;
    *errorOut = text("");
    *infoOut = text(mode == ProbeReturnsBadInfo ? "[1, 2]" : "{\"width\":7,\"exif\":{\"Make\":\"Probe\"}}");
    return result(outLength);
}

PROBE_EXPORT uint8_t* compositeImages(const uint8_t*, const uint8_t*, int32_t baseLength,
                                      int32_t overlayLength, int32_t* outLength, int32_t canvasWidth,
                                      int32_t canvasHeight, int32_t originX, int32_t originY,
                                      int32_t overlayX, int32_t overlayY, char** errorOut) {
    begin("compositeImages", baseLength);
    lastCall.secondLength = overlayLength;
    // ints is filled in argument order, so a test compares ints[0] to ints[5] against canvas size,
    // origin and overlay position. The 24 bytes copied fit within the 64 bytes of ints.
    const int32_t values[] = {canvasWidth, canvasHeight, originX, originY, overlayX, overlayY};
    memcpy(lastCall.ints, values, sizeof values);
    *errorOut = text("");
    return result(outLength);
}

PROBE_EXPORT uint8_t* composeExportImage(const uint8_t*, const uint8_t*, int32_t baseLength,
                                         int32_t overlayLength, int32_t* outLength, int32_t canvasWidth,
                                         int32_t canvasHeight, int32_t originX, int32_t originY,
                                         int32_t overlayX, int32_t overlayY, int32_t quality,
                                         int32_t longEdge, char** errorOut) {
    begin("composeExportImage", baseLength);
    lastCall.secondLength = overlayLength;
    const int32_t values[] = {canvasWidth, canvasHeight, originX, originY,
                              overlayX,    overlayY,     quality, longEdge};
    memcpy(lastCall.ints, values, sizeof values);
    *errorOut = text("");
    return result(outLength);
}

// Neither float is recorded, so blur and scale cannot be checked through this export.
PROBE_EXPORT uint8_t* generateBlurImage(const uint8_t*, int32_t inputLength, float, float, int32_t* outLength,
                                        char** errorOut) {
    begin("generateBlurImage", inputLength);
    *errorOut = text("");
    return result(outLength);
}

PROBE_EXPORT uint8_t* applyBlurShadow(const uint8_t*, int32_t inputLength, int32_t left, int32_t top,
                                      int32_t right, int32_t bottom, int32_t shadowValue1,
                                      int32_t shadowValue2, float blur, int32_t* outLength, char** errorOut) {
    begin("applyBlurShadow", inputLength);
    const int32_t values[] = {left, top, right, bottom, shadowValue1, shadowValue2};
    memcpy(lastCall.ints, values, sizeof values);
    // real is the record's only float field, so blur is the one float any export keeps.
    lastCall.real = blur;
    *errorOut = text("");
    return result(outLength);
}

PROBE_EXPORT uint8_t* composeBlurredExportImage(const uint8_t*, const uint8_t*, int32_t photoLength,
                                                int32_t overlayLength, int32_t* outLength, int32_t left,
                                                int32_t top, int32_t right, int32_t bottom,
                                                int32_t shadowValue1, int32_t shadowValue2, float blur,
                                                int32_t overlayX, int32_t overlayY, int32_t quality,
                                                int32_t longEdge, char** errorOut) {
    begin("composeBlurredExportImage", photoLength);
    lastCall.secondLength = overlayLength;
    const int32_t values[] = {left,         top,      right,    bottom,  shadowValue1,
                              shadowValue2, overlayX, overlayY, quality, longEdge};
    memcpy(lastCall.ints, values, sizeof values);
    lastCall.real = blur;
    *errorOut = text("");
    return result(outLength);
}

// Texts are handed out before the buffer. In ProbeFailsWithLengthZero mode the error and report
// cells therefore still carry values beside the null result.
PROBE_EXPORT uint8_t* composeFramedExport(const uint8_t*, const uint8_t*, int32_t photoLength,
                                          int32_t overlayLength, int32_t* outLength, int32_t canvasWidth,
                                          int32_t canvasHeight, int32_t photoX, int32_t photoY,
                                          int32_t overlayX, int32_t overlayY, int32_t quality,
                                          int32_t longEdge, int32_t outputWidth, int32_t outputHeight,
                                          int32_t flags, char** errorOut, char** reportOut) {
    begin("composeFramedExport", photoLength);
    lastCall.secondLength = overlayLength;
    const int32_t values[] = {canvasWidth, canvasHeight, photoX,      photoY,       overlayX, overlayY,
                              quality,     longEdge,     outputWidth, outputHeight, flags};
    memcpy(lastCall.ints, values, sizeof values);
    *errorOut = text("");
    *reportOut = text(
        mode == ProbeReturnsBadInfo ? "[1]" : "{\"lossless\":true,\"quality\":88,\"subsampling\":\"4:2:0\"}");
    return result(outLength);
}

// The report here does not depend on mode, so ProbeReturnsBadInfo changes nothing for this export.
PROBE_EXPORT uint8_t* composeBlurredFramedExport(const uint8_t*, const uint8_t*, int32_t photoLength,
                                                 int32_t overlayLength, int32_t* outLength, int32_t left,
                                                 int32_t top, int32_t right, int32_t bottom,
                                                 int32_t shadowValue1, int32_t shadowValue2, float blur,
                                                 int32_t overlayX, int32_t overlayY, int32_t quality,
                                                 int32_t longEdge, int32_t outputWidth, int32_t outputHeight,
                                                 int32_t flags, char** errorOut, char** reportOut) {
    begin("composeBlurredFramedExport", photoLength);
    lastCall.secondLength = overlayLength;
    // Thirteen values, the most of any export here, still fit the sixteen slots of ints.
    const int32_t values[] = {left,     top,     right,    bottom,      shadowValue1, shadowValue2, overlayX,
                              overlayY, quality, longEdge, outputWidth, outputHeight, flags};
    memcpy(lastCall.ints, values, sizeof values);
    lastCall.real = blur;
    *errorOut = text("");
    *reportOut = text("{\"lossless\":false,\"whyNotLossless\":\"blurred\"}");
    return result(outLength);
}

// Does not call begin, so lastCall keeps the previous call's record, though outstanding still
// counts this text.
PROBE_EXPORT char* getExif(const uint8_t*, int32_t) {
    return text("{}");
}

// Has no error cell; the buffer is the only thing handed out.
PROBE_EXPORT uint8_t* autoRotateImage(const uint8_t*, int32_t inputLength, int32_t* outLength) {
    begin("autoRotateImage", inputLength);
    return result(outLength);
}

// Records its name with input length 0 and hands out nothing.
PROBE_EXPORT void shutdownVips(void) {
    begin("shutdownVips", 0);
}

#ifndef PROBE_WITHOUT_INITIALIZE
// Defined only when PROBE_WITHOUT_INITIALIZE is not set; it does nothing.
PROBE_EXPORT void initializeVips(void) {}
#endif

// Null pointers are ignored and not counted, so wrappers may release cells that were never filled.
// Each non-null pointer lowers outstanding by one before it is freed.
PROBE_EXPORT void releaseImageToolMemory(void* pointer) {
    if (pointer != nullptr) {
        --lastCall.outstanding;
        free(pointer);
    }
}
