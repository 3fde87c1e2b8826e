// The boxes of a HEIF file read before libheif sees it (the size check of
// the image library): any bytes, read within their bounds, and a header
// that is read as good declares a size and tiles that agree.
#include "FuzzCheck.h"
#include "HeifHeader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const imagetool::HeifHeader header = imagetool::readHeifHeader(data, size);
    if (!header.ok()) {
        return 0;
    }
    FUZZ_CHECK(header.width > 0 && header.height > 0, "a good header declares a size");
    FUZZ_CHECK(header.decodedPixels() >= uint64_t{header.width} * header.height,
               "the decoded pixels cover the declared size");
    if (header.primaryType == "grid") {
        FUZZ_CHECK(header.tiles > 0 && header.tileWidth > 0 && header.tileHeight > 0,
                   "a good grid has tiles of a size");
    } else {
        FUZZ_CHECK(header.tiles == 0, "only a grid has tiles");
    }
    return 0;
}
