// The list of layouts: the built-in ones in their order, then the user's own
// files; a broken file is skipped, never fatal; layouts are found by id, name
// or file, and a frame is saved as a layout of the user's.
#include "core/layouts/LayoutLibrary.h"
#include "support/InTempWorkingDir.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Reloads the library after the base setup and again after the base teardown, so each test starts
// from the folder as it is then and files a test wrote leave no layouts in the list for later
// tests.
class LayoutLibraryTest : public InTempWorkingDir {
protected:
    void SetUp() override {
        InTempWorkingDir::SetUp();
        LayoutLibrary::reload();
    }
    void TearDown() override {
        InTempWorkingDir::TearDown();
        LayoutLibrary::reload();
    }
    void writeLayout(const QString& file, const QByteArray& content) {
        // The user folder is created on first use, since a fresh working folder has none.
        ASSERT_TRUE(QDir().mkpath(LayoutLibrary::userFolder()));
        QFile out(LayoutLibrary::userFolder() + QLatin1Char('/') + file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    // Ids in the library's own order, built-in layouts first.
    static QStringList ids() {
        QStringList list;
        for (const Layout& layout : *LayoutLibrary::all())
            list.append(layout.id);
        return list;
    }
};

TEST_F(LayoutLibraryTest, BuiltInLayoutsComeFirstInTheirOrder) {
    const QStringList list = ids();
    ASSERT_GE(list.size(), 8);
    EXPECT_EQ(list.mid(0, 6),
              QStringList({"templateBottomNormal", "templateAroundBoder", "templateGaussianBlur",
                           "templateCenter", "templateOverlay", "templateInstant"}));
    // An id that matches no layout gives the default layout instead of failing.
    EXPECT_EQ(LayoutLibrary::find(QStringLiteral("noSuchLayout")).id, LayoutLibrary::defaultId());
}

TEST_F(LayoutLibraryTest, ARenamedCopyOfABuiltInLayoutIsTheUsersOwnAndBrokenFilesAreSkipped) {
    QFile builtIn(QStringLiteral(":/assets/layouts/templateInstant.json"));
    ASSERT_TRUE(builtIn.open(QIODevice::ReadOnly));
    QJsonObject copy = QJsonDocument::fromJson(builtIn.readAll()).object();
    // The copy keeps the built-in content but gets a new name; its id comes from the file name, as
    // user:my-instant shows.
    copy.insert(QStringLiteral("name"), QStringLiteral("My instant"));
    writeLayout(QStringLiteral("my-instant.json"), QJsonDocument(copy).toJson());
    // Cut off in the middle, so it is not valid JSON.
    writeLayout(QStringLiteral("broken.json"), "{ \"version\": 1, \"name\": ");
    // Has a version but no name, which reading refuses.
    writeLayout(QStringLiteral("nameless.json"), R"({"version": 1})");
    // A second layout of a taken name is skipped too.
    copy.insert(QStringLiteral("name"), QStringLiteral("Centred template"));
    writeLayout(QStringLiteral("centred.json"), QJsonDocument(copy).toJson());
    // A folder whose name ends in .json must be passed over, not read as a layout.
    ASSERT_TRUE(QDir().mkpath(LayoutLibrary::userFolder() + QStringLiteral("/folder.json")));
    LayoutLibrary::reload();

    const QStringList list = ids();
    // User layouts come after all built-in ones, and my-instant is the only user file that
    // survives.
    EXPECT_EQ(list.last(), QStringLiteral("user:my-instant"));
    // The user's copy does not add a second templateInstant entry.
    EXPECT_EQ(list.count(QStringLiteral("templateInstant")), 1);
    EXPECT_FALSE(list.contains(QStringLiteral("user:broken")));
    EXPECT_FALSE(list.contains(QStringLiteral("user:nameless")));
    EXPECT_FALSE(list.contains(QStringLiteral("user:centred")));
    const Layout mine = LayoutLibrary::find(QStringLiteral("user:my-instant"));
    EXPECT_EQ(mine.name, QStringLiteral("My instant"));
    // Only the name changed, so the bands match those of the built-in layout.
    EXPECT_EQ(mine.bands, LayoutLibrary::find(QStringLiteral("templateInstant")).bands);

    // Found by its id, by any of its names whatever the case, or as a file.
    QString error;
    // The same layout is found by its id, by its name in another case, and by the full path of its
    // file.
    for (const QString& wanted : {QStringLiteral("user:my-instant"), QStringLiteral("my INSTANT"),
                                  LayoutLibrary::userFolder() + QStringLiteral("/my-instant.json")}) {
        const std::optional<Layout> found = LayoutLibrary::byNameOrFile(wanted, &error);
        ASSERT_TRUE(found) << wanted.toStdString();
        EXPECT_EQ(found->name, QStringLiteral("My instant"));
    }
    // Names in the other interface languages count too; this is the zh_TW name of the built-in
    // instant layout.
    EXPECT_EQ(LayoutLibrary::byNameOrFile(QStringLiteral("拍立得模板"), &error)->id,
              QStringLiteral("templateInstant"));
    EXPECT_FALSE(LayoutLibrary::byNameOrFile(QStringLiteral("Nothing like it"), &error));
    // When nothing matches, the error quotes the text that was looked for.
    EXPECT_TRUE(error.contains(QStringLiteral("Nothing like it")));
    // A path to a broken file is refused with a non-empty reason instead of a fallback layout.
    EXPECT_FALSE(
        LayoutLibrary::byNameOrFile(LayoutLibrary::userFolder() + QStringLiteral("/broken.json"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(LayoutLibraryTest, ASavedLayoutIsListedUnderItsNameAndKeepsWhatItCarries) {
    Layout layout = LayoutLibrary::find(QStringLiteral("templateCenter"));
    layout.name = QStringLiteral("  Dark / centred ");
    layout.background = QStringLiteral("#202020");
    layout.extra.insert(QStringLiteral("note"), QStringLiteral("kept"));
    QString error;
    // The name is trimmed and a '/' becomes '_' for the id: "  Dark / centred " → "Dark / centred"
    // → "user:Dark _ centred".
    const std::optional<QString> id = LayoutLibrary::saveUserLayout(layout, &error);
    ASSERT_TRUE(id) << error.toStdString();
    EXPECT_EQ(*id, QStringLiteral("user:Dark _ centred"));
    ASSERT_TRUE(LayoutLibrary::contains(*id));
    const Layout saved = LayoutLibrary::find(*id);
    // The stored name keeps the '/' and loses only the outer spaces.
    EXPECT_EQ(saved.name, QStringLiteral("Dark / centred"));
    EXPECT_EQ(saved.background, QStringLiteral("#202020"));
    // Members held in extra are written and read back with the layout.
    EXPECT_EQ(saved.extra.value(QStringLiteral("note")).toString(), QStringLiteral("kept"));
    EXPECT_EQ(saved.bands, layout.bands);
    // A default-constructed layout has no name, so saving it is refused.
    EXPECT_FALSE(LayoutLibrary::saveUserLayout(Layout{}, &error));
}

} // namespace

namespace {

// The built-in layouts carry their names, descriptions and option labels in
// the three interface languages (the texts the catalog had for them).
TEST(BuiltInLayouts, NamesAndOptionLabelsInEveryLanguage) {
    // Each row gives a built-in id with its expected names in English, Simplified Chinese and
    // Traditional Chinese.
    const struct {
        const char* id;
        const char* en;
        const char* zh;
        const char* zhTW;
    } names[] = {
        {"templateBottomNormal", "General bottom template", "通用底部边框模版", "通用底部邊框模板"},
        {"templateAroundBoder", "General around template", "通用白色边框模版", "通用白色邊框模板"},
        {"templateGaussianBlur", "Gaussian blur template", "高斯模糊模版", "高斯模糊模板"},
        {"templateCenter", "Centred template", "居中模版", "置中模板"},
        {"templateOverlay", "On-photo template", "照片叠字模版", "照片疊字模板"},
        {"templateInstant", "Instant film template", "拍立得模版", "拍立得模板"},
        {"filmStrip", "Film strip", "胶片", "底片"},
        {"minimalLine", "Minimal line", "极简一线", "極簡一線"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.id);
        ASSERT_TRUE(LayoutLibrary::contains(QString::fromLatin1(n.id)));
        const Layout layout = LayoutLibrary::find(QString::fromLatin1(n.id));
        EXPECT_EQ(layout.displayName(QStringLiteral("en")), QString::fromUtf8(n.en));
        // A locale with a region falls back to its language, en_AU to en and zh_CN to zh, while
        // zh_TW has its own texts.
        EXPECT_EQ(layout.displayName(QStringLiteral("en_AU")), QString::fromUtf8(n.en));
        EXPECT_EQ(layout.displayName(QStringLiteral("zh")), QString::fromUtf8(n.zh));
        EXPECT_EQ(layout.displayName(QStringLiteral("zh_CN")), QString::fromUtf8(n.zh));
        EXPECT_EQ(layout.displayName(QStringLiteral("zh_TW")), QString::fromUtf8(n.zhTW));
        // Each of the three languages must also give a non-empty description.
        for (const char* locale : {"en", "zh", "zh_TW"})
            EXPECT_FALSE(layout.displayDescription(QString::fromLatin1(locale)).isEmpty()) << locale;
    }
    // Each row gives an option of a built-in layout, its labels in the three languages and whether
    // it is on by default.
    const struct {
        const char* layout;
        const char* option;
        const char* en;
        const char* zh;
        const char* zhTW;
        bool byDefault;
    } options[] = {
        {"templateGaussianBlur", "gaussShootDateTime", "Shooting Date", "显示拍摄日期", "顯示拍攝日期",
         false},
        {"templateGaussianBlur", "gaussLensParameters", "Lens Parameters", "显示镜头参数", "顯示鏡頭參數",
         true},
        {"templateOverlay", "overlayShade", "Shade", "底部阴影", "底部陰影", true},
        {"templateInstant", "instantLogo", "Logo", "显示Logo", "顯示Logo", false},
    };
    for (const auto& o : options) {
        SCOPED_TRACE(o.option);
        const Layout layout = LayoutLibrary::find(QString::fromLatin1(o.layout));
        const QString id = QString::fromLatin1(o.option);
        ASSERT_TRUE(layout.hasOption(id));
        // Checks the option's default before its labels.
        EXPECT_EQ(layout.optionDefault(id), o.byDefault);
        EXPECT_EQ(layout.optionLabel(id, QStringLiteral("en")), QString::fromUtf8(o.en));
        EXPECT_EQ(layout.optionLabel(id, QStringLiteral("zh")), QString::fromUtf8(o.zh));
        EXPECT_EQ(layout.optionLabel(id, QStringLiteral("zh_TW")), QString::fromUtf8(o.zhTW));
    }
}

} // namespace
