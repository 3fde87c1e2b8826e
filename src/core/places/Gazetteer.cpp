/*
 * Loads the geonames library's cities once into a list and a parallel position index, and answers
 * which city is nearest to a position, naming it in English or in one of the two Chinese scripts.
 * Cities and positions are pushed in the same order, so an index returned by CityIndex addresses
 * _cities directly. Chinese names are keyed by city id, region key and country code. They are read
 * from the library's .mo catalogs through GettextCatalog into one table per script, built on the
 * first request for that script. English lookups never touch the catalogs.
 */
#include "core/places/Gazetteer.h"

#include "core/places/GettextCatalog.h"

#include <QDir>
#include <QLoggingCategory>

#include <geonames.h>
#include <libintl.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

Q_LOGGING_CATEGORY(lcGazetteer, "Gazetteer")

namespace {

constexpr const char* kDomain = "geonames";
// A city as the library stores it: id, name, first-level region code, region
// name, country code, country name, time zone, population, latitude, longitude.
constexpr const char* kCityType = "(sssssssudd)";

QString text(const char* utf8) {
    return QString::fromUtf8(utf8 ? utf8 : "");
}

// Brings Chinese names into one script through ICU's script transliterator.
class ChineseScript {
public:
    // A transliterator that cannot be created leaves the pointer empty, and convert then hands
    // names back unchanged.
    explicit ChineseScript(bool traditional) {
        UErrorCode status = U_ZERO_ERROR;
        _transliterator.reset(icu::Transliterator::createInstance(traditional ? "Hans-Hant" : "Hant-Hans",
                                                                  UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            _transliterator.reset();
        if (!_transliterator)
            qCWarning(lcGazetteer) << "No Chinese script conversion:" << u_errorName(status);
    }

    QString convert(const QString& name) const {
        if (!_transliterator)
            return name;
        // The UnicodeString is built from the QString's UTF-16 code units, with its length counted
        // in code units. It is converted in place and then copied back into a new QString.
        icu::UnicodeString buffer(reinterpret_cast<const UChar*>(name.utf16()), int32_t(name.size()));
        _transliterator->transliterate(buffer);
        return QString(reinterpret_cast<const QChar*>(buffer.getBuffer()), buffer.length());
    }

private:
    std::unique_ptr<icu::Transliterator> _transliterator;
};

// A few catalog entries offer alternatives ("臺灣省 or 台灣省"): the first one
// is the name.
QString firstAlternative(const QString& name) {
    // Only a separator after the first character splits the name: "A or B" gives "A", while " or
    // B" stays whole.
    const qsizetype alternative = name.indexOf(QLatin1String(" or "));
    return alternative > 0 ? name.left(alternative).trimmed() : name;
}

} // namespace

const Gazetteer& Gazetteer::instance() {
    // The language initialises a function-local static only once, even when callers arrive
    // concurrently.
    static const Gazetteer gazetteer;
    return gazetteer;
}

Gazetteer::Gazetteer() {
    _index = CityIndex(readCities());
    // The library binds its catalog folder when it is first used.
    const char* dir = bindtextdomain(kDomain, nullptr);
    // Passing null only asks which folder is bound so far. When there is no answer, the usual
    // system folder is assumed.
    _localeDir = dir ? QString::fromLocal8Bit(dir) : QStringLiteral("/usr/share/locale");
}

std::vector<CityIndex::Position> Gazetteer::readCities() {
    const int count = geonames_get_n_cities();
    std::vector<CityIndex::Position> positions;
    positions.reserve(std::size_t(std::max(0, count)));
    _cities.reserve(positions.capacity());
    for (int i = 0; i < count; ++i) {
        GeonamesCity* variant = geonames_get_city(i);
        // A missing city is skipped in both lists, which keeps them aligned.
        if (!variant)
            continue;
        City city;
        if (g_variant_is_of_type(variant, G_VARIANT_TYPE(kCityType))) {
            const char *id = nullptr, *name = nullptr, *regionCode = nullptr, *region = nullptr;
            const char *countryCode = nullptr, *country = nullptr, *zone = nullptr;
            guint32 population = 0;
            double latitude = 0;
            double longitude = 0;
            // The &s formats borrow strings owned by the variant. They are copied into the City
            // before geonames_city_free releases it.
            g_variant_get(variant, "(&s&s&s&s&s&s&sudd)", &id, &name, &regionCode, &region, &countryCode,
                          &country, &zone, &population, &latitude, &longitude);
            city.id = id;
            city.countryCode = countryCode;
            city.regionKey = city.countryCode + '.' + regionCode;
            city.name = text(name);
            city.region = text(region);
            city.country = text(country);
        } else {
            // Another layout than the one known: the names as the library
            // gives them, without ids, so without translations.
            city.name = text(geonames_city_get_name(variant));
            city.region = text(geonames_city_get_state(variant));
            city.country = text(geonames_city_get_country(variant));
        }
        positions.push_back({geonames_city_get_latitude(variant), geonames_city_get_longitude(variant)});
        geonames_city_free(variant);
        _cities.push_back(std::move(city));
    }
    if (_cities.empty())
        qCWarning(lcGazetteer) << "The geonames library holds no cities; places are given as positions";
    return positions;
}

Gazetteer::NameTable Gazetteer::readChineseNames(bool traditional) const {
    const auto catalog = [this](const char* locale) {
        return GettextCatalog::load(QDir(_localeDir)
                                        .filePath(QStringLiteral("%1/LC_MESSAGES/%2.mo")
                                                      .arg(QLatin1String(locale), QLatin1String(kDomain))));
    };
    NameTable names;
    // The catalog of all Chinese, in either script: converted.
    const ChineseScript script(traditional);
    const GettextCatalog common = catalog("zh");
    for (const City& city : _cities) {
        for (const QByteArray& key : {city.id, city.regionKey, city.countryCode}) {
            // A key that many cities share, such as a country code, is looked up once; later
            // cities find it already in the table.
            if (key.isEmpty() || names.contains(key))
                continue;
            const QString name = firstAlternative(common.translate(key));
            if (!name.isEmpty())
                names.insert(key, script.convert(name));
        }
    }
    // The catalogs of the script's own regions come first, as gettext would
    // take them.
    const char* const own[] = {"zh_TW", "zh_HK", "zh_Hant"};
    const char* const ownSimplified[] = {"zh_CN", "zh_SG", "zh_Hans"};
    // A missing catalog file loads as an empty catalog and adds nothing. Regional names overwrite
    // the converted ones and are not converted themselves.
    for (const char* locale : traditional ? own : ownSimplified) {
        const GettextCatalog regional = catalog(locale);
        for (const City& city : _cities) {
            for (const QByteArray& key : {city.id, city.regionKey, city.countryCode}) {
                const QString name = firstAlternative(regional.translate(key));
                if (!name.isEmpty() && !key.isEmpty())
                    names.insert(key, name);
            }
        }
    }
    return names;
}

const Gazetteer::NameTable& Gazetteer::chineseNames(PlaceLanguage language) const {
    const bool traditional = language == PlaceLanguage::TraditionalChinese;
    const std::size_t slot = traditional ? 1 : 0;
    // call_once builds each table at most once, and callers arriving during the build wait for it.
    // Every language other than Traditional Chinese uses slot 0.
    std::call_once(_chineseOnce[slot],
                   [this, traditional, slot] { _chinese[slot] = readChineseNames(traditional); });
    return _chinese[slot];
}

QString Gazetteer::translated(const NameTable* table, const QByteArray& key, const QString& english) const {
    // A null table is the English case. An empty key comes from cities read in the unknown layout,
    // which have no ids.
    if (!table || key.isEmpty())
        return english;
    const QString name = table->value(key);
    return name.isEmpty() ? english : name;
}

Gazetteer::Place Gazetteer::nearest(double latitude, double longitude, PlaceLanguage language) const {
    const CityIndex::Nearest found = _index.nearest({latitude, longitude});
    // Index -1 comes from an empty index or a non-finite position. The default Place keeps its
    // names empty and its distance infinite.
    if (found.index < 0 || found.index >= int(_cities.size()))
        return {};
    const City& city = _cities[std::size_t(found.index)];
    // English needs no table, so the Chinese catalogs are never read for it.
    const NameTable* table = language == PlaceLanguage::English ? nullptr : &chineseNames(language);
    Place place;
    place.english = {city.name, city.region, city.country};
    place.names = {translated(table, city.id, city.name), translated(table, city.regionKey, city.region),
                   translated(table, city.countryCode, city.country)};
    place.kilometres = found.kilometres;
    return place;
}
