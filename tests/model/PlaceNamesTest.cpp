// The offline gazetteer: answers by distance and interface language on the
// real geonames data, the spatial index against a full search, and the
// reader of the library's translation catalogs.

#include "support/InTempWorkingDir.h"
#include "support/Wait.h"

#include "core/i18n/S.h"
#include "core/places/CityIndex.h"
#include "core/places/GettextCatalog.h"
#include "core/places/PlaceNames.h"

#include <QtEndian>

#include <random>

namespace {

// The place texts of an interface language, as the program takes them from
// the message catalog.
PlaceTexts textsFor(const char* locale) {
    // PlaceTexts::ofInterface is read after S::load with the given locale, and S::load is called
    // again with English before returning, so every call leaves the same locale behind.
    S::load(QLocale(QString::fromLatin1(locale)));
    const PlaceTexts texts = PlaceTexts::ofInterface();
    S::load(QLocale(QLocale::English));
    return texts;
}

} // namespace

TEST(PlaceNames, AnswersByDistanceAndLanguage) {
    // The real data must hold more than 20000 cities for the cases below to mean anything.
    ASSERT_GT(PlaceNames::cityCount(), 20000);
    struct Case {
        const char* name;
        double latitude;
        double longitude;
        const char* locale;
        const char* place;
    };
    // Each case gives a position, an interface language and the exact expected text. The text is
    // city, region and country joined by the language's separator, with a level dropped where it
    // repeats another. The point 80 km off gives only region and country. Open sea and the poles
    // give formatted coordinates, and -0.00001 rounds to 0.0000 written as N and E.
    const Case cases[] = {
        // gps-DSCN0010.jpg
        {"Arezzo", 43.4674, 11.8851, "en", "Arezzo, Tuscany, Italy"},
        {"Arezzo, no Chinese city name", 43.4674, 11.8851, "zh_CN", "Arezzo，托斯卡纳，意大利"},
        {"Shanghai", 31.2333, 121.4667, "en", "Shanghai, Shanghai Municipality, China"},
        {"Shanghai, region repeats the city", 31.2333, 121.4667, "zh_CN", "上海，中国"},
        {"Taipei, region repeats the country", 25.0330, 121.5654, "zh_TW", "台北市，台灣"},
        {"Taipei", 25.0330, 121.5654, "en", "Taipei, Taiwan"},
        // zh_TW's own name before the converted common Chinese one
        {"Tokyo traditional", 35.68, 139.76, "zh_TW", "東京都，日本"},
        {"Tokyo simplified", 35.68, 139.76, "zh_CN", "东京，日本"},
        {"Atlantic", 30.0, -40.0, "en", "30.0000° N, 40.0000° W"},
        {"Atlantic simplified", 30.0, -40.0, "zh_CN", "北纬30.0000°，西经40.0000°"},
        {"Atlantic traditional", 30.0, -40.0, "zh_TW", "北緯30.0000°，西經40.0000°"},
        {"80 km north of Alice Springs", -22.98, 133.88, "en", "Northern Territory, Australia"},
        {"region level keeps a region named as its city", 31.0, 122.6, "zh_CN", "上海，中国"},
        {"antimeridian, east side", -16.5, 179.9, "en", "Northern, Fiji"},
        {"antimeridian, west side", -16.5, -179.9, "en", "Northern, Fiji"},
        {"antimeridian traditional", -16.5, -179.9, "zh_TW", "北部大區，斐濟"},
        {"north pole", 90.0, 0.0, "en", "90.0000° N, 0.0000° E"},
        {"south pole", -90.0, 0.0, "en", "90.0000° S, 0.0000° E"},
        {"south and west", -34.6037, -58.3816, "en", "Buenos Aires, Buenos Aires F.D., Argentina"},
        {"south and west, region as the city in English", -22.9, -43.2, "zh_CN", "里约热内卢，巴西"},
        {"zero rounds to north and east", -0.00001, -0.00001, "en", "0.0000° N, 0.0000° E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceNames::placeName(c.latitude, c.longitude, textsFor(c.locale)),
                  QString::fromUtf8(c.place));
    }
}

// A NaN, an infinity, a latitude past 90 or a longitude past -180 gives an empty name, both from
// placeName and from the asynchronous lookUp.
TEST(PlaceNames, PositionsOffTheEarthHaveNoPlace) {
    for (const auto& [latitude, longitude] :
         {std::pair{qQNaN(), 0.0}, std::pair{0.0, qInf()}, std::pair{90.5, 0.0}, std::pair{0.0, -180.01}}) {
        EXPECT_EQ(PlaceNames::placeName(latitude, longitude), QString()) << latitude << " " << longitude;
    }
    QFuture<QString> future = PlaceNames::lookUp(qQNaN(), 1.0);
    ASSERT_TRUE(waitFor(future, 30000));
    EXPECT_EQ(future.result(), QString());
}

TEST(PlaceNames, LookUpAnswersOnALaterTurnOfTheEventLoop) {
    // With the index built, the worker's answer is ready at once; it must
    // still not reach a continuation inside the caller's own code.
    ASSERT_GT(PlaceNames::cityCount(), 0);
    QObject context;
    for (int i = 0; i < 20; ++i) {
        bool answered = false;
        QFuture<QString> future = PlaceNames::lookUp(43.4674, 11.8851);
        // Yielding gives the worker time to finish before the continuation is attached, which is
        // the case where the answer must still wait for the event loop.
        QThread::yieldCurrentThread();
        future.then(&context, [&](const QString&) { answered = true; });
        EXPECT_FALSE(answered);
        ASSERT_TRUE(waitFor(future, 30000));
        EXPECT_EQ(future.result(), "Arezzo, Tuscany, Italy");
        // Waiting for a second continuation on the same context turns the event loop, and by then
        // the first continuation must have run.
        ASSERT_TRUE(waitFor(future.then(&context, [](const QString&) {}), 30000));
        EXPECT_TRUE(answered);
    }
}

// Compares the index with a brute-force search over every city. The generator is seeded with 14,
// so every run checks the same cities and queries.
TEST(CityIndex, NearestMatchesAFullSearch) {
    std::mt19937 random(14);
    std::uniform_real_distribution<double> latitude(-90.0, 90.0);
    std::uniform_real_distribution<double> longitude(-180.0, 180.0);
    std::vector<CityIndex::Position> cities;
    for (int i = 0; i < 3000; ++i)
        cities.push_back({latitude(random), longitude(random)});
    // Clusters on both sides of the antimeridian and around a pole.
    for (int i = 0; i < 200; ++i) {
        // The clusters cover latitudes within ±9 with longitudes from 178 to 180, then from -180
        // to -178, and latitudes from 86 to 90 at any longitude.
        cities.push_back({latitude(random) / 10, 179.0 + longitude(random) / 180.0});
        cities.push_back({latitude(random) / 10, -179.0 + longitude(random) / 180.0});
        cities.push_back({88.0 + latitude(random) / 45.0, longitude(random)});
    }
    const CityIndex index(cities);
    ASSERT_EQ(index.size(), int(cities.size()));

    // The fixed queries are both poles, both signs of the antimeridian and a point 0.01 degrees
    // from it; 2000 random ones follow.
    std::vector<CityIndex::Position> queries = {{90, 0}, {-90, 0}, {0, 180}, {0, -180}, {10, 179.99}};
    for (int i = 0; i < 2000; ++i)
        queries.push_back({latitude(random), longitude(random)});
    for (const CityIndex::Position& query : queries) {
        double best = std::numeric_limits<double>::infinity();
        for (const CityIndex::Position& city : cities)
            best = std::min(best, CityIndex::distanceKm(query, city));
        const CityIndex::Nearest found = index.nearest(query);
        ASSERT_GE(found.index, 0);
        // Both the reported distance and the distance to the returned city must equal the
        // brute-force minimum within 1e-6 km, so a tie between equally near cities passes either
        // way.
        EXPECT_NEAR(found.kilometres, best, 1e-6) << query.latitude << " " << query.longitude;
        EXPECT_NEAR(CityIndex::distanceKm(query, cities[std::size_t(found.index)]), best, 1e-6);
    }
    // An empty index answers with index -1.
    EXPECT_EQ(CityIndex().nearest({0, 0}).index, -1);
}

// π × 6371 ≈ 20015.1, and one degree is that divided by 180, so the expected values fit a sphere
// with a 6371 km radius.
TEST(CityIndex, DistancesAlongTheEarth) {
    // One degree of latitude is about 111.2 km; the poles are half the
    // circumference apart whatever the longitude.
    EXPECT_NEAR(CityIndex::distanceKm({0, 0}, {1, 0}), 111.195, 0.01);
    // 179.5 E and 179.5 W are one degree apart across the antimeridian, not 359.
    EXPECT_NEAR(CityIndex::distanceKm({0, 179.5}, {0, -179.5}), 111.195, 0.01);
    EXPECT_NEAR(CityIndex::distanceKm({90, 0}, {-90, 123}), 20015.1, 0.1);
    // At a pole the longitude makes no difference to the distance.
    EXPECT_NEAR(CityIndex::distanceKm({90, 0}, {90, 77}), 0.0, 1e-6);
}

namespace {

// A .mo file with the given entries (sorted as msgfmt writes them).
QByteArray moFile(const QList<QPair<QByteArray, QByteArray>>& entries, bool bigEndian) {
    // Writes one 32-bit word in the byte order under test.
    const auto word = [bigEndian](quint32 value) {
        QByteArray bytes(4, '\0');
        if (bigEndian)
            qToBigEndian(value, bytes.data());
        else
            qToLittleEndian(value, bytes.data());
        return bytes;
    };
    const quint32 count = quint32(entries.size());
    // The header is seven words, 28 bytes, so the originals table starts right after it. Each
    // table entry is a length and an offset, 8 bytes, so with 4 entries the translations table
    // starts at 60 and the strings at 92.
    const quint32 originals = 28;
    const quint32 translations = originals + count * 8;
    quint32 offset = translations + count * 8;
    QByteArray tables;
    QByteArray strings;
    QByteArray translationTable;
    // Originals are written first, then translations, each NUL-terminated. The stored length
    // leaves the NUL out, and the offset counts from the start of the file.
    for (const auto& [id, text] : entries) {
        tables += word(quint32(id.size())) + word(offset + quint32(strings.size()));
        strings += id + '\0';
    }
    for (const auto& [id, text] : entries) {
        translationTable += word(quint32(text.size())) + word(offset + quint32(strings.size()));
        strings += text + '\0';
    }
    // The header words are the magic, revision 0, the entry count, the two table offsets, and zero
    // for the hash table's size and offset.
    return word(0x950412de) + word(0) + word(count) + word(originals) + word(translations) + word(0) +
           word(0) + tables + translationTable + strings;
}

} // namespace

TEST(GettextCatalog, ReadsBothByteOrdersAndRefusesDamage) {
    // The entries are already sorted, as the helper requires, so the empty header entry comes
    // first.
    const QList<QPair<QByteArray, QByteArray>> entries = {
        {"", "Content-Type: text/plain; charset=UTF-8\n"},
        {"3175056", "阿雷佐"},
        {"IT", "意大利"},
        {"IT.16", ""},
    };
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
        // The same entries are encoded in each byte order. Of the cut sizes below, 0 and 3 hold no
        // whole magic word, 27 ends inside the 28-byte header, 40 falls inside the tables that run
        // to byte 92, and size - 3 falls inside the strings.
        const QByteArray data = moFile(entries, bigEndian);
        const GettextCatalog catalog = GettextCatalog::fromData(data);
        // Of the four entries, the header (empty original) and IT.16 (empty translation) are left
        // out, leaving two.
        EXPECT_EQ(catalog.size(), 2); // no header, no empty translation
        EXPECT_EQ(catalog.translate("3175056"), "阿雷佐");
        EXPECT_EQ(catalog.translate("IT"), "意大利");
        EXPECT_EQ(catalog.translate("IT.16"), QString());
        EXPECT_EQ(catalog.translate("FR"), QString());

        // A file cut anywhere inside its tables or strings is refused whole.
        for (qsizetype size : {qsizetype(0), qsizetype(3), qsizetype(27), qsizetype(40), data.size() - 3})
            EXPECT_TRUE(GettextCatalog::fromData(data.left(size)).isEmpty()) << size;
    }
    // 64 bytes without the magic word are refused, and so is a path that does not exist.
    EXPECT_TRUE(GettextCatalog::fromData(QByteArray(64, 'x')).isEmpty());
    EXPECT_TRUE(GettextCatalog::load(QStringLiteral("/nonexistent/geonames.mo")).isEmpty());
}
