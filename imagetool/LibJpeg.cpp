/*
 * Bridges libjpeg's C callbacks to C++ state. A fatal error stores libjpeg's formatted message and
 * longjmps to the setjmp in runUnderJpegErrors, while data warnings are only counted. Compressed
 * output goes into a g_malloc buffer that grows as libjpeg fills it. The buffer is set up by
 * attachDestination before compression starts, and released afterwards by takeEncoded or
 * dropEncoded.
 */
#include "LibJpeg.h"

#include <glib.h>

#include <algorithm>

namespace imagetool {

namespace {

JpegErrors& errorsOf(j_common_ptr cinfo) {
    // pub is the first member of the standard-layout Manager.
    return *reinterpret_cast<JpegErrors::Manager*>(cinfo->err)->owner;
}

void jumpOut(j_common_ptr cinfo) {
    JpegErrors& errors = errorsOf(cinfo);
    char text[JMSG_LENGTH_MAX] = {};
    (*cinfo->err->format_message)(cinfo, text);
    errors.message = text;
    std::longjmp(errors.jump, 1);
}

void countWarning(j_common_ptr cinfo, int level) {
    // Level -1 is a warning about the data (a damaged or truncated file);
    // higher levels are trace messages.
    if (level < 0) {
        // Warnings are only counted here, so decoding continues past damaged data.
        ++errorsOf(cinfo).warnings;
    }
}

constexpr size_t kMinimumGrowth = 64 * 1024;

void startDestination(j_compress_ptr) {}

boolean growDestination(j_compress_ptr cinfo) {
    auto* destination = reinterpret_cast<GrowingDestination*>(cinfo->dest);
    // libjpeg calls this when the whole buffer is full.
    destination->size = destination->capacity;
    // The buffer doubles in size and grows by at least kMinimumGrowth, so 65536 bytes become
    // 131072. size is set first, so the pointers below resume right after the bytes already
    // written.
    const size_t capacity = std::max(destination->capacity * 2, destination->capacity + kMinimumGrowth);
    destination->data = static_cast<unsigned char*>(g_realloc(destination->data, capacity));
    destination->capacity = capacity;
    destination->manager.next_output_byte = destination->data + destination->size;
    destination->manager.free_in_buffer = capacity - destination->size;
    return TRUE;
}

void endDestination(j_compress_ptr cinfo) {
    auto* destination = reinterpret_cast<GrowingDestination*>(cinfo->dest);
    // The written length is the capacity minus whatever libjpeg left unused at the end.
    destination->size = destination->capacity - destination->manager.free_in_buffer;
}

} // namespace

__attribute__((noinline)) bool runUnderJpegErrors(JpegErrors& errors, void (*body)(void*), void* context) {
    // setjmp returns 0 when arming, and nonzero when jumpOut's longjmp comes back, which turns a
    // fatal error into false.
    if (setjmp(errors.jump) != 0) {
        return false;
    }
    body(context);
    return true;
}

void attachErrors(j_common_ptr cinfo, JpegErrors& errors) {
    cinfo->err = jpeg_std_error(&errors.manager.pub);
    errors.manager.owner = &errors;
    errors.manager.pub.error_exit = jumpOut;
    errors.manager.pub.emit_message = countWarning;
}

void attachDestination(j_compress_ptr cinfo, GrowingDestination& destination, size_t initialCapacity) {
    destination.capacity = std::max<size_t>(initialCapacity, kMinimumGrowth);
    destination.data = static_cast<unsigned char*>(g_malloc(destination.capacity));
    destination.size = 0;
    destination.manager.init_destination = startDestination;
    destination.manager.empty_output_buffer = growDestination;
    destination.manager.term_destination = endDestination;
    destination.manager.next_output_byte = destination.data;
    destination.manager.free_in_buffer = destination.capacity;
    cinfo->dest = &destination.manager;
}

EncodedImage takeEncoded(GrowingDestination& destination) {
    EncodedImage out;
    out.data = destination.data;
    out.size = destination.size;
    // Clearing the fields leaves nothing for a later dropEncoded to free.
    destination.data = nullptr;
    destination.capacity = 0;
    destination.size = 0;
    return out;
}

void dropEncoded(GrowingDestination& destination) {
    g_free(destination.data);
    destination.data = nullptr;
    destination.capacity = 0;
    destination.size = 0;
}

} // namespace imagetool
