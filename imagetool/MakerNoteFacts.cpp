#include "MakerNoteFacts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <exception>
#include <sstream>

namespace imagetool {

namespace {

// Sensitivity tags of EXIF 2.3 that cameras write instead of (or beside a
// saturated) ISOSpeedRatings, then the makers' own ISO tags, most direct
// first within each maker. exiv2 prints each as the ISO value it stands for.
const char* const isoKeys[] = {
    "Exif.Photo.RecommendedExposureIndex",
    "Exif.Photo.StandardOutputSensitivity",
    "Exif.Photo.ISOSpeed",
    "Exif.Nikon3.ISOSpeed",
    "Exif.Nikon3.ISOSettings",
    "Exif.NikonIi.ISO",
    "Exif.Nikon2.ISOSpeed",
    "Exif.Nikon1.ISOSpeed",
    "Exif.CanonSi.ISOSpeed",
    "Exif.CanonCs.ISOSpeed",
    "Exif.Olympus.ISOSpeed",
    "Exif.Olympus2.ISOSpeed",
    "Exif.Pentax.ISO",
    "Exif.PentaxDng.ISO",
    "Exif.Sony1Cs.ISOSetting",
    "Exif.Sony2Cs.ISOSetting",
    "Exif.Sony1MltCsNew.ISOSetting",
    "Exif.Sony1MltCs7D.ISOSpeed",
    "Exif.MinoltaCsNew.ISOSetting",
    "Exif.MinoltaCs5D.ISOSpeed",
    "Exif.MinoltaCs7D.ISOSpeed",
    "Exif.PanasonicRaw.ISOSpeed",
    "Exif.Samsung2.ISO",
    "Exif.Casio2.ISO",
    "Exif.Casio2.ISOSpeed",
    "Exif.Casio.ISO",
};

// The lowest and highest ISO any camera has offered.
constexpr long kLowestIso = 3;
constexpr long kHighestIso = 6553600;

// The first whole number of a printed value that can be an ISO speed. A
// value exiv2 could not interpret ("(16484)") and words ("Auto") give none.
std::string isoIn(const std::string& printed) {
    std::istringstream words(printed);
    std::string word;
    while (words >> word) {
        if (word.front() == '(') {
            return {};
        }
        if (word.size() > 7 ||
            !std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
            continue;
        }
        const long value = std::stol(word);
        if (value >= kLowestIso && value <= kHighestIso) {
            return std::to_string(value);
        }
    }
    return {};
}

template <typename Data, typename Key>
std::string printedValue(const Data& data, const Key& key, const Exiv2::ExifData& exif) {
    const auto datum = data.findKey(key);
    if (datum == data.end()) {
        return {};
    }
    return datum->print(&exif);
}

// exiv2 throws for keys it does not know and for values it cannot print.
template <typename Read> std::string guardedRead(Read&& read) {
    try {
        return read();
    } catch (const Exiv2::AnyError&) {
    } catch (const std::exception&) {
    }
    return {};
}

long integerOf(const Exiv2::ExifData& exif, const char* key, long absent) {
    try {
        const auto datum = exif.findKey(Exiv2::ExifKey(key));
        return datum == exif.end() || datum->count() == 0 ? absent : datum->toLong();
    } catch (const Exiv2::AnyError&) {
    } catch (const std::exception&) {
    }
    return absent;
}

struct NamedCode {
    long code;
    const char* name;
};

// Fujifilm's FilmMode tag (0x1401): the colour simulations.
const NamedCode colourSimulations[] = {
    {0x000, "Provia/Standard"},    {0x100, "Studio Portrait"},      {0x110, "Studio Portrait Ex"},
    {0x120, "Astia/Soft"},         {0x130, "Studio Portrait"},      {0x200, "Velvia/Vivid"},
    {0x300, "Studio Portrait Ex"}, {0x400, "Velvia/Vivid"},         {0x500, "Pro Neg. Std"},
    {0x501, "Pro Neg. Hi"},        {0x600, "Classic Chrome"},       {0x700, "Eterna/Cinema"},
    {0x800, "Classic Neg."},       {0x900, "Eterna Bleach Bypass"}, {0xa00, "Nostalgic Neg."},
    {0xb00, "Reala Ace"},
};

// Fujifilm's colour (saturation) tag (0x1003): the monochrome simulations,
// which a colour FilmMode beside them does not describe.
const NamedCode monochromeSimulations[] = {
    {0x300, "Monochrome"},
    {0x301, "Monochrome+R Filter"},
    {0x302, "Monochrome+Ye Filter"},
    {0x303, "Monochrome+G Filter"},
    {0x310, "Sepia"},
    {0x500, "Acros"},
    {0x501, "Acros+R Filter"},
    {0x502, "Acros+Ye Filter"},
    {0x503, "Acros+G Filter"},
};

template <size_t N> const char* nameOf(const NamedCode (&table)[N], long code) {
    for (const NamedCode& entry : table) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    return nullptr;
}

// Olympus' older maker notes keep the ISO as an APEX speed value (5 for
// ISO 100, each step doubling it), which exiv2 prints as the bare rational.
std::string olympusIso(const Exiv2::ExifData& exif) {
    for (const char* key : {"Exif.Olympus.ISOSpeed", "Exif.Olympus2.ISOSpeed"}) {
        try {
            const auto datum = exif.findKey(Exiv2::ExifKey(key));
            if (datum == exif.end() || datum->count() == 0) {
                continue;
            }
            const float speed = datum->toFloat();
            if (!(speed > 0 && speed < 20)) {
                continue;
            }
            return isoIn(std::to_string(std::lround(100.0 * std::exp2(speed - 5.0))));
        } catch (const Exiv2::AnyError&) {
        } catch (const std::exception&) {
        }
    }
    return {};
}

} // namespace

std::string fallbackIsoSpeed(const Exiv2::ExifData& exif, const Exiv2::XmpData& xmp) {
    for (const char* key : isoKeys) {
        const std::string iso =
            isoIn(guardedRead([&] { return printedValue(exif, Exiv2::ExifKey(key), exif); }));
        if (!iso.empty()) {
            return iso;
        }
    }
    const std::string olympus = olympusIso(exif);
    if (!olympus.empty()) {
        return olympus;
    }
    return isoIn(
        guardedRead([&] { return printedValue(xmp, Exiv2::XmpKey("Xmp.exif.ISOSpeedRatings"), exif); }));
}

std::string filmSimulation(const Exiv2::ExifData& exif) {
    constexpr long absent = -1;
    if (const char* monochrome =
            nameOf(monochromeSimulations, integerOf(exif, "Exif.Fujifilm.Color", absent))) {
        return monochrome;
    }
    const char* colour = nameOf(colourSimulations, integerOf(exif, "Exif.Fujifilm.FilmMode", absent));
    return colour ? colour : std::string();
}

} // namespace imagetool
