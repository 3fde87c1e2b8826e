/*
 * Reads a HEIF file's box tree to learn the primary image's declared size without decoding any
 * pixels. Reader gives bounded big-endian reads over borrowed bytes, and nextBox cuts a Reader
 * into child boxes, each with its own sub-reader over its body. readHeifHeader finds ftyp and the
 * first meta box at the top level. readMeta then hands each meta child to a reader that fills one
 * shared Meta: item types, locations, property sizes, associations, dimg references and idat. It
 * stops at the first problem. The primary item's ispe size is resolved through its associations;
 * for a grid, the tile sizes and the grid description are read too, and the larger output size is
 * kept.
 */
#include "HeifHeader.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace imagetool {

namespace {

// More items or properties than any camera or phone writes; a file with more
// is refused rather than walked.
constexpr uint32_t kMaxEntries = 1u << 16;

// A bounded view of bytes with big-endian reads. A read past the end sets
// `failed` and gives 0, so a parse runs on to its end and is judged once.
class Reader {
public:
    // The bytes are borrowed, not copied: they must outlive this Reader, every part() cut from it
    // and every Box body.
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t left() const { return size_ - at_; }
    const uint8_t* here() const { return data_ + at_; }
    size_t position() const { return at_; }
    bool failed() const { return failed_; }

    // Widths of 0 to 8 bytes fit the result. A width of 0 reads nothing and gives 0, which iloc
    // uses for absent fields. For example, bytes 01 02 give 258.
    uint64_t number(int bytes) {
        if (bytes == 0) {
            return 0;
        }
        if (static_cast<size_t>(bytes) > left()) {
            failed_ = true;
            // Jumping to the end makes every later read fail as well, so one overrun is still
            // visible when the caller finally checks failed().
            at_ = size_;
            return 0;
        }
        uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            value = (value << 8) | data_[at_++];
        }
        return value;
    }
    uint8_t u8() { return static_cast<uint8_t>(number(1)); }
    uint16_t u16() { return static_cast<uint16_t>(number(2)); }
    uint32_t u32() { return static_cast<uint32_t>(number(4)); }

    std::string fourcc() {
        if (left() < 4) {
            failed_ = true;
            at_ = size_;
            return {};
        }
        std::string code(reinterpret_cast<const char*>(data_ + at_), 4);
        at_ += 4;
        return code;
    }

    void skip(size_t bytes) {
        if (bytes > left()) {
            failed_ = true;
            at_ = size_;
            return;
        }
        at_ += bytes;
    }

    // A reader over the next `bytes`, which this one skips.
    Reader part(size_t bytes) {
        // The outer reader is flagged, while the inner one still covers whatever was left.
        if (bytes > left()) {
            failed_ = true;
            bytes = left();
        }
        Reader inner(data_ + at_, bytes);
        at_ += bytes;
        return inner;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    bool failed_ = false;
};

// The body reader starts after the size, type and any 64-bit size, so it holds only the box's
// contents.
struct Box {
    std::string type;
    Reader body{nullptr, 0};
};

// The next box of `in`; nullopt at the end or for a box that does not fit.
std::optional<Box> nextBox(Reader& in) {
    // Fewer than 8 bytes cannot hold a size and a type, so leftover bytes are treated as the end.
    if (in.left() < 8) {
        return std::nullopt;
    }
    uint64_t size = in.u32();
    Box box;
    box.type = in.fourcc();
    size_t header = 8;
    // A size of 1 means a 64-bit size follows, making the header 16 bytes. A size of 0 runs to the
    // end of the enclosing reader: with 100 bytes left after the header, size becomes 108 and the
    // body 100.
    if (size == 1) {
        size = in.number(8);
        header = 16;
    } else if (size == 0) {
        size = in.left() + header; // to the end of the enclosing box
    }
    // A size smaller than its own header, or a body longer than what remains, yields nullopt; that
    // ends the caller's loop, so later siblings are not read.
    if (in.failed() || size < header || size - header > in.left()) {
        return std::nullopt;
    }
    box.body = in.part(static_cast<size_t>(size - header));
    return box;
}

struct Extent {
    uint64_t offset = 0;
    uint64_t length = 0;
};

struct ItemLocation {
    int method = 0; // 0: in the file, 1: in the idat box
    uint64_t baseOffset = 0;
    std::vector<Extent> extents;
};

// Filled in whatever order the meta children come. Entries with a repeated id replace the earlier
// one in types and locations, but are added to in associations.
struct Meta {
    std::optional<uint32_t> primary;
    std::map<uint32_t, std::string> types;
    std::map<uint32_t, ItemLocation> locations;
    std::vector<std::pair<uint32_t, uint32_t>> sizes; // ispe properties, in order (index - 1)
    std::map<uint32_t, std::vector<uint16_t>> associations;
    std::map<uint32_t, std::vector<uint32_t>> tilesOf; // dimg references
    const uint8_t* idat = nullptr;
    size_t idatSize = 0;
    // Empty while all is well; the first text set here stops readMeta.
    std::string problem;
};

void readItemInfo(Reader body, Meta& meta) {
    const uint8_t version = body.u8();
    body.skip(3);
    // The loop below also stops at the first child that is not a whole box, whatever count says.
    const uint32_t count = version == 0 ? body.u16() : body.u32();
    if (count > kMaxEntries) {
        meta.problem = "too many items";
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const std::optional<Box> box = nextBox(body);
        if (!box) {
            break;
        }
        if (box->type != "infe") {
            continue;
        }
        Reader entry = box->body;
        const uint8_t entryVersion = entry.u8();
        entry.skip(3);
        if (entryVersion < 2) {
            continue; // no item type before version 2
        }
        // Version 2 has a 16-bit item id, version 3 and later a 32-bit one.
        const uint32_t id = entryVersion == 2 ? entry.u16() : entry.u32();
        entry.skip(2); // protection index
        const std::string type = entry.fourcc();
        // An entry cut short is dropped rather than stored with a partial type.
        if (!entry.failed()) {
            meta.types[id] = type;
        }
    }
}

void readLocations(Reader body, Meta& meta) {
    const uint8_t version = body.u8();
    body.skip(3);
    if (version > 2) {
        meta.problem = "unknown item location version";
        return;
    }
    const uint8_t sizes1 = body.u8();
    const uint8_t sizes2 = body.u8();
    // Two bytes hold four 4-bit widths. For example, 0x44 0x40 gives offset 4, length 4 and base
    // offset 4, with the index width ignored in version 0. Allowing only 0, 4 or 8 keeps number()
    // within 8 bytes.
    const int offsetSize = sizes1 >> 4;
    const int lengthSize = sizes1 & 0x0f;
    const int baseOffsetSize = sizes2 >> 4;
    const int indexSize = version >= 1 ? (sizes2 & 0x0f) : 0;
    for (int fieldSize : {offsetSize, lengthSize, baseOffsetSize, indexSize}) {
        if (fieldSize != 0 && fieldSize != 4 && fieldSize != 8) {
            meta.problem = "bad item location field size";
            return;
        }
    }
    const uint32_t count = version < 2 ? body.u16() : body.u32();
    if (count > kMaxEntries) {
        meta.problem = "too many item locations";
        return;
    }
    for (uint32_t i = 0; i < count && !body.failed(); ++i) {
        const uint32_t id = version < 2 ? body.u16() : body.u32();
        ItemLocation location;
        if (version >= 1) {
            // In versions 1 and 2 the construction method is the low 4 bits of a 16-bit field;
            // itemData serves only 0 and 1.
            location.method = body.u16() & 0x0f;
        }
        body.skip(2); // data reference index
        location.baseOffset = body.number(baseOffsetSize);
        const uint16_t extents = body.u16();
        for (uint16_t e = 0; e < extents && !body.failed(); ++e) {
            // The extent index is read only to step over it.
            body.number(indexSize);
            Extent extent;
            extent.offset = body.number(offsetSize);
            extent.length = body.number(lengthSize);
            location.extents.push_back(extent);
        }
        meta.locations[id] = std::move(location);
    }
}

// Associations name properties by their 1-based position among all ipco children, so ipco is
// turned into a list whose positions match.
void readProperties(Reader body, Meta& meta) {
    while (const std::optional<Box> box = nextBox(body)) {
        if (box->type == "ipco") {
            Reader properties = box->body;
            while (const std::optional<Box> property = nextBox(properties)) {
                if (meta.sizes.size() >= kMaxEntries) {
                    meta.problem = "too many properties";
                    return;
                }
                std::pair<uint32_t, uint32_t> size{0, 0};
                if (property->type == "ispe") {
                    Reader ispe = property->body;
                    // Skips the version and flags.
                    ispe.skip(4);
                    size.first = ispe.u32();
                    size.second = ispe.u32();
                    if (ispe.failed()) {
                        meta.problem = "truncated image size";
                        return;
                    }
                }
                // Every property keeps its place: associations count them all.
                meta.sizes.push_back(size);
            }
        } else if (box->type == "ipma") {
            Reader ipma = box->body;
            const uint8_t version = ipma.u8();
            // Flag bit 0 selects 16-bit association entries with a 15-bit index; otherwise entries
            // are 8-bit with a 7-bit index. The top bit is masked off.
            const uint32_t flags = static_cast<uint32_t>(ipma.number(3));
            const uint32_t count = ipma.u32();
            if (count > kMaxEntries) {
                meta.problem = "too many property associations";
                return;
            }
            for (uint32_t i = 0; i < count && !ipma.failed(); ++i) {
                const uint32_t id = version < 1 ? ipma.u16() : ipma.u32();
                const uint8_t associations = ipma.u8();
                // operator[] creates the list even for an item with zero associations.
                std::vector<uint16_t>& indexes = meta.associations[id];
                for (uint8_t a = 0; a < associations && !ipma.failed(); ++a) {
                    indexes.push_back((flags & 1) ? (ipma.u16() & 0x7fff) : (ipma.u8() & 0x7f));
                }
            }
        }
    }
}

void readReferences(Reader body, Meta& meta) {
    const uint8_t version = body.u8();
    body.skip(3);
    while (const std::optional<Box> box = nextBox(body)) {
        Reader reference = box->body;
        // The source id and count are read before the type test; other reference types are passed
        // over because the loop moves to the next box.
        const uint32_t from = version == 0 ? reference.u16() : reference.u32();
        const uint16_t count = reference.u16();
        if (box->type != "dimg") {
            continue;
        }
        std::vector<uint32_t>& to = meta.tilesOf[from];
        for (uint16_t i = 0; i < count && !reference.failed(); ++i) {
            to.push_back(version == 0 ? reference.u16() : reference.u32());
        }
        // One box adds at most 65535 ids, but several dimg boxes for the same item add to one
        // list, which this bounds.
        if (to.size() > kMaxEntries) {
            meta.problem = "too many tiles";
            return;
        }
    }
}

Meta readMeta(Reader body) {
    Meta meta;
    // meta is a full box: a version byte and three flag bytes come before its children.
    body.skip(4); // version and flags
    while (const std::optional<Box> box = nextBox(body)) {
        if (box->type == "pitm") {
            Reader pitm = box->body;
            const uint8_t version = pitm.u8();
            pitm.skip(3);
            const uint32_t id = version == 0 ? pitm.u16() : pitm.u32();
            if (!pitm.failed()) {
                meta.primary = id;
            }
        } else if (box->type == "iinf") {
            readItemInfo(box->body, meta);
        } else if (box->type == "iloc") {
            readLocations(box->body, meta);
        } else if (box->type == "iprp") {
            readProperties(box->body, meta);
        } else if (box->type == "iref") {
            readReferences(box->body, meta);
        } else if (box->type == "idat") {
            // Points into the caller's buffer, for items whose location uses construction method
            // 1.
            meta.idat = box->body.here();
            meta.idatSize = box->body.left();
        }
        if (!meta.problem.empty()) {
            break;
        }
    }
    return meta;
}

// The ispe size associated with an item, or nothing.
std::optional<std::pair<uint32_t, uint32_t>> declaredSize(const Meta& meta, uint32_t id) {
    const auto associated = meta.associations.find(id);
    if (associated == meta.associations.end()) {
        return std::nullopt;
    }
    for (uint16_t index : associated->second) {
        if (index >= 1 && index <= meta.sizes.size() && meta.sizes[index - 1].first > 0) {
            return meta.sizes[index - 1];
        }
    }
    return std::nullopt;
}

} // namespace

// For a grid, the tiles can hold more pixels than the output. For example, 48 tiles of 512 x 512
// make 12,582,912 pixels against 12,192,768 for a 4032 x 3024 output, so the tile figure is
// returned.
uint64_t HeifHeader::decodedPixels() const {
    const uint64_t output = static_cast<uint64_t>(width) * height;
    if (tiles == 0) {
        return output;
    }
    return std::max(output, static_cast<uint64_t>(tiles) * tileWidth * tileHeight);
}

namespace {

// The first bytes of an item's data: in the file or in the idat box.
std::optional<Reader> itemData(const uint8_t* file, size_t fileSize, const uint8_t* idat, size_t idatSize,
                               const ItemLocation& location) {
    // Only the first extent is used; a grid description is a few bytes.
    if (location.extents.empty()) {
        return std::nullopt;
    }
    const Extent& first = location.extents.front();
    // Methods other than 0 and 1, or method 1 without an idat box, give a null base and so no
    // data.
    const uint8_t* base = location.method == 1 ? idat : (location.method == 0 ? file : nullptr);
    const size_t baseSize = location.method == 1 ? idatSize : fileSize;
    if (base == nullptr) {
        return std::nullopt;
    }
    const uint64_t start = location.baseOffset + first.offset;
    // Testing each term on its own keeps the sum from wrapping before the final test.
    if (location.baseOffset > baseSize || first.offset > baseSize || start > baseSize) {
        return std::nullopt;
    }
    // A length of 0 runs to the end, and longer lengths are cut. For example, base size 100, start
    // 90 and length 50 give 10 bytes.
    uint64_t length = first.length == 0 ? baseSize - start : first.length;
    length = std::min<uint64_t>(length, baseSize - start);
    return Reader(base + start, static_cast<size_t>(length));
}

} // namespace

HeifHeader readHeifHeader(const uint8_t* data, size_t size) {
    HeifHeader header;
    if (data == nullptr || size == 0) {
        header.problem = "empty";
        return header;
    }
    Reader file(data, size);
    std::optional<Box> meta;
    bool typed = false;
    // The whole top level is walked; only the first meta box is kept, and ftyp may come before or
    // after it.
    while (const std::optional<Box> box = nextBox(file)) {
        if (box->type == "ftyp") {
            typed = true;
        } else if (box->type == "meta" && !meta) {
            meta = box;
        }
    }
    if (!typed || !meta) {
        header.problem = "no file type or metadata box";
        return header;
    }
    const Meta parsed = readMeta(meta->body);
    if (!parsed.problem.empty()) {
        header.problem = parsed.problem;
        return header;
    }
    if (!parsed.primary) {
        header.problem = "no primary image";
        return header;
    }
    const uint32_t primary = *parsed.primary;
    const auto type = parsed.types.find(primary);
    // A primary item without an infe entry gets an empty type, so it is not taken as a grid.
    header.primaryType = type == parsed.types.end() ? std::string() : type->second;
    if (const auto declared = declaredSize(parsed, primary)) {
        header.width = declared->first;
        header.height = declared->second;
    }
    if (header.primaryType == "grid") {
        const auto tiles = parsed.tilesOf.find(primary);
        header.tiles = tiles == parsed.tilesOf.end() ? 0 : static_cast<uint32_t>(tiles->second.size());
        if (header.tiles == 0) {
            header.problem = "a grid without tiles";
            return header;
        }
        for (uint32_t tile : tiles->second) {
            const auto tileSize = declaredSize(parsed, tile);
            if (!tileSize) {
                header.problem = "a grid tile without a size";
                return header;
            }
            // Width and height are each the maximum over all tiles and may come from different
            // tiles.
            header.tileWidth = std::max(header.tileWidth, tileSize->first);
            header.tileHeight = std::max(header.tileHeight, tileSize->second);
        }
        // The grid's own description: rows, columns and output size.
        const auto location = parsed.locations.find(primary);
        std::optional<Reader> grid;
        if (location != parsed.locations.end()) {
            grid = itemData(data, size, parsed.idat, parsed.idatSize, location->second);
        }
        if (!grid) {
            header.problem = "a grid without its description";
            return header;
        }
        // The layout is a version byte and a flags byte, then rows minus one and columns minus
        // one, then output width and height of 2 or 4 bytes as flag bit 0 says. For example, bytes
        // 5 and 7 give 6 x 8 = 48 tiles.
        grid->skip(1); // version
        const uint8_t flags = grid->u8();
        const uint32_t rows = grid->u8() + 1u;
        const uint32_t columns = grid->u8() + 1u;
        const int fieldSize = (flags & 1) ? 4 : 2;
        const uint32_t outputWidth = static_cast<uint32_t>(grid->number(fieldSize));
        const uint32_t outputHeight = static_cast<uint32_t>(grid->number(fieldSize));
        // Rows and columns are at most 256 each, so their product fits; it must equal the number
        // of dimg references.
        if (grid->failed() || rows * columns != header.tiles) {
            header.problem = "a grid whose description does not match its tiles";
            return header;
        }
        // The larger of what the grid and its ispe declare is what may be
        // allocated.
        header.width = std::max(header.width, outputWidth);
        header.height = std::max(header.height, outputHeight);
    }
    // The fields read so far stay filled even when this problem is set.
    if (header.width == 0 || header.height == 0) {
        header.problem = "no declared size of the primary image";
    }
    return header;
}

} // namespace imagetool
