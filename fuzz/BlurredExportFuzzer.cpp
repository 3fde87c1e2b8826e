// composeBlurredExportImage on arbitrary bytes as the photo, full size and
// reduced to a long edge (the reduced photo is decoded another way): it
// returns (no crash, no hang), and a result is a JPEG.
#include "FuzzCheck.h"

#include "image_tool.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("VIPS_CONCURRENCY", "1", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT32_MAX) {
        return 0;
    }
    for (const int32_t longEdge : {0, 64}) {
        int32_t length = -1;
        char* error = nullptr;
        uint8_t* out = composeBlurredExportImage(data, nullptr, static_cast<int32_t>(size), 0, &length, 8, 4,
                                                 8, 12, 2, 2, 6.0f, 0, 0, 90, longEdge, &error);
        FUZZ_CHECK((out == nullptr) == (length == 0), "result and length disagree");
        FUZZ_CHECK(length >= 0, "negative length");
        FUZZ_CHECK(error != nullptr, "no error text");
        if (out != nullptr) {
            FUZZ_CHECK(length > 3 && out[0] == 0xFF && out[1] == 0xD8, "a result that is not a JPEG");
        }
        releaseImageToolMemory(out);
        releaseImageToolMemory(error);
    }
    return 0;
}
