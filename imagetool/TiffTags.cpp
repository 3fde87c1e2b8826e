/*
 * Reads and edits the TIFF structures that carry EXIF data. Structure checks a TIFF header's byte
 * order and walks every directory reachable from IFD0, passing each 12-byte entry to a callback.
 * withShortTextTags uses that walk to cap the declared length of long text entries in a copy.
 * withShortExifTexts finds the EXIF block of a bare TIFF, a PNG or a WebP file and rebuilds its
 * chunk around a compacted block. tiffHoldsRawData uses the same walk to tell a RAW file's tags
 * from a plain TIFF photo's.
 */
#include "TiffTags.h"

#include "ExifReader.h"

#include <array>
#include <cstring>
#include <set>
#include <vector>

namespace imagetool {

namespace {

// The TIFF field type of text values; UserComment is not typed ASCII, so withShortTextTags checks
// it by its tag.
constexpr uint16_t kAscii = 2;
// Tags whose values point at further directories (SubIFDs, EXIF, GPS, interoperability), which
// forEachEntry follows, then the tags tiffHoldsRawData looks at.
constexpr uint16_t kSubIfds = 330;
constexpr uint16_t kExifIfd = 34665;
constexpr uint16_t kGpsIfd = 34853;
constexpr uint16_t kInteropIfd = 40965;
constexpr uint16_t kUserComment = 37510;
constexpr uint16_t kCompression = 259;
constexpr uint16_t kPhotometric = 262;
constexpr uint16_t kDngVersion = 50706;

// More directories or entries than any camera writes; a file with more is
// read no further.
constexpr size_t kMaxDirectories = 64;
constexpr uint16_t kMaxEntries = 4096;

// One directory entry as it stands in the file.
struct Entry {
    size_t at; // where the entry starts
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    uint32_t value; // the first value (SHORT or LONG), or the offset
};

// A read-only view of a TIFF structure in a caller's buffer, which must outlive it; u16 and u32
// read in the header's byte order and give 0 past the end.
class Structure {
public:
    // A header needs 8 bytes: the byte-order mark, 42, and the offset of IFD0. With fewer bytes or
    // an unknown mark, valid() stays false and nothing else may be read.
    Structure(const uint8_t* data, size_t size) : data_(data), size_(size) {
        if (size < 8) {
            return;
        }
        if (std::memcmp(data, "II*\0", 4) == 0) {
            little_ = true;
        } else if (std::memcmp(data, "MM\0*", 4) == 0) {
            little_ = false;
        } else {
            return;
        }
        valid_ = true;
    }

    bool valid() const { return valid_; }

    // Calls visit(entry, directoryIndex) for every entry of every directory
    // reachable from IFD0; directory 0 and its successors are the main chain.
    template <typename Visit> void forEachEntry(Visit&& visit) const {
        // Each pending item is a directory offset and whether its trailing next-directory pointer
        // is followed; only IFD0's chain is, so sub-directories' own chains are ignored.
        std::vector<std::pair<uint32_t, bool>> pending{{u32(4), true}};
        std::set<uint32_t> seen;
        // The seen set stops loops, such as a next pointer back to an earlier directory, and the
        // cap bounds the work on a damaged file.
        while (!pending.empty() && seen.size() < kMaxDirectories) {
            const auto [offset, chained] = pending.back();
            pending.pop_back();
            // Offsets below 8 fall inside the header, and an offset of 0 (also what u32 gives past
            // the end) ends a chain. The count's two bytes must lie inside the buffer.
            if (offset < 8 || offset > size_ - 2 || !seen.insert(offset).second) {
                continue;
            }
            const uint16_t entries = u16(offset);
            // A directory whose entries would run past the end is skipped whole, so the callback
            // never sees an entry outside the buffer.
            if (entries > kMaxEntries || offset + 2 + 12 * static_cast<size_t>(entries) > size_) {
                continue;
            }
            for (uint16_t i = 0; i < entries; ++i) {
                const size_t at = offset + 2 + 12 * static_cast<size_t>(i);
                const Entry entry{at, u16(at), u16(at + 2), u32(at + 4), valueOf(at)};
                visit(entry);
                if (entry.tag == kExifIfd || entry.tag == kGpsIfd || entry.tag == kInteropIfd) {
                    pending.emplace_back(entry.value, false);
                } else if (entry.tag == kSubIfds) {
                    for (const uint32_t sub : offsetsOf(entry)) {
                        pending.emplace_back(sub, false);
                    }
                }
            }
            const size_t next = offset + 2 + 12 * static_cast<size_t>(entries);
            // The next pointer follows the last entry and must itself fit. Example: 3 entries at
            // offset 8 put it at 8 + 2 + 36 = 46, needing 50 bytes.
            if (chained && next + 4 <= size_) {
                pending.emplace_back(u32(next), true);
            }
        }
    }

    uint16_t u16(size_t at) const {
        if (at + 2 > size_) {
            return 0;
        }
        return little_ ? static_cast<uint16_t>(data_[at] | data_[at + 1] << 8)
                       : static_cast<uint16_t>(data_[at] << 8 | data_[at + 1]);
    }
    uint32_t u32(size_t at) const {
        if (at + 4 > size_) {
            return 0;
        }
        return little_ ? (uint32_t{data_[at]} | uint32_t{data_[at + 1]} << 8 | uint32_t{data_[at + 2]} << 16 |
                          uint32_t{data_[at + 3]} << 24)
                       : (uint32_t{data_[at]} << 24 | uint32_t{data_[at + 1]} << 16 |
                          uint32_t{data_[at + 2]} << 8 | uint32_t{data_[at + 3]});
    }
    bool littleEndian() const { return little_; }

private:
    // SHORT values stand in the first two bytes of the value field.
    uint32_t valueOf(size_t at) const { return u16(at + 2) == 3 ? u16(at + 8) : u32(at + 8); }

    // The offsets of a SubIFDs entry: inline when there is one, else a list.
    std::vector<uint32_t> offsetsOf(const Entry& entry) const {
        std::vector<uint32_t> offsets;
        // SubIFDs offsets longer than kMaxDirectories give none. Offsets that u32 cannot read come
        // back as 0 and are dropped by the walk's offset check.
        if (entry.count == 1) {
            offsets.push_back(entry.value);
        } else if (entry.count <= kMaxDirectories) {
            for (uint32_t i = 0; i < entry.count; ++i) {
                offsets.push_back(u32(static_cast<size_t>(entry.value) + 4 * i));
            }
        }
        return offsets;
    }

    const uint8_t* data_;
    size_t size_;
    bool little_ = true;
    bool valid_ = false;
};

} // namespace

// Works on a copy, so the caller's bytes stay as they are. Only each entry's count field is
// rewritten; the text bytes stay where they were, so a reader takes their first kMaxTextTagBytes.
// Empty when the header is invalid or no text is too long.
std::string withShortTextTags(const uint8_t* tiff, size_t size) {
    const Structure structure(tiff, size);
    if (!structure.valid()) {
        return {};
    }
    std::vector<size_t> longTexts;
    structure.forEachEntry([&](const Entry& entry) {
        if ((entry.type == kAscii || entry.tag == kUserComment) && entry.count > kMaxTextTagBytes) {
            longTexts.push_back(entry.at);
        }
    });
    if (longTexts.empty()) {
        return {};
    }
    std::string copy(reinterpret_cast<const char*>(tiff), size);
    for (const size_t at : longTexts) {
        const uint32_t count = kMaxTextTagBytes;
        const uint8_t bytes[4] = {
            static_cast<uint8_t>(structure.littleEndian() ? count : count >> 24),
            static_cast<uint8_t>(structure.littleEndian() ? count >> 8 : count >> 16),
            static_cast<uint8_t>(structure.littleEndian() ? count >> 16 : count >> 8),
            static_cast<uint8_t>(structure.littleEndian() ? count >> 24 : count),
        };
        // The count follows the tag and the type, 4 bytes into the entry, and is written in the
        // file's own byte order.
        std::memcpy(&copy[at + 4], bytes, 4);
    }
    return copy;
}

namespace {

// The CRC-32 used by PNG (reflected polynomial 0xEDB88320, start and final XOR with all ones). Its
// table is built once, on the first call.
uint32_t pngCrc(const uint8_t* data, size_t size) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    }
    return crc ^ 0xffffffffu;
}

uint32_t bigEndian32(const uint8_t* at) {
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | uint32_t{at[3]};
}

uint32_t littleEndian32(const uint8_t* at) {
    return uint32_t{at[0]} | (uint32_t{at[1]} << 8) | (uint32_t{at[2]} << 16) | (uint32_t{at[3]} << 24);
}

// Where the TIFF header of an EXIF block starts: at once, or after the
// "Exif\0\0" some writers put first.
size_t exifTiffAt(const uint8_t* block, size_t size) {
    for (const size_t at : {size_t{0}, size_t{6}}) {
        if (at + 4 <= size &&
            (std::memcmp(block + at, "II*\0", 4) == 0 || std::memcmp(block + at, "MM\0*", 4) == 0)) {
            return at;
        }
    }
    return size;
}

// The EXIF block at [at, at + size) of a file, with its too long texts
// gone: a compact TIFF structure written anew (the long bytes would
// otherwise still be copied along with the block by every reader). Empty
// when no text is too long or the block cannot be read.
std::string compactBlock(const uint8_t* file, size_t at, size_t size) {
    const size_t tiff = exifTiffAt(file + at, size);
    if (tiff >= size) {
        return {};
    }
    const std::string shorter = withShortTextTags(file + at + tiff, size - tiff);
    if (shorter.empty()) {
        return {};
    }
    return compactTiffOf(reinterpret_cast<const uint8_t*>(shorter.data()), shorter.size());
}

void putBigEndian32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>(value >> shift);
    }
}

void putLittleEndian32(std::string& out, uint32_t value) {
    for (int shift = 0; shift <= 24; shift += 8) {
        out += static_cast<char>(value >> shift);
    }
}

} // namespace

std::string withShortExifTexts(const uint8_t* file, size_t size) {
    static const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Data that starts with a TIFF header gets its counts capped in place, not compacted.
    if (exifTiffAt(file, size) == 0) {
        return withShortTextTags(file, size);
    }
    if (size >= 8 && std::memcmp(file, pngSignature, 8) == 0) {
        // Chunks: length, type, data, CRC of type and data.
        for (size_t at = 8; at + 12 <= size;) {
            // The loop condition guarantees at + 12 <= size, so size - at - 12 cannot wrap; a
            // chunk claiming more than remains ends the search with nothing.
            const size_t length = bigEndian32(file + at);
            if (length > size - at - 12) {
                return {};
            }
            // Only the first eXIf chunk is rewritten; the file is returned as soon as it is done.
            if (std::memcmp(file + at + 4, "eXIf", 4) == 0) {
                const std::string compact = compactBlock(file, at + 8, length);
                if (compact.empty()) {
                    return {};
                }
                // The rebuilt file is the bytes before the chunk, the new length, type and data, a
                // new CRC over type and data, then everything after the old chunk's CRC.
                std::string copy(reinterpret_cast<const char*>(file), at);
                putBigEndian32(copy, static_cast<uint32_t>(compact.size()));
                const std::string body = "eXIf" + compact;
                copy += body;
                putBigEndian32(copy, pngCrc(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
                copy.append(reinterpret_cast<const char*>(file) + at + 12 + length, size - at - 12 - length);
                return copy;
            }
            at += 12 + length;
        }
        return {};
    }
    if (size >= 12 && std::memcmp(file, "RIFF", 4) == 0 && std::memcmp(file + 8, "WEBP", 4) == 0) {
        // Chunks: FourCC, little-endian length, data padded to an even size.
        for (size_t at = 12; at + 8 <= size;) {
            // The length excludes the padding byte, so the check allows a final odd-sized chunk
            // whose pad byte is missing.
            const size_t length = littleEndian32(file + at + 4);
            if (length > size - at - 8) {
                return {};
            }
            if (std::memcmp(file + at, "EXIF", 4) == 0) {
                const std::string compact = compactBlock(file, at + 8, length);
                if (compact.empty()) {
                    return {};
                }
                std::string copy(reinterpret_cast<const char*>(file), at);
                copy += "EXIF";
                putLittleEndian32(copy, static_cast<uint32_t>(compact.size()));
                copy += compact;
                if ((compact.size() & 1) != 0) {
                    copy += '\0';
                }
                // Uses the old length's padding. When a missing pad byte puts next at size + 1,
                // the next < size test keeps the append inside the file.
                const size_t next = at + 8 + length + (length & 1);
                if (next < size) {
                    copy.append(reinterpret_cast<const char*>(file) + next, size - next);
                }
                // The RIFF size counts everything after its own field.
                std::string riffSize;
                // Example: a 1000-byte result stores 992, since the "RIFF" tag and the size field
                // itself are not counted.
                putLittleEndian32(riffSize, static_cast<uint32_t>(copy.size() - 8));
                copy.replace(4, 4, riffSize);
                return copy;
            }
            at += 8 + length + (length & 1);
        }
    }
    return {};
}

// True when any entry in any reachable directory marks raw data; a single match is enough, and it
// is never undone.
bool tiffHoldsRawData(const uint8_t* tiff, size_t size) {
    const Structure structure(tiff, size);
    if (!structure.valid()) {
        return false;
    }
    bool raw = false;
    structure.forEachEntry([&](const Entry& entry) {
        if (entry.tag == kDngVersion) {
            raw = true;
        } else if (entry.tag == kPhotometric && entry.count == 1) {
            // Only single-valued entries count; valueOf has already read a SHORT from the first
            // two bytes of the value field.
            raw = raw || entry.value == 32803 || entry.value == 34892; // CFA, LinearRaw
        } else if (entry.tag == kCompression && entry.count == 1) {
            // Nikon NEF, Sony ARW, Pentax PEF, Kodak and Epson raw data.
            for (const uint32_t code : {34713u, 32767u, 65535u, 65000u, 32769u, 32770u}) {
                raw = raw || entry.value == code;
            }
        }
    });
    return raw;
}

} // namespace imagetool
