// autoRotateImage on arbitrary bytes: it returns (no crash, no hang), and a
// result is either the very input (already upright) or a new JPEG.
#include "FuzzCheck.h"

#include "image_tool.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("VIPS_CONCURRENCY", "1", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT32_MAX) {
        return 0;
    }
    int32_t length = -1;
    uint8_t* out = autoRotateImage(data, static_cast<int32_t>(size), &length);
    FUZZ_CHECK((out == nullptr) == (length == 0), "result and length disagree");
    FUZZ_CHECK(length >= 0, "negative length");
    if (out != nullptr) {
        const bool same = static_cast<size_t>(length) == size && std::memcmp(out, data, size) == 0;
        const bool jpeg = length > 3 && out[0] == 0xFF && out[1] == 0xD8;
        FUZZ_CHECK(same || jpeg, "a turned result that is not a JPEG");
    }
    releaseImageToolMemory(out);
    return 0;
}
