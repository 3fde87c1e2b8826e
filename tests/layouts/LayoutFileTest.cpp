// The layout file format: every built-in layout reads and writes back as it
// was, members of a newer version are kept, broken files are refused with a
// reason, and lengths and conditions mean what docs/layouts.md says.
#include "core/layouts/Layout.h"
#include "core/layouts/LayoutEngine.h"
#include "core/layouts/LayoutLibrary.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QJsonObject parse(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

std::optional<Layout> read(const QJsonObject& object, QString* error = nullptr) {
    QString reason;
    std::optional<Layout> layout = Layout::fromJson(object, &reason);
    if (error)
        *error = reason;
    return layout;
}

// Reads every JSON file in the built-in resource folder as a layout, checks each has a name, at
// least one band and an id no earlier file used, then writes it out and reads it back.
TEST(LayoutFile, EveryBuiltInLayoutReadsAndWritesBackUnchanged) {
    const QStringList files =
        QDir(QStringLiteral(":/assets/layouts")).entryList({QStringLiteral("*.json")}, QDir::Files);
    // At least eight files must be found; the library tests name eight built-in ids, and six of
    // them also appear as template keys below.
    ASSERT_GE(files.size(), 8);
    QStringList ids;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(QStringLiteral(":/assets/layouts/") + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        QString error;
        const std::optional<Layout> layout = read(object, &error);
        ASSERT_TRUE(layout) << error.toStdString();
        EXPECT_FALSE(layout->name.isEmpty());
        EXPECT_FALSE(layout->bands.isEmpty());
        // Ids gather in ids across the loop, so a second file with the same id fails here.
        EXPECT_FALSE(ids.contains(layout->id));
        ids.append(layout->id);
        // Written and read again: the same layout, and the same file.
        const std::optional<Layout> again = read(layout->toJson());
        ASSERT_TRUE(again);
        // The layout read back must equal the first as a value, and writing it again must give the
        // same JSON object, so toJson is stable across one full round trip.
        EXPECT_EQ(*again, *layout);
        EXPECT_EQ(again->toJson(), layout->toJson());
    }
    // The stored template keys stay the built-in layouts' ids.
    for (const char* id : {"templateBottomNormal", "templateAroundBoder", "templateGaussianBlur",
                           "templateCenter", "templateOverlay", "templateInstant"})
        EXPECT_TRUE(ids.contains(QString::fromLatin1(id))) << id;
}

// The file declares version 3 and carries unknown members at every level: the top, canvas,
// borders, photo, an option, a band, its inset, items, an item's brand, a nested row's line length
// and customTexts; each must come back out of toJson with its value.
TEST(LayoutFile, MembersOfANewerVersionAreKeptWhereverTheyAre) {
    const QJsonObject object = parse(R"({
        "version": 3, "name": "Mine", "future": {"a": 1},
        "canvas": {"borders": {"bottom": 0.1, "bleed": 2}, "background": "#202020", "grain": 0.3},
        "photo": {"cornerRadius": 0.01, "frame": "film"},
        "options": [{"id": "x", "label": "X", "default": true, "icon": "star"}],
        "bands": [{"area": "bottom", "units": 5, "mood": "calm",
                   "inset": {"start": 1, "end": 2, "wobble": 1},
                   "items": [
                       {"type": "text", "text": "{model}", "size": 1.2, "glow": 4,
                        "brand": {"size": 1, "tilt": 2}},
                       {"type": "sparkle", "count": 7},
                       {"type": "row", "items": [{"type": "line", "length": {"share": 3, "bend": 1}}]}],
                   "customTexts": {"size": 1, "places": ["under"], "halo": true}}]})");
    bool newer = false;
    QString error;
    // The third argument reports that the file is of a newer version; reading still succeeds.
    const std::optional<Layout> layout = Layout::fromJson(object, &error, &newer);
    ASSERT_TRUE(layout) << error.toStdString();
    EXPECT_TRUE(newer);
    const QJsonObject written = layout->toJson();
    // The unknown top-level member compares equal as a whole object, not only by one field.
    EXPECT_EQ(written.value("future"), object.value("future"));
    const QJsonObject canvas = written.value("canvas").toObject();
    EXPECT_EQ(canvas.value("grain").toDouble(), 0.3);
    EXPECT_EQ(canvas.value("borders").toObject().value("bleed").toInt(), 2);
    EXPECT_EQ(written.value("photo").toObject().value("frame").toString(), "film");
    EXPECT_EQ(written.value("options").toArray().first().toObject().value("icon").toString(), "star");
    const QJsonObject band = written.value("bands").toArray().first().toObject();
    EXPECT_EQ(band.value("mood").toString(), "calm");
    EXPECT_EQ(band.value("inset").toObject().value("wobble").toInt(), 1);
    EXPECT_TRUE(band.value("customTexts").toObject().value("halo").toBool());
    const QJsonArray items = band.value("items").toArray();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(0).toObject().value("glow").toInt(), 4);
    EXPECT_EQ(items.at(0).toObject().value("brand").toObject().value("tilt").toInt(), 2);
    // An element of a kind this version does not draw, kept whole.
    EXPECT_EQ(items.at(1).toObject(),
              object.value("bands").toArray().first().toObject().value("items").toArray().at(1).toObject());
    // The line sits inside a row's items, so its unknown "bend" member is kept two levels below
    // the band.
    const QJsonObject line = items.at(2).toObject().value("items").toArray().first().toObject();
    EXPECT_EQ(line.value("length").toObject().value("bend").toInt(), 1);
    // And read again, the same.
    EXPECT_EQ(*read(written), *layout);
}

TEST(LayoutFile, FilesThatAreNoLayoutAreRefusedWithTheReason) {
    // Wraps one text element in 12 rows, leaving it 13 levels deep; the reader refuses this with a
    // reason that says "nested".
    QString deep = QStringLiteral(R"({"type": "text", "text": "x"})");
    for (int i = 0; i < 12; ++i)
        deep = QStringLiteral(R"({"type": "row", "items": [%1]})").arg(deep);
    QString many;
    // Builds 500 spacer elements for one band; the reader refuses so many with a reason that
    // mentions "elements".
    for (int i = 0; i < 500; ++i)
        many += QStringLiteral(R"({"type": "spacer"},)");
    // Drops the trailing comma so the array text still parses as JSON.
    many.chop(1);
    // Each case pairs a file that must be refused with a word its error text must contain.
    const struct {
        QString json;
        const char* reason;
    } cases[] = {
        {R"({"name": "No version"})", "version"},
        {R"({"version": "1", "name": "Text version"})", "version"},
        {R"({"version": 1})", "name"},
        {R"({"version": 1, "name": "  "})", "name"},
        {R"({"version": 1, "name": "Paint", "canvas": {"background": "plaid"}})", "background"},
        {QStringLiteral(R"({"version": 1, "name": "Deep", "bands": [{"items": [%1]}]})").arg(deep), "nested"},
        {QStringLiteral(R"({"version": 1, "name": "Many", "bands": [{"items": [%1]}]})").arg(many),
         "elements"},
    };
    for (const auto& c : cases) {
        // Only the first 80 characters go into the trace, since the deep and many cases are long.
        SCOPED_TRACE(c.json.left(80).toStdString());
        QString error;
        EXPECT_FALSE(read(QJsonDocument::fromJson(c.json.toUtf8()).object(), &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
    // Members of the wrong kind read as absent, not as a broken file.
    const std::optional<Layout> odd = read(parse(
        R"({"version": 1, "name": "Odd", "order": "first", "canvas": {"borders": {"bottom": "nowhere", "top": [1]}},
            "bands": [{"units": -5, "items": [{"type": "text", "size": "big", "text": 5}, 7, "x"]}]})"));
    ASSERT_TRUE(odd);
    // Negative units read as 1.
    EXPECT_EQ(odd->bands.first().units, 1);
    // Only the text item survives; the non-object entries 7 and "x" are dropped.
    ASSERT_EQ(odd->bands.first().items.size(), 1);
    EXPECT_FALSE(odd->bands.first().items.first().style.size);
    // Neither border reads as a length, so no bottom border is added and the canvas stays as high
    // as the 400 pixel photo.
    EXPECT_EQ(LayoutEngine::geometry(*odd, 600, 400).canvasHeight, 400);
}

// Borders in pixels of the photo: a plain number is a share of the shorter
// side, rounded down; the other forms say what they take.
TEST(LayoutFile, BorderLengthsTable) {
    // Each row gives the bottom border as raw JSON, a photo size and the expected pixels. Traced:
    // rounded down is 4009 × 0.1 = 400.9 → 400; landscape width is 6000 × 0.09 = 540; "bar" plus
    // 1% of height is 540 + 40 = 580; half of bar is 1001 × 0.09 / 2 = 45.045 → 45; atLeast gives
    // 400 × 0.02 = 8 over 0.4; 640 × 0.03 = 19.2 → 19.
    const struct {
        const char* name;
        const char* bottom;
        int w, h;
        int expected;
    } cases[] = {
        {"share of the shorter side", "0.1", 6000, 4000, 400},
        {"rounded down", "0.1", 6009, 4009, 400},
        {"of the width, landscape", R"({"of": "width", "share": 0.1, "landscape": 0.09})", 6000, 4000, 540},
        {"of the width, portrait", R"({"of": "width", "share": 0.1, "landscape": 0.09})", 4000, 6000, 400},
        {"square counts as portrait", R"({"of": "width", "share": 0.1, "landscape": 0.09})", 3000, 3000, 300},
        {"longer side, nearest", R"({"of": "longer", "share": 0.03, "round": "nearest"})", 640, 480, 19},
        {"named size plus more", R"({"of": "bar", "plus": {"of": "height", "share": 0.01}})", 6000, 4000,
         580},
        {"half a named size", R"({"of": "bar", "share": 0.5})", 1001, 667, 45},
        {"capped for a panorama", R"({"of": "bar", "atMost": {"share": 0.25}})", 30000, 200, 50},
        {"at least", R"({"share": 0.001, "atLeast": 0.02})", 600, 400, 8},
        {"a name that names itself", R"("loop")", 600, 400, 0},
        {"an unknown name", R"("nowhere")", 600, 400, 0},
        {"negative", "-0.2", 600, 400, 0},
        {"huge", "9999", 60000, 60000, 65500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The layout defines two named sizes: "bar" at 10% of the width (9% in landscape) and
        // "loop", which names itself and reads as 0, as an unknown name and a negative share do.
        const QJsonObject object = parse(QStringLiteral(R"({"version": 1, "name": "L",
            "sizes": {"bar": {"of": "width", "share": 0.1, "landscape": 0.09}, "loop": "loop"},
            "canvas": {"borders": {"bottom": %1}}})")
                                             .arg(QLatin1String(c.bottom))
                                             .toUtf8()
                                             .constData());
        const std::optional<Layout> layout = read(object);
        ASSERT_TRUE(layout);
        const FrameGeometry g = LayoutEngine::geometry(*layout, c.w, c.h);
        EXPECT_EQ(g.borderBottom, c.expected);
        // Only the bottom border is set, so the canvas height is the photo height plus that
        // border.
        EXPECT_EQ(g.canvasHeight, c.h + c.expected);
    }
}

// Files the fuzzer found: each reads, writes and reads again as the same
// layout.
TEST(LayoutFile, FuzzFindingsWriteBackWhatTheyRead) {
    // The findings are files in the test data folder; the list holds one file now and takes more
    // names.
    for (const char* name : {"fuzz-shade-without-height.json"}) {
        SCOPED_TRACE(name);
        QFile file(QStringLiteral(QUORVEL_TEST_DATA "/layouts/") + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::optional<Layout> layout = read(QJsonDocument::fromJson(file.readAll()).object());
        ASSERT_TRUE(layout);
        const std::optional<Layout> again = read(layout->toJson());
        ASSERT_TRUE(again);
        EXPECT_TRUE(*again == *layout);
        // The condition that decides the shade is also compared by itself after the round trip.
        EXPECT_EQ(again->shadeWhen, layout->shadeWhen);
    }
}

TEST(LayoutFile, ConditionsOnOptionsTable) {
    // Option a is on and b is off; a name missing from the map, such as "unknown", counts as off.
    const QHash<QString, bool> options{{"a", true}, {"b", false}};
    const struct {
        const char* condition;
        bool holds;
    } cases[] = {{"", true},        {"a", true},         {"b", false},         {"!b", true},
                 {"!!a", true},     {"a & b", false},    {"a & !b", true},     {"b | a", true},
                 {"b | !a", false}, {"b & a | a", true}, {" a  &  !b ", true}, {"unknown", false},
                 {"!unknown", true}};
    for (const auto& c : cases)
        EXPECT_EQ(layoutConditionHolds(QString::fromLatin1(c.condition), options), c.holds) << c.condition;
}

} // namespace
