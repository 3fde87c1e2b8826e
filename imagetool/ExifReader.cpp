#include "ExifReader.h"

#include "JsonText.h"
#include "LensName.h"

#include <exiv2/exiv2.hpp>

#include <map>
#include <memory>
#include <mutex>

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

std::string readExifJson(const uint8_t* data, size_t size, std::string* error) {
    std::map<std::string, std::string> tags;
    if (data == nullptr || size == 0) {
        return "{}";
    }
    try {
        std::unique_ptr<Exiv2::Image> image(
            Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(data), static_cast<long>(size))
                .release());
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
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
            const std::string name = fallbackLensName(exif, image->xmpData());
            if (!name.empty()) {
                tags["LensModel"] = name;
            }
        }
    } catch (const Exiv2::AnyError& e) {
        if (error) {
            *error = e.what();
        }
    } catch (const std::exception& e) {
        if (error) {
            *error = e.what();
        }
    }
    return jsonObject(tags);
}

} // namespace imagetool
