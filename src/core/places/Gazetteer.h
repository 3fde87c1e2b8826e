#pragma once

#include "core/places/CityIndex.h"
#include "core/places/PlaceTexts.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <limits>
#include <mutex>
#include <vector>

// The cities of Debian's geonames library (those of 15,000 inhabitants and
// more, with their first-level region and country) with a spatial index over
// them, and their names in English, Simplified and Traditional Chinese.
//
// The library translates through gettext with the process locale, which one
// program cannot switch per lookup; so the cities are read in their English
// form together with their geonames ids, and the translations are read from
// the library's own catalogs (domain "geonames") by id. Most Chinese names sit
// in the catalog "zh", which mixes both scripts; they are brought into the
// script asked for, with the names of "zh_CN" and "zh_TW" taking precedence.
class Gazetteer {
public:
    struct Names {
        QString city;
        QString region; // empty when the data has none
        QString country;
    };
    struct Place {
        Names names;   // in the language asked for, English where it has none
        Names english; // as the data has them
        // From the position to the city; infinite when there is no city.
        double kilometres = std::numeric_limits<double>::infinity();
    };

    // The one shared gazetteer, read on the first call (which blocks for the
    // time that takes; concurrent first callers wait for the same read).
    static const Gazetteer& instance();

    // Reads the library's cities and builds the index.
    Gazetteer();

    int size() const { return int(_cities.size()); }
    // The city nearest to a position, named in `language`; a place with
    // empty names when the gazetteer holds no city.
    Place nearest(double latitude, double longitude, PlaceLanguage language) const;

private:
    struct City {
        QByteArray id;          // geonames id, the catalogs' key of the city name
        QByteArray regionKey;   // "IT.16": country code and first-level region code
        QByteArray countryCode; // "IT"
        QString name;
        QString region;
        QString country;
    };
    using NameTable = QHash<QByteArray, QString>;

    // Fills _cities and returns their positions, in the same order.
    std::vector<CityIndex::Position> readCities();
    // The names of one Chinese script by catalog key, read on first use.
    const NameTable& chineseNames(PlaceLanguage language) const;
    NameTable readChineseNames(bool traditional) const;
    QString translated(const NameTable* table, const QByteArray& key, const QString& english) const;

    std::vector<City> _cities;
    CityIndex _index;
    QString _localeDir;
    mutable std::array<std::once_flag, 2> _chineseOnce;
    mutable std::array<NameTable, 2> _chinese;
};
