/*
 * Reads and patches a few values of an EXIF block in place, leaving every other byte as it was.
 * Tiff wraps the string by reference. It skips an optional "Exif\0\0", takes the byte order from
 * "II" or "MM", and checks the number 42; every offset after that counts from the TIFF header.
 * entry finds a tag's 12-byte entry in an IFD. readValue and writeValue handle only a single SHORT
 * or LONG stored inside the entry. All reads and writes pass through fits, so an out-of-range read
 * gives 0 and an out-of-range write does nothing.
 */
#include "ExifPatch.h"

#include <cstdint>
#include <cstring>

namespace imagetool {

namespace {

constexpr uint16_t kOrientation = 0x0112;
constexpr uint16_t kExifPointer = 0x8769;
constexpr uint16_t kPixelWidth = 0xA002;
constexpr uint16_t kPixelHeight = 0xA003;
// TIFF field types: 3 is SHORT (16 bits), 4 is LONG (32 bits).
constexpr uint16_t kShort = 3;
constexpr uint16_t kLong = 4;

// The TIFF structure inside a block, with bounds-checked reads and writes.
class Tiff {
public:
    // valid_ stays false when fewer than 8 bytes follow the prefix, or when the order mark is
    // neither II nor MM. Example: "Exif\0\0II*\0…" gives start_ 6, little_ true, and read16(2)
    // reads the block's bytes 8 and 9 (0x2A 0x00) as 42.
    explicit Tiff(std::string& block) : block_(block) {
        if (block.size() >= 6 && std::memcmp(block.data(), "Exif\0\0", 6) == 0) {
            start_ = 6;
        }
        if (block.size() < start_ + 8) {
            return;
        }
        const char* order = block.data() + start_;
        if (std::memcmp(order, "II", 2) == 0) {
            little_ = true;
        } else if (std::memcmp(order, "MM", 2) != 0) {
            return;
        }
        // read16 depends on little_, so the order mark must be settled before the 42 is read.
        valid_ = read16(2) == 42;
    }

    bool valid() const { return valid_; }
    // Bytes 4 to 7 of the header; 0 when they do not fit.
    size_t firstIfd() const { return read32(4); }

    // The offset of the 12-byte entry of `tag` in the IFD at `ifd`; 0 when
    // absent (no entry can start at offset 0).
    size_t entry(size_t ifd, uint16_t tag) const {
        if (!fits(ifd, 2)) {
            return 0;
        }
        const size_t count = read16(ifd);
        for (size_t i = 0; i < count; ++i) {
            // Entries follow the 2-byte count at 12 bytes each. For example, entry 3 of an IFD at
            // 8 starts at 8 + 2 + 36 = 46. A count larger than the data stops at the first entry
            // that does not fit.
            const size_t at = ifd + 2 + 12 * i;
            if (!fits(at, 12)) {
                return 0;
            }
            if (read16(at) == tag) {
                return at;
            }
        }
        return 0;
    }

    // A single SHORT or LONG value kept inside the entry itself.
    bool readValue(size_t at, uint32_t& value) const {
        // The count field at +4 must be 1, and the value sits at +8. An `at` of 0 comes from a
        // failed entry lookup.
        if (at == 0 || read32(at + 4) != 1) {
            return false;
        }
        const uint16_t type = read16(at + 2);
        if (type == kShort) {
            value = read16(at + 8);
            return true;
        }
        if (type == kLong) {
            value = read32(at + 8);
            return true;
        }
        return false;
    }

    void writeValue(size_t at, uint32_t value) {
        if (at == 0 || read32(at + 4) != 1) {
            return;
        }
        const uint16_t type = read16(at + 2);
        // A value above 0xFFFF leaves a SHORT entry unchanged instead of being cut to 16 bits.
        if (type == kShort && value <= 0xFFFF) {
            write16(at + 8, static_cast<uint16_t>(value));
        } else if (type == kLong) {
            write32(at + 8, value);
        }
    }

private:
    // Each comparison is arranged so that no sum can wrap. With size 20 and start_ 6, fits(12,2)
    // checks 18 <= 18, which is true; fits(13,2) checks 19 <= 18, which is false.
    bool fits(size_t offset, size_t length) const {
        return offset <= block_.size() && length <= block_.size() - start_ &&
               start_ + offset <= block_.size() - length;
    }
    uint8_t byte(size_t offset) const { return static_cast<uint8_t>(block_[start_ + offset]); }
    uint16_t read16(size_t offset) const {
        if (!fits(offset, 2)) {
            return 0;
        }
        return little_ ? static_cast<uint16_t>(byte(offset) | byte(offset + 1) << 8)
                       : static_cast<uint16_t>(byte(offset) << 8 | byte(offset + 1));
    }
    uint32_t read32(size_t offset) const {
        if (!fits(offset, 4)) {
            return 0;
        }
        const uint32_t a = read16(offset);
        const uint32_t b = read16(offset + 2);
        // For 0x12345678 little-endian, a = 0x5678 and b = 0x1234, so b << 16 | a rebuilds the
        // value.
        return little_ ? (b << 16 | a) : (a << 16 | b);
    }
    void write16(size_t offset, uint16_t value) {
        if (!fits(offset, 2)) {
            return;
        }
        const char high = static_cast<char>(value >> 8);
        const char low = static_cast<char>(value & 0xFF);
        block_[start_ + offset] = little_ ? low : high;
        block_[start_ + offset + 1] = little_ ? high : low;
    }
    void write32(size_t offset, uint32_t value) {
        const uint16_t high = static_cast<uint16_t>(value >> 16);
        const uint16_t low = static_cast<uint16_t>(value & 0xFFFF);
        // write16 already orders the bytes within each half, so write32 only swaps the halves.
        // Little-endian 0x12345678 is stored as 78 56 34 12.
        write16(offset, little_ ? low : high);
        write16(offset + 2, little_ ? high : low);
    }

    // A reference: the block must outlive the Tiff, and writes land in the caller's string.
    std::string& block_;
    size_t start_ = 0;
    bool little_ = false;
    bool valid_ = false;
};

} // namespace

int exifOrientation(const std::string& block) {
    // Tiff needs a non-const string, so it gets a copy; nothing here writes to it.
    std::string copy = block;
    const Tiff tiff(copy);
    // 1 is returned when the block is invalid, the tag is absent or not a single inline value, or
    // the value lies outside 1 to 8.
    uint32_t value = 1;
    if (!tiff.valid() || !tiff.readValue(tiff.entry(tiff.firstIfd(), kOrientation), value) || value < 1 ||
        value > 8) {
        return 1;
    }
    return static_cast<int>(value);
}

std::string exifForWrittenImage(std::string block, int width, int height) {
    Tiff tiff(block);
    if (!tiff.valid()) {
        return block;
    }
    const size_t ifd0 = tiff.firstIfd();
    // The orientation is rewritten only when IFD0 already holds it as a single value; a missing
    // tag is not added.
    tiff.writeValue(tiff.entry(ifd0, kOrientation), 1);
    uint32_t exifIfd = 0;
    // A pointer of 0 or one equal to IFD0 is ignored, so the pixel tags are looked up only in a
    // separate Exif IFD.
    if (tiff.readValue(tiff.entry(ifd0, kExifPointer), exifIfd) && exifIfd != 0 && exifIfd != ifd0) {
        tiff.writeValue(tiff.entry(exifIfd, kPixelWidth), static_cast<uint32_t>(width));
        tiff.writeValue(tiff.entry(exifIfd, kPixelHeight), static_cast<uint32_t>(height));
    }
    return block;
}

} // namespace imagetool
