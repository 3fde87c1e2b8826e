#include "ExifReader.h"

#include "JsonText.h"
#include "LensName.h"
#include "MakerNoteFacts.h"
#include "TiffTags.h"

#include <exiv2/exiv2.hpp>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace imagetool {

namespace {

// More numbers than any real tag of a photo holds (a lens table, a tone
// curve); a longer list is left out.
constexpr long kMaxListedValues = 1024;

// Registration of XMP namespaces inside exiv2 is only thread-safe when the
// toolkit was initialised with a lock.
std::mutex xmpMutex;

void lockXmp(void*, bool lock) {
    if (lock) {
        xmpMutex.lock();
    } else {
        xmpMutex.unlock();
    }
}

bool isKept(const Exiv2::Exifdatum& datum) {
    // Offsets of sub-directories and the maker's private notes mean nothing
    // outside the file.
    static const char* const skipped[] = {"MakerNote", "ExifTag", "GPSTag", "InteroperabilityTag"};
    for (const char* name : skipped) {
        if (datum.tagName() == name) {
            return false;
        }
    }
    // Binary blobs (print settings, private data) say nothing to a reader,
    // and no fact a photographer reads is a list of thousands of numbers
    // (printing one would cost more than the whole photo's other tags).
    if (datum.typeId() == Exiv2::undefined && datum.count() > 64) {
        return false;
    }
    return datum.typeId() == Exiv2::asciiString || datum.typeId() == Exiv2::comment ||
           datum.count() <= kMaxListedValues;
}

// An ISOSpeedRatings value that names a speed: not 0, and not 65535, which
// says that the speed is too high for the tag and written elsewhere.
bool isPlausibleIso(const std::string& text) {
    const size_t digits = text.find_first_not_of("0123456789");
    const std::string first = text.substr(0, digits);
    if (first.empty() || first.size() > 7) {
        return false;
    }
    const long value = std::stol(first);
    return value > 0 && value != 65535;
}

std::string textOf(const Exiv2::Exifdatum& datum) {
    std::string text = datum.toString();
    if (datum.typeId() == Exiv2::asciiString) {
        const size_t nul = text.find('\0');
        if (nul != std::string::npos) {
            text.resize(nul);
        }
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) {
        text.pop_back();
    }
    // A ten-million-character Model costs no more than an ordinary one from
    // here on: the information panel, the frame and the export see the cut.
    return cappedText(std::move(text));
}

} // namespace

void startExiv2() {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    // Canon's CR3 is an ISO media file; exiv2 reads it only when asked to.
    Exiv2::enableBMFF(true);
    Exiv2::XmpParser::initialize(lockXmp, nullptr);
}

void stopExiv2() {
    Exiv2::XmpParser::terminate();
}

namespace {

// The tag map of EXIF data, with the lens filled in from the maker notes or
// the XMP when the EXIF does not name it.
std::string jsonOfExif(const Exiv2::ExifData& exif, const Exiv2::XmpData& xmp) {
    std::map<std::string, std::string> tags;
    // A name seen in IFD0 wins over the same name in a later directory
    // (the embedded thumbnail's IFD1 is not read at all).
    for (const char* group : {"Image", "Photo", "GPSInfo"}) {
        for (const Exiv2::Exifdatum& datum : exif) {
            if (datum.groupName() != group || !isKept(datum)) {
                continue;
            }
            tags.emplace(datum.tagName(), textOf(datum));
        }
    }
    // Most cameras before 2012 name their lens only in their maker notes.
    const auto lens = tags.find("LensModel");
    if (lens == tags.end() || lens->second.empty()) {
        const std::string name = fallbackLensName(exif, xmp);
        if (!name.empty()) {
            tags["LensModel"] = name;
        }
    }
    // Cameras above ISO 65535 write 65535 and the real value elsewhere; older
    // ones, and photos an editor stripped, keep it in the maker notes only.
    const auto iso = tags.find("ISOSpeedRatings");
    if (iso == tags.end() || !isPlausibleIso(iso->second)) {
        const std::string value = fallbackIsoSpeed(exif, xmp);
        if (!value.empty()) {
            tags["ISOSpeedRatings"] = value;
        }
    }
    const std::string film = filmSimulation(exif);
    if (!film.empty()) {
        tags["FilmMode"] = film;
    }
    for (auto& [name, value] : tags) {
        value = cappedText(std::move(value));
    }
    return jsonObject(tags);
}

void keepCause(std::string* error, const char* what) {
    if (error) {
        *error = what;
    }
}

// exiv2's video readers (QuickTime, RIFF, Matroska, ASF) are not for photos,
// and its QuickTime reader never returns on some damaged ISO media files (a
// HEIC or AVIF that libvips cannot read either): such a file has no EXIF here.
constexpr int kBmffType = 19; // Exiv2::ImageType::bmff

// The tag numbers of a DNG's own tags (DNGVersion to the newest of them):
// they describe its raw data and colour calibration, not a JPEG made of it.
constexpr uint16_t kFirstDngTag = 50706;
constexpr uint16_t kLastDngTag = 52999;

bool isVideoType(int type) {
    // Exiv2::ImageType's riff, mkv, qtime and asf (their headers, asfvideo.hpp
    // and its siblings, do not compile on their own in exiv2 0.27).
    return type == 20 || type == 21 || type == 22 || type == 24;
}

// exiv2 reads ISO media files (BMFF) for Canon's CR3 only: HEIF files keep
// their EXIF where libheif finds it, and nothing else of that family is a
// photo of ours.
bool isCanonRaw(const uint8_t* data, size_t size) {
    return size >= 12 && std::memcmp(data + 4, "ftypcrx ", 8) == 0;
}

std::unique_ptr<Exiv2::Image> openWithExiv2(const uint8_t* data, size_t size) {
    const auto* bytes = reinterpret_cast<const Exiv2::byte*>(data);
    const int type = Exiv2::ImageFactory::getType(bytes, static_cast<long>(size));
    if (isVideoType(type)) {
        throw std::runtime_error("a video format, not a photo");
    }
    if (type == kBmffType && !isCanonRaw(data, size)) {
        throw std::runtime_error("an ISO media file other than a CR3");
    }
    std::unique_ptr<Exiv2::Image> image(Exiv2::ImageFactory::open(bytes, static_cast<long>(size)).release());
    image->readMetadata();
    return image;
}

} // namespace

// Where the TIFF structure of an EXIF block starts: behind "Exif\0\0", behind
// HEIF's offset word, or at once.
size_t tiffHeaderAt(const uint8_t* exif, size_t size) {
    const auto isTiffHeader = [&](size_t at) {
        return at + 4 <= size &&
               ((std::memcmp(exif + at, "II*\0", 4) == 0) || (std::memcmp(exif + at, "MM\0*", 4) == 0));
    };
    for (size_t at : {size_t{0}, size_t{6}, size_t{4}, size_t{10}}) {
        if (isTiffHeader(at)) {
            return at;
        }
    }
    return size;
}

namespace {

// Tags that describe how a TIFF file stores its own pixels; copied into
// another file they would describe pixels that are not there.
bool describesPixelLayout(const Exiv2::Exifdatum& datum) {
    static const char* const layout[] = {"NewSubfileType",
                                         "SubfileType",
                                         "ImageWidth",
                                         "ImageLength",
                                         "BitsPerSample",
                                         "Compression",
                                         "PhotometricInterpretation",
                                         "FillOrder",
                                         "StripOffsets",
                                         "SamplesPerPixel",
                                         "RowsPerStrip",
                                         "StripByteCounts",
                                         "PlanarConfiguration",
                                         "Predictor",
                                         "TileWidth",
                                         "TileLength",
                                         "TileOffsets",
                                         "TileByteCounts",
                                         "SubIFDs",
                                         "ExtraSamples",
                                         "SampleFormat",
                                         "JPEGTables",
                                         "YCbCrSubSampling",
                                         "InterColorProfile",
                                         "XMLPacket",
                                         "IPTCNAA",
                                         "ImageResources",
                                         "DNGPrivateData",
                                         "JPEGInterchangeFormat",
                                         "JPEGInterchangeFormatLength"};
    for (const char* name : layout) {
        if (datum.tagName() == name) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string readExifJson(const uint8_t* data, size_t size, std::string* error) {
    if (data == nullptr || size == 0) {
        return "{}";
    }
    try {
        const std::unique_ptr<Exiv2::Image> image = openWithExiv2(data, size);
        return jsonOfExif(image->exifData(), image->xmpData());
    } catch (const Exiv2::AnyError& e) {
        keepCause(error, e.what());
    } catch (const std::exception& e) {
        keepCause(error, e.what());
    }
    return "{}";
}

std::string readExifBlobJson(const uint8_t* exif, size_t exifSize, const std::string& xmp,
                             std::string* error) {
    try {
        Exiv2::ExifData exifData;
        const size_t at = exif ? tiffHeaderAt(exif, exifSize) : exifSize;
        if (at < exifSize) {
            // A block is not bounded by its format (PNG, WebP, HEIF): its
            // long texts are cut before exiv2 copies them.
            const std::string shorter = withShortTextTags(exif + at, exifSize - at);
            const auto* tiff = shorter.empty() ? exif + at : reinterpret_cast<const uint8_t*>(shorter.data());
            Exiv2::ExifParser::decode(exifData, tiff, static_cast<uint32_t>(exifSize - at));
        }
        Exiv2::XmpData xmpData;
        if (!xmp.empty()) {
            // A damaged packet leaves the XMP empty; the EXIF still counts.
            Exiv2::XmpParser::decode(xmpData, xmp);
        }
        return jsonOfExif(exifData, xmpData);
    } catch (const Exiv2::AnyError& e) {
        keepCause(error, e.what());
    } catch (const std::exception& e) {
        keepCause(error, e.what());
    }
    return "{}";
}

std::string exifJsonOf(const Exiv2::ExifData& exif, const Exiv2::XmpData& xmp) {
    try {
        return jsonOfExif(exif, xmp);
    } catch (const Exiv2::AnyError&) {
    } catch (const std::exception&) {
    }
    return "{}";
}

std::string compactTiffOf(const uint8_t* tiff, size_t size) {
    try {
        Exiv2::ExifData exif;
        Exiv2::ExifParser::decode(exif, tiff, static_cast<uint32_t>(size));
        const std::string block = exifBlockOf(exif, false);
        return block.size() > 6 ? block.substr(6) : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

std::string exifBlockOf(const Exiv2::ExifData& exif, bool upright) {
    try {
        Exiv2::ExifData kept;
        for (const Exiv2::Exifdatum& datum : exif) {
            const std::string group = datum.groupName();
            if (!isKept(datum) || describesPixelLayout(datum)) {
                continue;
            }
            if (group != "Image" && group != "Photo" && group != "GPSInfo" && group != "Iop") {
                continue;
            }
            // A DNG's colour calibration describes its raw data, not a JPEG.
            if (group == "Image" && datum.tag() >= kFirstDngTag && datum.tag() <= kLastDngTag) {
                continue;
            }
            if (datum.typeId() == Exiv2::asciiString &&
                datum.size() > static_cast<long>(kMaxTextCharacters)) {
                // The exported file carries the same cut text the frame does.
                Exiv2::Exifdatum cut(datum);
                cut.setValue(textOf(datum));
                kept.add(cut);
            } else {
                kept.add(datum);
            }
        }
        if (upright) {
            const auto orientation = kept.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
            if (orientation != kept.end()) {
                kept.erase(orientation);
            }
        }
        if (kept.empty()) {
            return {};
        }
        Exiv2::Blob tiff;
        Exiv2::ExifParser::encode(tiff, Exiv2::littleEndian, kept);
        std::string block("Exif\0\0", 6);
        block.append(reinterpret_cast<const char*>(tiff.data()), tiff.size());
        return block;
    } catch (const Exiv2::AnyError&) {
    } catch (const std::exception&) {
    }
    // Without the EXIF the photo is still exported; the caller has nothing
    // to report it to.
    return {};
}

std::string exifBlockOfFile(const uint8_t* data, size_t size) {
    if (data == nullptr || size == 0) {
        return {};
    }
    try {
        const std::unique_ptr<Exiv2::Image> image = openWithExiv2(data, size);
        return exifBlockOf(image->exifData(), false);
    } catch (const Exiv2::AnyError&) {
    } catch (const std::exception&) {
    }
    return {};
}

} // namespace imagetool
