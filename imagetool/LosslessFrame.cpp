/*
 * Builds a framed JPEG from a photo's coded data without decoding it to pixels. The photo's
 * quantised DCT blocks are copied onto a larger canvas, the rest of the canvas gets coded white
 * blocks, and any ink (text or a logo) outside the photo is encoded once as a small patch with the
 * canvas' tables and spliced in as coefficients. losslessFrame checks that the placement fits the
 * photo's block grid and reads the coefficients into a CoefficientStore. It then copies the coding
 * parameters to the canvas encoder, transposing sampling and tables for sideways EXIF
 * orientations, and hooks access_virt_barray so that Assembly answers every row the compressor
 * asks for, turning blocks with storedBlock and turnBlock when needed. Failed checks return
 * nullopt with a reason in whyNot; libjpeg errors after the checks throw Failure.
 */
#include "LosslessFrame.h"

#include "ExifPatch.h"
#include "Failure.h"
#include "JpegFacts.h"
#include "LibJpeg.h"

#include <jerror.h>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace imagetool {

namespace {

// Bounds the per-component arrays in Assembly and the handle list given to
// jpeg_write_coefficients.
constexpr int kMaxComponents = 4;
// The save limit given to jpeg_save_markers, so that APP1, APP2 and APP13 payloads are kept whole
// up to what one marker segment can hold.
constexpr unsigned int kMarkerLength = 0xFFFF;

// The length is passed explicitly because the prefixes contain NUL bytes that a string comparison
// would stop at; payloads shorter than the prefix never match and are never read past their end.
bool startsWith(const jpeg_saved_marker_ptr marker, const char* prefix, size_t length) {
    return marker->data_length >= length && std::memcmp(marker->data, prefix, length) == 0;
}

// EXIF orientations 5 to 8 swap the photo's width and height; 1 to 4 keep them.
bool sideways(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

// The coefficients of a block turned as an EXIF orientation asks, in the
// coded domain: a transpose swaps the frequencies, a mirror negates the odd
// frequencies across it. `in` and `out` are 8 x 8 in natural order (row k is
// the vertical frequency, column l the horizontal one).
void turnBlock(const JCOEF* in, JCOEF* out, int orientation) {
    for (int k = 0; k < DCTSIZE; ++k) {
        for (int l = 0; l < DCTSIZE; ++l) {
            const bool transposed = sideways(orientation);
            const JCOEF value = transposed ? in[l * DCTSIZE + k] : in[k * DCTSIZE + l];
            bool negate = false;
            switch (orientation) {
            case 2: // mirror left-right
            case 6: // turned 90 degrees clockwise: transpose, then mirror left-right
                // A mirror across the vertical axis flips the sign of each odd horizontal cosine,
                // which is antisymmetric about the block's centre. For example, column 1 is
                // negated and column 2 kept.
                negate = (l & 1) != 0;
                break;
            case 3: // half turn
            case 7: // transverse
                // Both axes are mirrored, so the sign is the product (-1)^(k+l). Orientation 7 is
                // a transpose followed by this half turn.
                negate = ((k + l) & 1) != 0;
                break;
            case 4: // mirror top-bottom
            case 8: // turned 270 degrees clockwise: transpose, then mirror top-bottom
                // A mirror across the horizontal axis negates the odd vertical frequencies, that
                // is, the odd rows k.
                negate = (k & 1) != 0;
                break;
            default:
                // Orientation 5 (transpose alone) and orientation 1 land here with no sign change.
                break;
            }
            out[k * DCTSIZE + l] = negate ? static_cast<JCOEF>(-value) : value;
        }
    }
}

// Where the block (x, y) of the upright photo comes from in the stored one,
// whose component is `width` x `height` blocks.
void storedBlock(int orientation, int x, int y, int width, int height, int& sx, int& sy) {
    // Coordinates are in blocks of one component, using the stored size without padding. Example
    // for orientation 6 with stored width 4 and height 3: the upright block (0, 0) gives sx = 0,
    // sy = 3 - 1 - 0 = 2. Any value outside 2 to 8 maps each block to itself.
    switch (orientation) {
    case 2:
        sx = width - 1 - x;
        sy = y;
        break;
    case 3:
        sx = width - 1 - x;
        sy = height - 1 - y;
        break;
    case 4:
        sx = x;
        sy = height - 1 - y;
        break;
    case 5:
        sx = y;
        sy = x;
        break;
    case 6:
        sx = y;
        sy = height - 1 - x;
        break;
    case 7:
        sx = width - 1 - y;
        sy = height - 1 - x;
        break;
    case 8:
        sx = width - 1 - y;
        sy = x;
        break;
    default:
        sx = x;
        sy = y;
        break;
    }
}

// Rounds up to a multiple of step, for non-negative values and a positive step. For example,
// roundUp(13, 2) = 14 and roundUp(14, 2) = 14.
int roundUp(int value, int step) {
    return (value + step - 1) / step * step;
}

// A rectangle in blocks of one component.
struct BlockRect {
    int left = 0;
    int top = 0;
    int right = 0; // exclusive
    int bottom = 0;
    bool holdsRow(int y) const { return y >= top && y < bottom; }
};

// The photo's coefficients, held where the decoder puts them: one anonymous
// mapping asked for in huge pages. libjpeg's own arrays come from fresh
// small pages that the kernel faults in one by one, and then zeroes again:
// for a 24 MP photo that cost as much as reading its data.
class CoefficientStore {
public:
    CoefficientStore() = default;
    CoefficientStore(const CoefficientStore&) = delete;
    CoefficientStore& operator=(const CoefficientStore&) = delete;
    ~CoefficientStore() {
        if (memory_ != nullptr) {
            munmap(memory_, size_);
        }
    }

    // Takes over the decoder's block arrays (call before jpeg_read_coefficients).
    void serve(j_decompress_ptr cinfo) {
        // client_data is how the static hooks find this store, so the store must outlive every
        // access the decoder makes to its arrays. request is replaced without keeping the
        // original, so every block array asked for afterwards is held here. Realize and access
        // fall back to the saved originals for anything else.
        cinfo->client_data = this;
        originalRealize_ = cinfo->mem->realize_virt_arrays;
        originalAccess_ = cinfo->mem->access_virt_barray;
        cinfo->mem->request_virt_barray = request;
        cinfo->mem->realize_virt_arrays = realize;
        cinfo->mem->access_virt_barray = access;
    }

private:
    // One requested block array: its shape, plus row pointers into the shared mapping. The
    // pointers stay empty until realize runs.
    struct Array {
        JDIMENSION blocksPerRow = 0;
        JDIMENSION rows = 0;
        std::vector<JBLOCKROW> rowPointers;
    };

    static CoefficientStore& of(j_common_ptr cinfo) {
        return *static_cast<CoefficientStore*>(cinfo->client_data);
    }

    // Sets the code so the decoder's error handler reports the failure as running out of memory.
    [[noreturn]] static void outOfMemory(j_common_ptr cinfo) {
        cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
        (*cinfo->err->error_exit)(cinfo);
        std::abort(); // error_exit never returns
    }

    // Ignores the pool, pre-zero and access-height arguments and records only the shape; no memory
    // is taken yet. The Array's address poses as the array handle, and it stays fixed because the
    // vector moves only the unique_ptrs.
    static jvirt_barray_ptr request(j_common_ptr cinfo, int, boolean, JDIMENSION blocksPerRow,
                                    JDIMENSION rows, JDIMENSION) {
        CoefficientStore& store = of(cinfo);
        auto array = std::make_unique<Array>();
        array->blocksPerRow = blocksPerRow;
        array->rows = rows;
        store.arrays_.push_back(std::move(array));
        return reinterpret_cast<jvirt_barray_ptr>(store.arrays_.back().get());
    }

    // Sums the blocks of all requested arrays into one mapping and carves rows from it
    // consecutively, in request order. Example: 100 blocks a row by 75 rows is 7500 JBLOCKs,
    // 960,000 bytes with a 2-byte JCOEF.
    static void realize(j_common_ptr cinfo) {
        CoefficientStore& store = of(cinfo);
        size_t total = 0;
        for (const auto& array : store.arrays_) {
            total += static_cast<size_t>(array->blocksPerRow) * array->rows * sizeof(JBLOCK);
        }
        // Only the first realize maps memory. A later call leaves the existing rows in place.
        if (total > 0 && store.memory_ == nullptr) {
            // Fresh anonymous memory is zero, as the decoder needs it.
            void* memory = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (memory == MAP_FAILED) {
                outOfMemory(cinfo);
            }
            // Huge pages are only a hint; the result is ignored and the memory works the same with
            // small pages.
            madvise(memory, total, MADV_HUGEPAGE);
            store.memory_ = memory;
            store.size_ = total;
            auto* next = static_cast<JBLOCK*>(memory);
            for (const auto& array : store.arrays_) {
                array->rowPointers.resize(array->rows);
                for (JBLOCKROW& row : array->rowPointers) {
                    row = next;
                    next += array->blocksPerRow;
                }
            }
        }
        // libjpeg's own realize still runs for arrays kept on its own lists; the arrays held here
        // were never put on those lists.
        store.originalRealize_(cinfo);
    }

    // Finds the array by comparing handles, then returns a pointer into its row pointers, so rows
    // start to start + count - 1 follow one another. The writable flag makes no difference because
    // the mapping is always writable.
    static JBLOCKARRAY access(j_common_ptr cinfo, jvirt_barray_ptr pointer, JDIMENSION start,
                              JDIMENSION count, boolean writable) {
        CoefficientStore& store = of(cinfo);
        for (const auto& array : store.arrays_) {
            if (reinterpret_cast<jvirt_barray_ptr>(array.get()) == pointer) {
                // Asking before realize, or past the last row, ends in libjpeg's error path with a
                // bad-access code.
                if (array->rowPointers.empty() || start + count > array->rows) {
                    cinfo->err->msg_code = JERR_BAD_VIRTUAL_ACCESS;
                    (*cinfo->err->error_exit)(cinfo);
                }
                return array->rowPointers.data() + start;
            }
        }
        return store.originalAccess_(cinfo, pointer, start, count, writable);
    }

    // Owned and kept in request order, which is also the order the mapping was carved in.
    std::vector<std::unique_ptr<Array>> arrays_;
    void* memory_ = nullptr;
    size_t size_ = 0;
    void (*originalRealize_)(j_common_ptr) = nullptr;
    JBLOCKARRAY (*originalAccess_)(j_common_ptr, jvirt_barray_ptr, JDIMENSION, JDIMENSION, boolean) = nullptr;
};

// Everything the compressor's row requests are answered from: the photo's
// coded blocks, the encoded patch of the frame that carries ink, and a flat
// white block for the rest of the frame.
struct Assembly {
    // Canvas layout of one component, in that component's blocks, plus the buffers that answer row
    // requests.
    struct Component {
        int width = 0; // blocks of a row of the canvas (padded to the sampling)
        int height = 0;
        BlockRect photo;
        BlockRect patch;
        int storedWidth = 0; // the stored photo's blocks of this component
        int storedHeight = 0;
        // The stored sizes rounded up to the sampling factors, which is how many blocks the
        // decoder's arrays actually hold per row and column.
        int storedPaddedWidth = 0;
        int storedPaddedHeight = 0;
        int patchPaddedWidth = 0;
        int patchPaddedHeight = 0;
        std::vector<JCOEF> flat;   // one row of the frame's white
        std::vector<JCOEF> buffer; // rows handed to the compressor
        std::vector<JBLOCKROW> rows;

        // first counts blocks, not coefficients.
        static JBLOCKROW blocks(std::vector<JCOEF>& coefficients, size_t first = 0) {
            return reinterpret_cast<JBLOCKROW>(coefficients.data()) + first;
        }
    };

    j_decompress_ptr photo = nullptr;
    jvirt_barray_ptr* photoArrays = nullptr;
    j_decompress_ptr patch = nullptr; // null without ink
    jvirt_barray_ptr* patchArrays = nullptr;
    int orientation = 1;
    int components = 0;
    Component component[kMaxComponents];
    // The encoder's own access hook, used for any array that is not a canvas handle.
    JBLOCKARRAY (*originalAccess)(j_common_ptr, jvirt_barray_ptr, JDIMENSION, JDIMENSION, boolean) = nullptr;

    // The stand-ins handed to jpeg_write_coefficients for the canvas' arrays.
    jvirt_barray_ptr handle(int ci) { return reinterpret_cast<jvirt_barray_ptr>(&component[ci]); }

    // Clamps y into the rows the decoder holds, so a request below the photo's data repeats its
    // last row: with 76 padded rows, y = 80 reads row 75. The read goes through the decoder's
    // access hook, which is the CoefficientStore.
    JBLOCKROW storedRow(int ci, int y) {
        const Component& c = component[ci];
        y = std::clamp(y, 0, c.storedPaddedHeight - 1);
        return (*photo->mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(photo), photoArrays[ci],
                                                 static_cast<JDIMENSION>(y), 1, FALSE)[0];
    }

    // Same as storedRow, for the decoded ink patch.
    JBLOCKROW patchRow(int ci, int y) {
        const Component& c = component[ci];
        y = std::clamp(y, 0, c.patchPaddedHeight - 1);
        return (*patch->mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(patch), patchArrays[ci],
                                                 static_cast<JDIMENSION>(y), 1, FALSE)[0];
    }

    // Row y of component ci on the canvas, built in `out` (or the stored row
    // itself when the photo fills it unturned).
    JBLOCKROW row(int ci, int y, JBLOCKROW out) {
        // Fast path: an upright photo row without patch that starts at column 0, reaches the
        // canvas' right edge and has enough stored blocks is returned straight from the decoder's
        // memory with no copy. Otherwise the row starts white, then the patch is laid on, then the
        // photo. The photo goes last because a patch widened to the grid can overlap photo blocks.
        Component& c = component[ci];
        const bool photoRow = c.photo.holdsRow(y);
        const bool patchRow_ = patch != nullptr && c.patch.holdsRow(y);
        if (photoRow && !patchRow_ && orientation == 1 && c.photo.left == 0 && c.photo.right >= c.width &&
            c.storedPaddedWidth >= c.width && y - c.photo.top < c.storedPaddedHeight) {
            return storedRow(ci, y - c.photo.top);
        }
        std::memcpy(out, Component::blocks(c.flat), sizeof(JBLOCK) * static_cast<size_t>(c.width));
        if (patchRow_) {
            const JBLOCKROW source = patchRow(ci, y - c.patch.top);
            // Limited by the patch rectangle, the canvas, and the blocks the patch decoder holds.
            // Example: left 10, right 16, patchPaddedWidth 4 copies blocks 10 to 13 and leaves 14
            // and 15 white.
            const int right = std::min({c.patch.right, c.width, c.patch.left + c.patchPaddedWidth});
            if (right > c.patch.left) {
                std::memcpy(out + c.patch.left, source,
                            sizeof(JBLOCK) * static_cast<size_t>(right - c.patch.left));
            }
        }
        if (photoRow) {
            const int right = std::min(c.photo.right, c.width);
            const int y0 = y - c.photo.top;
            if (orientation == 1) {
                const JBLOCKROW source = storedRow(ci, y0);
                // Example: photo.left 2, right 12 and storedPaddedWidth 8 copies 8 blocks; blocks
                // 10 and 11 stay white.
                const int copied = std::min(right - c.photo.left, c.storedPaddedWidth);
                std::memcpy(out + c.photo.left, source, sizeof(JBLOCK) * static_cast<size_t>(copied));
            } else {
                // When turned, the blocks of one canvas row come from different stored rows, so
                // each block fetches its own source row. sx is clamped into the padded width
                // before the block is read.
                for (int x = c.photo.left; x < right; ++x) {
                    int sx = 0;
                    int sy = 0;
                    storedBlock(orientation, x - c.photo.left, y0, c.storedWidth, c.storedHeight, sx, sy);
                    const JBLOCKROW source = storedRow(ci, sy);
                    turnBlock(source[std::clamp(sx, 0, c.storedPaddedWidth - 1)], out[x], orientation);
                }
            }
        }
        return out;
    }

    // The buffer grows to the largest request and is reused, so returned rows are valid only until
    // the next request for this component. Rows taken by the fast path point into the decoder's
    // memory instead.
    JBLOCKARRAY rows(int ci, int start, int count) {
        Component& c = component[ci];
        const size_t needed = static_cast<size_t>(count) * static_cast<size_t>(c.width) * DCTSIZE2;
        if (c.buffer.size() < needed) {
            c.buffer.resize(needed);
        }
        c.rows.resize(static_cast<size_t>(count));
        for (int r = 0; r < count; ++r) {
            c.rows[static_cast<size_t>(r)] =
                row(ci, start + r,
                    Component::blocks(c.buffer, static_cast<size_t>(r) * static_cast<size_t>(c.width)));
        }
        return c.rows.data();
    }
};

// Installed as the encoder's access_virt_barray; client_data must point to the Assembly. Canvas
// handles are recognised by address, and anything else goes to the original hook.
JBLOCKARRAY assembledRows(j_common_ptr cinfo, jvirt_barray_ptr array, JDIMENSION start, JDIMENSION count,
                          boolean writable) {
    auto* assembly = static_cast<Assembly*>(cinfo->client_data);
    for (int ci = 0; ci < assembly->components; ++ci) {
        if (array == assembly->handle(ci)) {
            return assembly->rows(ci, static_cast<int>(start), static_cast<int>(count));
        }
    }
    return assembly->originalAccess(cinfo, array, start, count, writable);
}

// The quantised DC coefficient of a flat block of `value`, rounded away from
// the middle grey so that the frame's white decodes as 255, not 254.
JCOEF flatDc(int value, int quantum) {
    // A flat block's unquantised DC is 8 x (value - 128). Example: value 255 with quantum 16 gives
    // 63.5, rounded to 64, which decodes to 128 + 64 x 16 / 8 = 256 and clips to 255; 63 would
    // give 254. std::max guards a zero quantum.
    const double dc = 8.0 * (value - 128) / std::max(quantum, 1);
    return static_cast<JCOEF>(dc >= 0 ? std::ceil(dc) : std::floor(dc));
}

// The frame's white in one coded component: 255 in every channel, which is
// full luma and neutral chroma in YCbCr.
int whiteSample(int colourSpace, int ci) {
    // Grey and RGB-coded canvases use 255 in every component.
    return colourSpace == JCS_YCbCr && ci > 0 ? 128 : 255;
}

// A rectangle of the canvas.
struct Area {
    int left = 0;
    int top = 0;
    int right = 0; // exclusive
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    Area meet(const Area& other) const {
        return Area{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                    std::min(bottom, other.bottom)};
    }
};

Area inkArea(const LosslessPlacement& p) {
    // Without ink pixels the area is all zero, so every meet with it is empty and no ink loop
    // runs.
    if (p.inkPixels == nullptr) {
        return {};
    }
    return Area{p.inkX, p.inkY, p.inkX + p.inkWidth, p.inkY + p.inkHeight};
}

// The ink's pixel at canvas (x, y), which must lie in its area.
const uint8_t* inkAt(const LosslessPlacement& p, int x, int y) {
    // RGBA, 4 bytes a pixel, rows of inkWidth with no extra stride. Example: inkX 10, inkY 20,
    // inkWidth 100: pixel (15, 22) is at (2 x 100 + 5) x 4 = 820.
    return p.inkPixels + (static_cast<size_t>(y - p.inkY) * p.inkWidth + (x - p.inkX)) * 4;
}

// Is any ink (alpha above zero) inside `area` of the canvas?
bool inkWithin(const LosslessPlacement& p, const Area& area) {
    // Only alpha is tested, so fully transparent ink pixels over the photo are allowed.
    const Area common = inkArea(p).meet(area);
    for (int y = common.top; y < common.bottom; ++y) {
        for (int x = common.left; x < common.right; ++x) {
            if (inkAt(p, x, y)[3] != 0) {
                return true;
            }
        }
    }
    return false;
}

// The pixels of the frame's `area`, RGB rows: white, with the ink laid over.
std::vector<uint8_t> patchPixels(const Area& area, const LosslessPlacement& p) {
    const size_t width = static_cast<size_t>(area.right - area.left);
    std::vector<uint8_t> pixels(width * static_cast<size_t>(area.bottom - area.top) * 3, 255);
    const Area inked = inkArea(p).meet(area);
    for (int y = inked.top; y < inked.bottom; ++y) {
        uint8_t* out =
            pixels.data() + (static_cast<size_t>(y - area.top) * width + (inked.left - area.left)) * 3;
        const uint8_t* in = inkAt(p, inked.left, y);
        for (int x = inked.left; x < inked.right; ++x, in += 4, out += 3) {
            const int alpha = in[3];
            for (int c = 0; c < 3; ++c) {
                // Straight alpha over white, rounded. Example: black at alpha 128 gives (0 + 255 x
                // 127 + 127) / 255 = 127.
                out[c] = static_cast<uint8_t>((in[c] * alpha + 255 * (255 - alpha) + 127) / 255);
            }
        }
    }
    return pixels;
}

// A libjpeg object with its state, destroyed on every way out.
struct Decoder {
    // Zero-initialised, so the destructor can run even if creation never happened: jpeg_destroy
    // skips a struct that has no memory manager.
    jpeg_decompress_struct cinfo{};
    Decoder() = default;
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ~Decoder() { jpeg_destroy_decompress(&cinfo); }
};

struct Encoder {
    jpeg_compress_struct cinfo{};
    GrowingDestination destination;
    Encoder() = default;
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
    ~Encoder() {
        jpeg_destroy_compress(&cinfo);
        // Also releases whatever the growing destination still holds.
        dropEncoded(destination);
    }
};

// The metadata the written file carries over from the photo.
struct Carried {
    // Only the first EXIF block is kept.
    std::string exif;
    // Matched by the Adobe namespace prefix, which covers both the main XMP packet and its
    // extension.
    std::vector<std::string> app1; // XMP and its extension
    std::vector<std::string> icc;  // the profile's chunks, in order
    std::vector<std::string> iptc;
};

// Sees only the marker types saved before the header was read. Order within each list follows the
// file.
Carried carriedMarkers(j_decompress_ptr cinfo) {
    Carried carried;
    for (jpeg_saved_marker_ptr marker = cinfo->marker_list; marker != nullptr; marker = marker->next) {
        const std::string payload(reinterpret_cast<const char*>(marker->data), marker->data_length);
        if (marker->marker == JPEG_APP0 + 1 && startsWith(marker, "Exif\0\0", 6)) {
            if (carried.exif.empty()) {
                carried.exif = payload;
            }
        } else if (marker->marker == JPEG_APP0 + 1 && startsWith(marker, "http://ns.adobe.com/", 20)) {
            carried.app1.push_back(payload);
        } else if (marker->marker == JPEG_APP0 + 2 && startsWith(marker, "ICC_PROFILE\0", 12)) {
            carried.icc.push_back(payload);
        } else if (marker->marker == JPEG_APP0 + 13 && startsWith(marker, "Photoshop 3.0\0", 14)) {
            carried.iptc.push_back(payload);
        }
    }
    return carried;
}

void writeMarker(j_compress_ptr cinfo, int code, const std::string& payload) {
    // Empty payloads are skipped. So is anything over 65533 bytes, because the 2-byte length field
    // counts itself; such a payload is dropped without error.
    if (!payload.empty() && payload.size() <= 65533) {
        jpeg_write_marker(cinfo, code, reinterpret_cast<const JOCTET*>(payload.data()),
                          static_cast<unsigned int>(payload.size()));
    }
}

// The patch of the frame that carries ink, encoded with the canvas' sampling
// and tables and read back as coefficients into `decoder`.
void codePatch(const Area& area, const LosslessPlacement& placement, j_compress_ptr canvas,
               JpegErrors& errors, Encoder& encoder, Decoder& decoder, CoefficientStore& store,
               jvirt_barray_ptr*& arrays) {
    // The patch must be quantised with the canvas' tables and sampling so that its coefficients
    // can sit in the canvas stream as they are. When the photo is turned, those tables and factors
    // are already transposed.
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    std::vector<uint8_t> pixels = patchPixels(area, placement);
    std::vector<JSAMPROW> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<size_t>(y)] =
            pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
    }
    jpeg_compress_struct& patch = encoder.cinfo;
    jpeg_decompress_struct& back = decoder.cinfo;
    // Errors are attached before creation, because jpeg_create needs an error manager.
    attachErrors(reinterpret_cast<j_common_ptr>(&patch), errors);
    attachErrors(reinterpret_cast<j_common_ptr>(&back), errors);
    const bool ok = underJpegErrors(errors, [&] {
        jpeg_create_compress(&patch);
        // The initial capacity is only a guess of a quarter byte per pixel.
        attachDestination(&patch, encoder.destination, static_cast<size_t>(width) * height / 4);
        patch.image_width = static_cast<JDIMENSION>(width);
        patch.image_height = static_cast<JDIMENSION>(height);
        patch.input_components = 3;
        patch.in_color_space = JCS_RGB;
        jpeg_set_defaults(&patch);
        // Gives the patch the same colour space, and so the same component count and meaning, as
        // the canvas.
        jpeg_set_colorspace(&patch, canvas->jpeg_color_space);
        patch.write_JFIF_header = FALSE;
        patch.write_Adobe_marker = FALSE;
        for (int n = 0; n < NUM_QUANT_TBLS; ++n) {
            if (canvas->quant_tbl_ptrs[n] != nullptr) {
                if (patch.quant_tbl_ptrs[n] == nullptr) {
                    patch.quant_tbl_ptrs[n] = jpeg_alloc_quant_table(reinterpret_cast<j_common_ptr>(&patch));
                }
                std::memcpy(patch.quant_tbl_ptrs[n]->quantval, canvas->quant_tbl_ptrs[n]->quantval,
                            sizeof patch.quant_tbl_ptrs[n]->quantval);
                // Makes the patch write its own copy of the tables, so the patch can be read back.
                patch.quant_tbl_ptrs[n]->sent_table = FALSE;
            }
        }
        for (int ci = 0; ci < canvas->num_components; ++ci) {
            patch.comp_info[ci].h_samp_factor = canvas->comp_info[ci].h_samp_factor;
            patch.comp_info[ci].v_samp_factor = canvas->comp_info[ci].v_samp_factor;
            patch.comp_info[ci].quant_tbl_no = canvas->comp_info[ci].quant_tbl_no;
        }
        jpeg_start_compress(&patch, TRUE);
        jpeg_write_scanlines(&patch, rows.data(), static_cast<JDIMENSION>(height));
        jpeg_finish_compress(&patch);

        // The patch is read back only as coefficients, into its own store, never as pixels.
        jpeg_create_decompress(&back);
        store.serve(&back);
        jpeg_mem_src(&back, encoder.destination.data, static_cast<unsigned long>(encoder.destination.size));
        jpeg_read_header(&back, TRUE);
        arrays = jpeg_read_coefficients(&back);
    });
    // Unlike the photo's checks, a failure here throws instead of filling whyNot.
    if (!ok) {
        throw Failure("cannot encode the frame: " + errors.message);
    }
}

} // namespace

std::optional<EncodedImage> losslessFrame(const uint8_t* photo, size_t photoLength,
                                          const LosslessPlacement& placement, std::string& whyNot) {
    // The block grid and component count come from readJpegFacts; the libjpeg header read follows.
    const std::optional<JpegFacts> facts = readJpegFacts(photo, photoLength);
    if (!facts) {
        whyNot = "the photo is not a JPEG";
        return std::nullopt;
    }
    if (!facts->isColourOrGrey()) {
        whyNot = "the photo's JPEG is not in colour or grey (CMYK)";
        return std::nullopt;
    }

    JpegErrors errors;
    Decoder source;
    jpeg_decompress_struct& d = source.cinfo;
    attachErrors(reinterpret_cast<j_common_ptr>(&d), errors);
    jvirt_barray_ptr* photoArrays = nullptr;
    if (!underJpegErrors(errors, [&] {
            jpeg_create_decompress(&d);
            jpeg_mem_src(&d, photo, static_cast<unsigned long>(photoLength));
            // These saves must come before jpeg_read_header, or carriedMarkers would find nothing.
            jpeg_save_markers(&d, JPEG_APP0 + 1, kMarkerLength);
            jpeg_save_markers(&d, JPEG_APP0 + 2, kMarkerLength);
            jpeg_save_markers(&d, JPEG_APP0 + 13, kMarkerLength);
            jpeg_read_header(&d, TRUE);
        })) {
        whyNot = "the photo's JPEG headers cannot be read: " + errors.message;
        return std::nullopt;
    }
    const Carried carried = carriedMarkers(&d);
    // Orientation is taken from the first EXIF block only.
    const int orientation = exifOrientation(carried.exif);
    const bool turned = sideways(orientation);
    const int storedWidth = static_cast<int>(d.image_width);
    const int storedHeight = static_cast<int>(d.image_height);
    // The photo's size once upright, which is how it sits on the canvas.
    const int photoWidth = turned ? storedHeight : storedWidth;
    const int photoHeight = turned ? storedWidth : storedHeight;
    // The block grid of the canvas: the photo's, turned with it.
    const int gridWidth = turned ? facts->blockHeight() : facts->blockWidth();
    const int gridHeight = turned ? facts->blockWidth() : facts->blockHeight();
    const LosslessPlacement& p = placement;
    // 64-bit sums keep a large offset plus size from overflowing int.
    if (p.photoX < 0 || p.photoY < 0 || int64_t{p.photoX} + photoWidth > p.canvasWidth ||
        int64_t{p.photoY} + photoHeight > p.canvasHeight) {
        whyNot = "the photo does not lie inside the canvas";
        return std::nullopt;
    }
    // Example with a 16 x 16 grid: photoX 40 leaves 8 and is refused; 48 is accepted.
    if (p.photoX % gridWidth != 0 || p.photoY % gridHeight != 0) {
        whyNot = "the photo's place is off its " + std::to_string(gridWidth) + " x " +
                 std::to_string(gridHeight) + " block grid";
        return std::nullopt;
    }
    // A partial block at the photo's right or bottom edge holds padding the
    // frame would show, unless that edge is the canvas' own.
    if ((photoWidth % gridWidth != 0 && p.photoX + photoWidth != p.canvasWidth) ||
        (photoHeight % gridHeight != 0 && p.photoY + photoHeight != p.canvasHeight)) {
        whyNot = "the photo's size is not a multiple of its " + std::to_string(gridWidth) + " x " +
                 std::to_string(gridHeight) + " block grid";
        return std::nullopt;
    }
    // Any orientation other than 1, mirrors included, needs whole blocks in the stored frame.
    // Example: a stored height of 3000 on a 16-pixel grid leaves 8 and is refused.
    if (orientation != 1 &&
        (storedWidth % facts->blockWidth() != 0 || storedHeight % facts->blockHeight() != 0)) {
        whyNot = "the photo's size does not allow turning its coded blocks";
        return std::nullopt;
    }
    const Area photoArea{p.photoX, p.photoY, p.photoX + photoWidth, p.photoY + photoHeight};
    // Because no ink lies on the photo, the patch never has to carry photo pixels.
    if (inkWithin(p, photoArea)) {
        whyNot = "texts or a logo lie over the photo";
        return std::nullopt;
    }
    const Area canvasArea{0, 0, p.canvasWidth, p.canvasHeight};
    const bool hasInk = !inkArea(p).meet(canvasArea).empty();
    if (facts->components == 1 && hasInk) {
        whyNot = "a grey photo cannot carry a coloured frame";
        return std::nullopt;
    }

    // Served before jpeg_read_coefficients so the photo's blocks land in one mapping. The store
    // lives until the end of this function, past every row request.
    CoefficientStore store;
    store.serve(&d);
    if (!underJpegErrors(errors, [&] { photoArrays = jpeg_read_coefficients(&d); })) {
        whyNot = "the photo's data cannot be read: " + errors.message;
        return std::nullopt;
    }
    // Any warning recorded while reading refuses the photo.
    if (errors.warnings > 0) {
        // A damaged photo goes the way of every other decode, as far as it
        // goes, rather than have its damage copied.
        whyNot = "the photo's data is damaged";
        return std::nullopt;
    }

    Encoder canvas;
    jpeg_compress_struct& c = canvas.cinfo;
    attachErrors(reinterpret_cast<j_common_ptr>(&c), errors);
    if (!underJpegErrors(errors, [&] {
            jpeg_create_compress(&c);
            // Initial capacity of the photo's length plus an eighth.
            attachDestination(&c, canvas.destination, photoLength + photoLength / 8);
            // Copies the sampling, quantisation tables, colour space and components into newly
            // allocated encoder tables, so changing them below leaves the decoder untouched. The
            // canvas size is then set over the copied image size.
            jpeg_copy_critical_parameters(&d, &c);
        })) {
        whyNot = "the photo's coding cannot be carried over: " + errors.message;
        return std::nullopt;
    }
    c.image_width = static_cast<JDIMENSION>(p.canvasWidth);
    c.image_height = static_cast<JDIMENSION>(p.canvasHeight);
    c.arith_code = d.arith_code;
    c.optimize_coding = FALSE;
    // A JFIF header is written only if the photo had one.
    c.write_JFIF_header = d.saw_JFIF_marker;
    if (turned) {
        // The blocks' frequencies are transposed: so are the sampling and
        // every table's entries.
        for (int ci = 0; ci < c.num_components; ++ci) {
            // Example: luma at 2 x 1 becomes 1 x 2.
            std::swap(c.comp_info[ci].h_samp_factor, c.comp_info[ci].v_samp_factor);
        }
        for (JQUANT_TBL* table : c.quant_tbl_ptrs) {
            if (table != nullptr) {
                for (int k = 0; k < DCTSIZE; ++k) {
                    for (int l = k + 1; l < DCTSIZE; ++l) {
                        std::swap(table->quantval[k * DCTSIZE + l], table->quantval[l * DCTSIZE + k]);
                    }
                }
            }
        }
    }

    // The ink's patch, widened to the block grid.
    Encoder patchEncoder;
    Decoder patchDecoder;
    CoefficientStore patchStore;
    jvirt_barray_ptr* patchArrays = nullptr;
    Area patchArea;
    if (hasInk) {
        const Area inked = inkArea(p).meet(canvasArea);
        // The ink is clamped to the canvas, then widened outward to the grid and clamped at the
        // canvas edge. Example on a 16-pixel grid: ink columns 37 to 90 give 32 to 96.
        patchArea = Area{inked.left / gridWidth * gridWidth, inked.top / gridHeight * gridHeight,
                         std::min(roundUp(inked.right, gridWidth), p.canvasWidth),
                         std::min(roundUp(inked.bottom, gridHeight), p.canvasHeight)};
        codePatch(patchArea, p, &c, errors, patchEncoder, patchDecoder, patchStore, patchArrays);
    }

    Assembly assembly;
    assembly.photo = &d;
    assembly.photoArrays = photoArrays;
    // A null patch tells row() there is nothing to lay on.
    assembly.patch = hasInk ? &patchDecoder.cinfo : nullptr;
    assembly.patchArrays = patchArrays;
    assembly.orientation = orientation;
    assembly.components = c.num_components;
    // The largest factors of the canvas, after any swap, set how many pixels one block of each
    // component spans.
    int maxH = 1;
    int maxV = 1;
    for (int ci = 0; ci < c.num_components; ++ci) {
        maxH = std::max(maxH, c.comp_info[ci].h_samp_factor);
        maxV = std::max(maxV, c.comp_info[ci].v_samp_factor);
    }
    for (int ci = 0; ci < c.num_components; ++ci) {
        const int h = c.comp_info[ci].h_samp_factor;
        const int v = c.comp_info[ci].v_samp_factor;
        // Pixels to blocks of this component; every place below is on the
        // grid, so these divisions are exact.
        const auto columns = [&](int pixels) { return (pixels * h + maxH * DCTSIZE - 1) / (maxH * DCTSIZE); };
        const auto lines = [&](int pixels) { return (pixels * v + maxV * DCTSIZE - 1) / (maxV * DCTSIZE); };
        Assembly::Component& part = assembly.component[ci];
        // Widened to whole MCUs. Example: 21 luma blocks with h = 2 becomes 22.
        part.width = roundUp(columns(p.canvasWidth), h);
        part.height = roundUp(lines(p.canvasHeight), v);
        part.photo = BlockRect{columns(p.photoX), lines(p.photoY), columns(p.photoX + photoWidth),
                               lines(p.photoY + photoHeight)};
        // A photo edge on the canvas' edge takes the padding blocks with it.
        if (p.photoX + photoWidth == p.canvasWidth) {
            part.photo.right = part.width;
        }
        if (p.photoY + photoHeight == p.canvasHeight) {
            part.photo.bottom = part.height;
        }
        const jpeg_component_info& stored = d.comp_info[ci];
        part.storedWidth = static_cast<int>(stored.width_in_blocks);
        part.storedHeight = static_cast<int>(stored.height_in_blocks);
        // Example: 251 blocks with h = 2 pads to 252; 250 stays 250.
        part.storedPaddedWidth = roundUp(part.storedWidth, stored.h_samp_factor);
        part.storedPaddedHeight = roundUp(part.storedHeight, stored.v_samp_factor);
        if (hasInk) {
            const jpeg_component_info& coded = patchDecoder.cinfo.comp_info[ci];
            part.patch = BlockRect{columns(patchArea.left), lines(patchArea.top), columns(patchArea.right),
                                   lines(patchArea.bottom)};
            if (patchArea.right == p.canvasWidth) {
                part.patch.right = part.width;
            }
            if (patchArea.bottom == p.canvasHeight) {
                part.patch.bottom = part.height;
            }
            // The patch decoder's arrays are padded to its MCUs the same way.
            part.patchPaddedWidth = roundUp(static_cast<int>(coded.width_in_blocks), coded.h_samp_factor);
            part.patchPaddedHeight = roundUp(static_cast<int>(coded.height_in_blocks), coded.v_samp_factor);
        }
        // quantval[0] is the DC quantum, which the transpose leaves in place.
        const JQUANT_TBL* table = c.quant_tbl_ptrs[c.comp_info[ci].quant_tbl_no];
        const JCOEF white = flatDc(whiteSample(c.jpeg_color_space, ci), table ? table->quantval[0] : 1);
        // Every AC coefficient is zero, so each block is flat at the white level.
        part.flat.assign(static_cast<size_t>(part.width) * DCTSIZE2, 0);
        for (size_t block = 0; block < static_cast<size_t>(part.width); ++block) {
            part.flat[block * DCTSIZE2] = white;
        }
    }

    // Already upright: orientation 1, and the canvas' size.
    const std::string exif = carried.exif.empty()
                                 ? std::string()
                                 : exifForWrittenImage(carried.exif, p.canvasWidth, p.canvasHeight);
    // Entries past the canvas' components stay null.
    jvirt_barray_ptr handles[kMaxComponents] = {};
    for (int ci = 0; ci < c.num_components; ++ci) {
        handles[ci] = assembly.handle(ci);
    }
    const bool written = underJpegErrors(errors, [&] {
        // Progression matches the photo. It must be set after the critical parameters are copied
        // and before writing starts.
        if (d.progressive_mode) {
            jpeg_simple_progression(&c);
        }
        // The hook goes in before jpeg_write_coefficients, so every row the compressor pulls
        // during jpeg_finish_compress comes from assembledRows.
        c.client_data = &assembly;
        assembly.originalAccess = c.mem->access_virt_barray;
        c.mem->access_virt_barray = assembledRows;
        jpeg_write_coefficients(&c, handles);
        // Markers go between jpeg_write_coefficients and jpeg_finish_compress, in this order:
        // EXIF, XMP, ICC chunks, then IPTC.
        writeMarker(&c, JPEG_APP0 + 1, exif);
        for (const std::string& block : carried.app1) {
            writeMarker(&c, JPEG_APP0 + 1, block);
        }
        for (const std::string& chunk : carried.icc) {
            writeMarker(&c, JPEG_APP0 + 2, chunk);
        }
        for (const std::string& block : carried.iptc) {
            writeMarker(&c, JPEG_APP0 + 13, block);
        }
        jpeg_finish_compress(&c);
    });
    if (!written) {
        throw Failure("cannot write the framed JPEG: " + errors.message);
    }
    // The encoded canvas is taken from the growing destination.
    return takeEncoded(canvas.destination);
}

} // namespace imagetool
