#pragma once

#include "core/places/PlaceTexts.h"

#include <QFuture>
#include <QString>

// Place names without a network: the cities of 15,000 inhabitants and more
// that Debian's geonames library carries, with their first-level region and
// country, searched through a spatial index that is built once, on first use.
//
// The answer for a position:
// - within 50 km of the nearest city: "City, Region, Country" (a region that
//   repeats the city's or the country's name is left out);
// - within 300 km: "Region, Country" of that city;
// - farther: the position itself, "43.4674° N, 11.8851° E".
// Names are in the texts' language where the data has them, else in English.
class PlaceNames {
public:
    // Asynchronous: the index is built (on first use) and the answer found on
    // a worker thread; the future finishes on the UI thread, on a later turn
    // of its event loop, never inside this call. The empty text for a position
    // that is not on the earth (not a number, latitude beyond ±90°, longitude
    // beyond ±180°).
    static QFuture<QString> lookUp(double latitude, double longitude, const PlaceTexts& texts = {});

    // The same answer at once; builds the index in the calling thread on
    // first use (a fraction of a second), so not for the UI thread.
    static QString placeName(double latitude, double longitude, const PlaceTexts& texts = {});

    // Builds the index (if not done yet) and returns the number of cities in
    // it; 0 when the library's data could not be read, in which case every
    // answer is the position text.
    static int cityCount();

    // The position text, "43.4674° N, 11.8851° E" in English.
    static QString positionText(double latitude, double longitude, const PlaceTexts& texts = {});

    static constexpr double cityRadiusKm = 50.0;
    static constexpr double regionRadiusKm = 300.0;
};
