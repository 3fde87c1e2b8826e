/*
 * Tests how the data folder is chosen from QUORVEL_HOME, XDG_DATA_HOME and HOME, how paths inside
 * it are stored relative to it, and how an old config/ folder in a working folder is moved into it
 * at most once. ScopedEnvironment sets variables for one test and restores them when destroyed.
 * The OldConfig fixture writes an earlier run's logo list and image into one temporary folder and
 * points QUORVEL_HOME at another, empty one, so each moveOldConfig call goes from work into home.
 */
#include "support/InTempWorkingDir.h"
#include "support/Wait.h"

#include "core/files/AppPaths.h"
#include "core/util/CommonUtils.h"
#include "core/util/Constants.h"

#include <QFileInfo>
#include <QImage>

#include <functional>
#include <optional>

namespace {

// Sets or clears environment variables for one test and puts them back.
class ScopedEnvironment {
public:
    // Restores every variable set through this object, either to its first saved value or to unset
    // if it had none.
    ~ScopedEnvironment() {
        for (auto it = saved_.cbegin(); it != saved_.cend(); ++it) {
            if (it.value())
                qputenv(it.key(), *it.value());
            else
                qunsetenv(it.key());
        }
    }
    void set(const char* name, const std::optional<QString>& value) {
        // Only the value from before the first set is saved, so several set calls on one name
        // still restore the original.
        if (!saved_.contains(name))
            saved_.insert(name,
                          qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        if (value)
            qputenv(name, QFile::encodeName(*value));
        else
            qunsetenv(name);
    }

private:
    // Maps a variable name to its earlier value; nullopt means it was unset.
    QMap<QByteArray, std::optional<QByteArray>> saved_;
};

void writeFile(const QString& path, const QByteArray& content) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives empty bytes, so comparisons fail instead of the test
    // stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An earlier run's logo list whose image path is relative to the data folder.
const QByteArray kOldLogoFile = R"([{"id":1,"assetPath":"config/images/Studio_1.png","width":0,"height":0,)"
                                R"("label":"Studio","value":"Studio","isCustom":true}])";

// A working folder with the config/ of an earlier run, and an empty data
// folder elsewhere.
class OldConfig : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid() && home.isValid());
        // From here on the data folder is the empty home folder, so everything moved lands there.
        env.set("QUORVEL_HOME", home.path());
        writeFile(work.filePath("config/logo_data.json"), kOldLogoFile);
        QImage image(8, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(QDir().mkpath(work.filePath("config/images")));
        ASSERT_TRUE(image.save(work.filePath("config/images/Studio_1.png")));
        // Saves the PNG's bytes after writing, so later checks compare against exactly what is on
        // disk.
        oldImage = readFile(work.filePath("config/images/Studio_1.png"));
    }

    // The old folder is exactly as it was.
    void expectOldConfigUntouched() {
        EXPECT_EQ(readFile(work.filePath("config/logo_data.json")), kOldLogoFile);
        EXPECT_EQ(readFile(work.filePath("config/images/Studio_1.png")), oldImage);
    }

    // Declared first, so it is destroyed last, after both temporary folders are gone.
    ScopedEnvironment env;
    QTemporaryDir work;
    QTemporaryDir home;
    QByteArray oldImage;
};

} // namespace

TEST(AppPaths, DataFolderFollowsTheEnvironment) {
    struct Case {
        const char* name;
        std::optional<QString> quorvelHome;
        std::optional<QString> xdgDataHome;
        QString expected;
    };
    // Taken once, so the relative QUORVEL_HOME case expects a path under the working folder the
    // test started in.
    const QString cwd = QDir::currentPath();
    // A non-empty QUORVEL_HOME wins and is cleaned. Otherwise an absolute XDG_DATA_HOME gets
    // "/quorvel" added, and if it is unset, empty or relative, HOME's .local/share/quorvel is
    // used.
    const Case cases[] = {
        {"QUORVEL_HOME wins", "/srv/photos/quorvel", "/xdg", "/srv/photos/quorvel"},
        {"QUORVEL_HOME cleaned", "/srv//q/./", std::nullopt, "/srv/q"},
        {"QUORVEL_HOME relative to the working folder", "here", std::nullopt, cwd + "/here"},
        {"empty QUORVEL_HOME counts as unset", "", "/xdg", "/xdg/quorvel"},
        {"XDG_DATA_HOME", std::nullopt, "/xdg/data", "/xdg/data/quorvel"},
        {"neither", std::nullopt, std::nullopt, "/home/someone/.local/share/quorvel"},
        {"empty XDG_DATA_HOME", std::nullopt, "", "/home/someone/.local/share/quorvel"},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, "data", "/home/someone/.local/share/quorvel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each case, so each case's variables are restored before the next one
        // sets its own.
        ScopedEnvironment env;
        env.set("HOME", QStringLiteral("/home/someone"));
        env.set("QUORVEL_HOME", c.quorvelHome);
        env.set("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(AppPaths::dataDir(), c.expected);
        EXPECT_EQ(AppPaths::configDir(), c.expected + "/config");
        // The logo list and image folder follow the data folder; the image folder path ends with
        // '/'.
        EXPECT_EQ(Constants::cstomLogoDataFile(), c.expected + "/config/logo_data.json");
        EXPECT_EQ(Constants::customLogoDir(), c.expected + "/config/images/");
    }
}

TEST(AppPaths, StoredPathsAreRelativeInsideTheDataFolderOnly) {
    ScopedEnvironment env;
    env.set("QUORVEL_HOME", QStringLiteral("/data/q"));
    EXPECT_EQ(AppPaths::toStoredPath("/data/q/config/images/A_1.png"), "config/images/A_1.png");
    // "/data/quorvel" starts with the text "/data/q" but lies outside that folder, so it stays
    // absolute.
    EXPECT_EQ(AppPaths::toStoredPath("/data/quorvel/A.png"), "/data/quorvel/A.png") << "a sibling folder";
    EXPECT_EQ(AppPaths::toStoredPath("/elsewhere/A.png"), "/elsewhere/A.png");
    // An empty path stays empty in both directions.
    EXPECT_EQ(AppPaths::toStoredPath(""), "");
    EXPECT_EQ(AppPaths::resolveStoredPath("config/images/A_1.png"), "/data/q/config/images/A_1.png");
    EXPECT_EQ(AppPaths::resolveStoredPath("/elsewhere/A.png"), "/elsewhere/A.png");
    EXPECT_EQ(AppPaths::resolveStoredPath(""), "");
}

TEST(AppPaths, LogoImagesAreStoredRelativeAndFoundWhereverTheProgramRuns) {
    QTemporaryDir home;
    QTemporaryDir work;
    ScopedEnvironment env;
    env.set("QUORVEL_HOME", home.path());
    const QString image = Constants::customLogoDir() + "Studio_1.png";
    const QString outside = work.filePath("mine.png");
    // One logo image inside the data folder's image folder and one outside the data folder.
    ASSERT_TRUE(CommonUtils::writeLogoList({CammeraLogo(image, 1, "Studio", "Studio", 0, 0, true),
                                            CammeraLogo(outside, 2, "Mine", "Mine", 0, 0, true)}));
    const QByteArray text = readFile(home.filePath("config/logo_data.json"));
    EXPECT_TRUE(text.contains(R"("assetPath":"config/images/Studio_1.png")")) << text.toStdString();
    // The outside path is stored whole; encodeName makes its bytes match the written file.
    EXPECT_TRUE(text.contains(QByteArray(R"("assetPath":")") + QFile::encodeName(outside) + '"'));

    // Read back from another working folder, the paths are whole again.
    const QString previous = QDir::currentPath();
    // With another working folder current, the relative path must still resolve against the data
    // folder.
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    const QList<CammeraLogo> logos = CommonUtils::loadLogoList();
    // The working folder is restored before any assertion, so a failure does not leave it changed.
    QDir::setCurrent(previous);
    ASSERT_EQ(logos.size(), 2);
    EXPECT_EQ(logos[0].assetPath, image);
    EXPECT_EQ(logos[1].assetPath, outside);
}

TEST_F(OldConfig, IsMovedIntoTheDataFolderOnce) {
    // A file that is not the program's stays in config/, so that folder itself must remain.
    writeFile(work.filePath("config/unrelated.txt"), "not ours");
    const AppPaths::OldConfigMoveResult result = AppPaths::moveOldConfig(work.path());
    EXPECT_EQ(result.outcome, AppPaths::OldConfigMove::moved);
    // The message names the folder the files went to.
    EXPECT_TRUE(result.message.contains(home.path())) << result.message.toStdString();

    EXPECT_EQ(readFile(home.filePath("config/logo_data.json")), kOldLogoFile);
    EXPECT_EQ(readFile(home.filePath("config/images/Studio_1.png")), oldImage);
    EXPECT_FALSE(QFileInfo::exists(work.filePath("config/logo_data.json")));
    EXPECT_FALSE(QFileInfo::exists(work.filePath("config/images")));
    EXPECT_EQ(readFile(work.filePath("config/unrelated.txt")), "not ours") << "only Quorvel's files move";

    // The stored relative path now names the moved image.
    const QList<CammeraLogo> logos = CommonUtils::loadLogoList();
    ASSERT_EQ(logos.size(), 1);
    EXPECT_EQ(logos[0].assetPath, home.filePath("config/images/Studio_1.png"));

    // The old logo list is gone, so a second call finds nothing to move.
    EXPECT_EQ(AppPaths::moveOldConfig(work.path()).outcome, AppPaths::OldConfigMove::nothingToMove);
}

TEST_F(OldConfig, WholeOldFolderGoesWhenNothingElseIsInIt) {
    ASSERT_EQ(AppPaths::moveOldConfig(work.path()).outcome, AppPaths::OldConfigMove::moved);
    // With only moved files in it, the whole old config/ folder is removed.
    EXPECT_FALSE(QFileInfo::exists(work.filePath("config")));
}

TEST_F(OldConfig, IsLeftAloneWhenTheDataFolderHasLogosAlready) {
    // The data folder already has a logo list, so nothing moves and both are kept as they are.
    writeFile(home.filePath("config/logo_data.json"), "[]");
    const AppPaths::OldConfigMoveResult result = AppPaths::moveOldConfig(work.path());
    EXPECT_EQ(result.outcome, AppPaths::OldConfigMove::keptBoth);
    EXPECT_FALSE(result.message.isEmpty());
    expectOldConfigUntouched();
    EXPECT_EQ(readFile(home.filePath("config/logo_data.json")), "[]");
    EXPECT_FALSE(QFileInfo::exists(home.filePath("config/images/Studio_1.png")));
}

// Each case blocks the copy in its own way; afterwards the old files must be unchanged and nothing
// half-copied may stay in the data folder.
TEST_F(OldConfig, FailedMoveKeepsTheOldFilesAndLeavesNoHalfCopy) {
    struct Case {
        const char* name;
        std::function<void()> blockTarget;
        QStringList absentAfterwards; // in the data folder
    };
    const Case cases[] = {
        // Files where folders belong stop the copy also for root, whom
        // permissions would not stop.
        {"config is a file", [&] { writeFile(home.filePath("config"), "x"); }, {}},
        {"images is a file",
         [&] { writeFile(home.filePath("config/images"), "x"); },
         {"config/logo_data.json"}},
        {"a different image of that name",
         [&] {
             writeFile(home.filePath("config/images/Other_2.png"), "b");
             writeFile(work.filePath("config/images/Other_2.png"), "a");
             // Copied before the clash is met, then removed again.
             writeFile(work.filePath("config/images/A_0.png"), "first");
         },
         {"config/logo_data.json", "config/images/A_0.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Home is emptied for each case; because a failed move leaves work unchanged, every case
        // starts from the same old config.
        QDir(home.path()).removeRecursively();
        QDir().mkpath(home.path());
        c.blockTarget();
        const AppPaths::OldConfigMoveResult result = AppPaths::moveOldConfig(work.path());
        EXPECT_EQ(result.outcome, AppPaths::OldConfigMove::failed);
        EXPECT_TRUE(result.message.contains(work.path())) << result.message.toStdString();
        expectOldConfigUntouched();
        for (const QString& path : c.absentAfterwards)
            EXPECT_FALSE(QFileInfo::exists(home.filePath(path))) << path.toStdString();
    }
    // After the last case, the user's own Other_2.png in the data folder still holds its own
    // content.
    EXPECT_EQ(readFile(home.filePath("config/images/Other_2.png")), "b") << "the user's own file is kept";
}

TEST_F(OldConfig, NothingMovesWithoutALogoFileOrInsideTheDataFolder) {
    // Without a logo list nothing moves, and the old images stay where they are.
    QFile::remove(work.filePath("config/logo_data.json"));
    EXPECT_EQ(AppPaths::moveOldConfig(work.path()).outcome, AppPaths::OldConfigMove::nothingToMove);
    EXPECT_TRUE(QFileInfo::exists(work.filePath("config/images/Studio_1.png")));

    // Started in the data folder itself (as run.sh used to do).
    writeFile(work.filePath("config/logo_data.json"), kOldLogoFile);
    // The data folder is now the working folder itself, so source and target are the same and
    // nothing moves.
    env.set("QUORVEL_HOME", work.path());
    EXPECT_EQ(AppPaths::moveOldConfig(work.path()).outcome, AppPaths::OldConfigMove::nothingToMove);
    expectOldConfigUntouched();
}
