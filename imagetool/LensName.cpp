#include "LensName.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace imagetool {

namespace {

// The maker-note tags that identify the lens, most precise first within each
// maker. The lens-type tags are numbers that exiv2 looks up in its lens
// tables.
const char* const makerNoteKeys[] = {
    "Exif.CanonCs.LensType",      "Exif.Canon.LensModel",       "Exif.NikonLd1.LensIDNumber",
    "Exif.NikonLd2.LensIDNumber", "Exif.NikonLd3.LensIDNumber", "Exif.Nikon3.Lens",
    "Exif.Sony1.LensID",          "Exif.Sony2.LensID",          "Exif.SonyMinolta.LensID",
    "Exif.Minolta.LensID",        "Exif.Pentax.LensType",       "Exif.PentaxDng.LensType",
    "Exif.OlympusEq.LensType",    "Exif.OlympusEq.LensModel",   "Exif.Panasonic.LensType",
    "Exif.Samsung2.LensType",
};

// What raw converters and editors write beside the pixels.
const char* const xmpKeys[] = {"Xmp.aux.Lens", "Xmp.exifEX.LensModel"};

std::string trimmed(std::string text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0 || c == '\0'; };
    while (!text.empty() && blank(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    const auto first = std::find_if(text.begin(), text.end(), [&](char c) { return !blank(c); });
    text.erase(text.begin(), first);
    return text;
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The value as exiv2 prints it; lens tables are looked up with the help of
// the other EXIF tags (Nikon's lens data, Canon's focal range).
template <typename Data, typename Key>
std::string printed(const Data& data, const Key& key, const Exiv2::ExifData* exif) {
    try {
        const auto datum = data.findKey(key);
        if (datum == data.end()) {
            return {};
        }
        return trimmed(datum->print(exif));
    } catch (const Exiv2::AnyError&) {
        return {};
    } catch (const std::exception&) {
        return {};
    }
}

std::string exifLensName(const Exiv2::ExifData& exif, const char* key) {
    try {
        return printed(exif, Exiv2::ExifKey(key), &exif);
    } catch (const Exiv2::AnyError&) {
        // A key this exiv2 does not know.
        return {};
    }
}

std::string xmpLensName(const Exiv2::XmpData& xmp, const char* key, const Exiv2::ExifData& exif) {
    try {
        return printed(xmp, Exiv2::XmpKey(key), &exif);
    } catch (const Exiv2::AnyError&) {
        return {};
    }
}

} // namespace

// exiv2 writes what it cannot name as the raw number, in parentheses or bare.
bool isLensName(const std::string& text) {
    const std::string name = trimmed(text);
    if (name.empty() || name.front() == '(') {
        return false;
    }
    if (std::none_of(name.begin(), name.end(), [](unsigned char c) { return std::isalpha(c) != 0; })) {
        return false;
    }
    const std::string lower = lowered(name);
    return lower != "n/a" && lower != "none" && lower.rfind("unknown", 0) != 0;
}

std::string fallbackLensName(const Exiv2::ExifData& exif, const Exiv2::XmpData& xmp) {
    for (const char* key : makerNoteKeys) {
        const std::string name = exifLensName(exif, key);
        if (isLensName(name)) {
            return name;
        }
    }
    for (const char* key : xmpKeys) {
        const std::string name = xmpLensName(xmp, key, exif);
        if (isLensName(name)) {
            return name;
        }
    }
    return {};
}

} // namespace imagetool
