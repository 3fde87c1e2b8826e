// What the reverse-geocoding endpoint may answer besides a proper place name:
// every failure becomes the fallback ("Unknown"), an object passes unchanged.
#include "core/places/GpsService.h"

#include <gtest/gtest.h>

// Each case spoils one condition of a usable answer and keeps the rest good. The first four use a
// well-formed body, so only the transfer flag or the status can be what sends them to the
// fallback.
TEST(PlaceNameAnswer, AnythingButAnObjectFromA200AnswerGivesTheFallback) {
    const QByteArray good = R"({"data":{"desc":"Shanghai"}})";
    const struct {
        const char* name;
        bool transferOk;
        int status;
        QByteArray body;
    } cases[] = {
        {"transfer error", false, 200, good},
        {"not found", true, 404, good},
        {"no status", true, 0, good},
        {"redirect", true, 301, good},
        {"empty body", true, 200, ""},
        {"array", true, 200, "[1,2]"},
        {"text", true, 200, "\"Shanghai\""},
        {"cut off", true, 200, R"({"data":{"desc":"Shang)"},
        {"html error page", true, 200, "<html><body>502 Bad Gateway</body></html>"},
        {"invalid UTF-8", true, 200, "{\"data\":{\"desc\":\"\xff\xfe\"}"},
        {"nested too deep", true, 200, QByteArray(5000, '[') + QByteArray(5000, ']')},
        {"object nested too deep", true, 200,
         QByteArray("{\"a\":").repeated(3000) + "1" + QByteArray(3000, '}')},
    };
    // The deep-nesting bodies (5000 arrays, 3000 objects) are well-formed but too deep for the
    // parser. A parse that fails on depth must still end in the fallback, not in a partial map.
    for (const auto& c : cases) {
        EXPECT_EQ(GpsService::resultFromAnswer(c.transferOk, c.status, c.body), GpsService::fallbackResult())
            << c.name;
    }
}

TEST(PlaceNameAnswer, AnObjectIsReturnedWholeWhateverItHolds) {
    // The whole object is returned, not only data.desc, so "code" is still there beside "data".
    const QVariantMap named =
        GpsService::resultFromAnswer(true, 200, R"({"data":{"desc":"Shanghai"},"code":0})");
    EXPECT_EQ(named.value("data").toMap().value("desc").toString(), "Shanghai");
    EXPECT_EQ(named.value("code").toInt(), 0);
    // No "data": passed through; the panel then leaves the text as it was.
    const QVariantMap other = GpsService::resultFromAnswer(true, 200, R"({"status":"over quota"})");
    EXPECT_EQ(other, QVariantMap({{"status", "over quota"}}));
    // Nothing is converted: a numeric desc stays a number and does not become the string "42".
    const QVariantMap numeric = GpsService::resultFromAnswer(true, 200, R"({"data":{"desc":42}})");
    EXPECT_NE(numeric.value("data").toMap().value("desc").userType(), QMetaType::QString);
}
