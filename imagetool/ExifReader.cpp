#include "ExifReader.h"

#include "JsonText.h"
#include "LensName.h"

#include <exiv2/exiv2.hpp>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace imagetool {

namespace {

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
    // Binary blobs (print settings, private data) say nothing to a reader.
    return !(datum.typeId() == Exiv2::undefined && datum.count() > 64);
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
    return text;
}

} // namespace

void startExiv2() {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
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
bool isVideoType(int type) {
    // Exiv2::ImageType's riff, mkv, qtime and asf (their headers, asfvideo.hpp
    // and its siblings, do not compile on their own in exiv2 0.27).
    return type == 20 || type == 21 || type == 22 || type == 24;
}

std::unique_ptr<Exiv2::Image> openWithExiv2(const uint8_t* data, size_t size) {
    const auto* bytes = reinterpret_cast<const Exiv2::byte*>(data);
    if (isVideoType(Exiv2::ImageFactory::getType(bytes, static_cast<long>(size)))) {
        throw std::runtime_error("a video format, not a photo");
    }
    std::unique_ptr<Exiv2::Image> image(Exiv2::ImageFactory::open(bytes, static_cast<long>(size)).release());
    image->readMetadata();
    return image;
}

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
            Exiv2::ExifParser::decode(exifData, exif + at, static_cast<uint32_t>(exifSize - at));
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

std::string exifBlockOfFile(const uint8_t* data, size_t size) {
    if (data == nullptr || size == 0) {
        return {};
    }
    try {
        const std::unique_ptr<Exiv2::Image> image = openWithExiv2(data, size);
        Exiv2::ExifData kept;
        for (const Exiv2::Exifdatum& datum : image->exifData()) {
            const std::string group = datum.groupName();
            if (!isKept(datum) || describesPixelLayout(datum)) {
                continue;
            }
            if (group == "Image" || group == "Photo" || group == "GPSInfo" || group == "Iop") {
                kept.add(datum);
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

} // namespace imagetool
