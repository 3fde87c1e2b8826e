#pragma once

#include <exiv2/exiv2.hpp>

#include <string>

namespace imagetool {

// The ISO speed of a photo whose EXIF ISOSpeedRatings is missing, zero or
// 65535 (the "see elsewhere" value of cameras above ISO 65535): the EXIF
// sensitivity tags that replace it, then the maker notes (Nikon, Canon,
// Olympus, Pentax, Sony/Minolta, Panasonic, Samsung, Casio) as exiv2
// interprets them, then the XMP. Digits only ("400"); empty when nothing
// gives a plausible number. Never throws.
std::string fallbackIsoSpeed(const Exiv2::ExifData& exif, const Exiv2::XmpData& xmp);

// The Fujifilm film simulation by the name Fujifilm gives it ("Classic
// Chrome", "Acros+R Filter"), from the maker notes' FilmMode and, for the
// monochrome simulations, their colour setting. Empty for other makers and
// for cameras without film simulations. Never throws.
std::string filmSimulation(const Exiv2::ExifData& exif);

} // namespace imagetool
