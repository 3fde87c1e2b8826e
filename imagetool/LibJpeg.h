#pragma once

#include "ImageOps.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <string>
#include <type_traits>

namespace imagetool {

// The error manager of libjpeg objects we drive ourselves. A fatal error
// jumps back to the setjmp of whoever armed `jump` (never an exception
// through libjpeg's C frames); warnings about damaged data are counted.
struct JpegErrors {
    // libjpeg hands back only the manager: it carries its way home.
    struct Manager {
        jpeg_error_mgr pub;
        JpegErrors* owner;
    };
    Manager manager{};
    std::jmp_buf jump{};
    std::string message;
    int warnings = 0;
};

// Points cinfo's error manager at `errors`. Several objects may share one.
void attachErrors(j_common_ptr cinfo, JpegErrors& errors);

// Runs `body(context)` with errors.jump armed; false when libjpeg reported a
// fatal error (the message is in errors.message). The setjmp lives in this
// function's own frame, never inlined into the caller's, so the caller's
// variables keep their values across the jump.
bool runUnderJpegErrors(JpegErrors& errors, void (*body)(void*), void* context);

// The same for a lambda, which calls libjpeg and must hold nothing that needs
// a destructor (a jump skips it).
template <typename Body> bool underJpegErrors(JpegErrors& errors, Body&& body) {
    return runUnderJpegErrors(
        errors, [](void* context) { (*static_cast<std::remove_reference_t<Body>*>(context))(); }, &body);
}

// A destination that writes into one growing g_malloc buffer, handed to the
// caller as the result without a copy.
struct GrowingDestination {
    jpeg_destination_mgr manager{};
    unsigned char* data = nullptr;
    size_t capacity = 0;
    size_t size = 0; // set when the compressor has finished
};

void attachDestination(j_compress_ptr cinfo, GrowingDestination& destination, size_t initialCapacity);
// The written bytes; the destination no longer owns them.
EncodedImage takeEncoded(GrowingDestination& destination);
// Frees what a destination still owns (after a failure).
void dropEncoded(GrowingDestination& destination);

} // namespace imagetool
