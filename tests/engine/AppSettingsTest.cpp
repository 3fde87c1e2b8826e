// What the window remembers between runs: every value comes back, values
// that no longer apply read as defaults, and a file that cannot be parsed is
// set aside.
#include "core/settings/AppSettings.h"
#include "core/frame/FrameKeys.h"
#include "support/InTempWorkingDir.h"
#include "support/LayoutIds.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Each test reads and writes a settings file inside the temporary dir, as the first check shows.
class AppSettingsTest : public InTempWorkingDir {};

TEST_F(AppSettingsTest, EveryValueComesBackFromTheFile) {
    EXPECT_EQ(AppSettings::filePath(), dir.path() + "/quorvel.conf");
    // Defaults: no language, datetime naming, the frame shown, and the bottom layout with text and
    // logo and no options.
    EXPECT_EQ(AppSettings::language(), "");
    EXPECT_EQ(AppSettings::naming(), FrameKeys::namingDatetimeFilename);
    EXPECT_TRUE(AppSettings::showFrame());
    EXPECT_EQ(AppSettings::templateChoice(), (AppSettings::TemplateChoice{LayoutIds::bottom, true, {}}));

    // Both folders must exist, since a folder that is gone reads back as "".
    ASSERT_TRUE(QDir().mkpath("photos") && QDir().mkpath("out"));
    // The layouts' options by their ids, also those of other layouts.
    const AppSettings::TemplateChoice blur{LayoutIds::blur,
                                           false,
                                           {{QStringLiteral("gaussShootDateTime"), true},
                                            {QStringLiteral("gaussLensParameters"), false},
                                            {QStringLiteral("overlayShade"), false},
                                            {QStringLiteral("instantLogo"), true}}};
    AppSettings::setLanguage("zh-TW");
    AppSettings::setPhotoFolder(dir.path() + "/photos");
    AppSettings::setSaveFolder(dir.path() + "/out");
    AppSettings::setNaming(FrameKeys::namingFilenameNo);
    AppSettings::setShowFrame(false);
    AppSettings::setTemplateChoice(blur);
    AppSettings::setNewPhotoPreset("Street");
    ExportOptions export45;
    export45.quality = 80;
    export45.longEdge = 2048;
    export45.ratio = QSize(4, 5);
    export45.keepJpegData = false;
    export45.convertToSrgb = true;
    AppSettings::setExportOptions(export45);
    ExportOptions instagram;
    // Only the size is set; writing this later shows that a new value replaces every field, not
    // just the ones changed.
    instagram.size = QSize(1080, 1350);
    // A negative x and a named screen must come back unchanged.
    const AppSettings::WindowState window{"HDMI-1", QRect(-1200, 40, 1100, 700), true};
    AppSettings::setWindowState(window);

    EXPECT_EQ(AppSettings::language(), "zh-TW");
    EXPECT_EQ(AppSettings::photoFolder(), dir.path() + "/photos");
    EXPECT_EQ(AppSettings::saveFolder(), dir.path() + "/out");
    EXPECT_EQ(AppSettings::naming(), FrameKeys::namingFilenameNo);
    EXPECT_FALSE(AppSettings::showFrame());
    EXPECT_EQ(AppSettings::templateChoice(), blur);
    EXPECT_EQ(AppSettings::newPhotoPreset(), "Street");
    EXPECT_EQ(AppSettings::exportOptions(), export45);
    EXPECT_EQ(AppSettings::windowState(), window);
    AppSettings::setExportOptions(instagram);
    EXPECT_EQ(AppSettings::exportOptions(), instagram);
    AppSettings::setNaming(FrameKeys::namingShootdateFilename);
    EXPECT_EQ(AppSettings::naming(), FrameKeys::namingShootdateFilename);
    EXPECT_TRUE(QFileInfo::exists(AppSettings::filePath()));
    // "Same as the photo" is remembered too.
    ExportOptions same = export45;
    // The "same as the photo" quality marker survives the round trip like any other number.
    same.quality = ExportOptions::kSameAsPhoto;
    AppSettings::setExportOptions(same);
    EXPECT_EQ(AppSettings::exportOptions(), same);
}

TEST_F(AppSettingsTest, ValuesThatNoLongerApplyReadAsDefaults) {
    ASSERT_TRUE(QDir().mkpath("gone"));
    AppSettings::setSaveFolder(dir.path() + "/gone");
    AppSettings::setPhotoFolder(dir.path() + "/gone");
    // Once the folder is removed, both settings read as "".
    ASSERT_TRUE(QDir().rmdir("gone"));
    EXPECT_EQ(AppSettings::saveFolder(), "");
    EXPECT_EQ(AppSettings::photoFolder(), "");

    // Written by hand or by a later version.
    QFile file(AppSettings::filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Every value here is unknown or out of range except showTextAndLogo=false, which is kept
    // beside the default template.
    file.write("[interface]\nlanguage=fr\nshowFrame=maybe\n[export]\nnaming=by_moon\nquality=59\nlongEdge=-"
               "5\nratio=4x5\nkeepJpegData=perhaps\nconvertToSrgb=2\nsize=4:5\n"
               "[frame]\ntemplate=templateNope\nshowTextAndLogo=false\n"
               "[window]\nx=10\ny=20\nwidth=0\nheight=700\n");
    file.close();
    EXPECT_EQ(AppSettings::language(), "");
    EXPECT_TRUE(AppSettings::showFrame());
    EXPECT_EQ(AppSettings::naming(), FrameKeys::namingDatetimeFilename);
    const AppSettings::TemplateChoice choice = AppSettings::templateChoice();
    EXPECT_EQ(choice.templateKey, LayoutIds::bottom);
    EXPECT_FALSE(choice.showTextAndLogo) << "the values that still apply are kept";
    // Every export key in the file is invalid, so all export fields read as defaults.
    EXPECT_EQ(AppSettings::exportOptions(), ExportOptions{});
    // width=0 makes the whole window state absent, not a zero-width window.
    EXPECT_EQ(AppSettings::windowState(), std::nullopt) << "a window without a width is no window";
}

TEST_F(AppSettingsTest, AnUnparsableFileIsSetAsideAndDefaultsAreUsed) {
    // The unclosed section header makes the file unparsable.
    const QByteArray broken("[export\nnaming=filename_no\n\xff\xfe");
    QFile file(AppSettings::filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(broken);
    file.close();

    // true means the file was moved: the .bak holds the exact bytes, the settings file is gone,
    // and the values read as defaults.
    EXPECT_TRUE(AppSettings::setAsideUnreadable());
    EXPECT_EQ(readFile(AppSettings::filePath() + ".bak"), broken);
    EXPECT_FALSE(QFileInfo::exists(AppSettings::filePath()));
    EXPECT_EQ(AppSettings::naming(), FrameKeys::namingDatetimeFilename);

    AppSettings::setNaming(FrameKeys::namingFilenameNo);
    // A readable file stays where it is, and the earlier .bak is left untouched.
    EXPECT_FALSE(AppSettings::setAsideUnreadable()) << "the fresh file is readable";
    EXPECT_EQ(AppSettings::naming(), FrameKeys::namingFilenameNo);
    EXPECT_EQ(readFile(AppSettings::filePath() + ".bak"), broken);
}

// A pipe, a device or a folder where the settings file belongs is never
// opened (a pipe would block the window from ever appearing): the program
// starts with its defaults, says so, writes nothing and leaves it as it is.
TEST_F(AppSettingsTest, SettingsThatAreNoRegularFileAreNeitherReadNorWritten) {
    const QString path = AppSettings::filePath();
    const struct {
        const char* name;
        std::function<bool()> make;
    } cases[] = {
        {"pipe", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"device", [&] { return QFile::link("/dev/null", path); }},
        {"folder", [&] { return QDir().mkpath(path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make());
        // The reader runs on its own thread, because opening a fifo for reading blocks until a
        // writer opens it.
        std::atomic<bool> done{false};
        AppSettings::StartCheck check = AppSettings::StartCheck::fine;
        QString naming;
        AppSettings::TemplateChoice choice;
        std::thread reader([&] {
            check = AppSettings::checkAtStart();
            naming = AppSettings::naming();
            choice = AppSettings::templateChoice();
            AppSettings::setNaming(FrameKeys::namingFilenameNo);
            AppSettings::setExportOptions(ExportOptions{});
            done = true;
        });
        // A reader blocked on the pipe is let go by a writer that closes at
        // once (the test then fails instead of hanging).
        for (int i = 0; i < 100 && !done; ++i)
            QThread::msleep(50);
        const bool blocked = !done;
        // Then for up to about 20 s, opening and closing the path read-write and non-blocking acts
        // as a writer that releases a reader stuck on the fifo.
        for (int i = 0; i < 400 && !done; ++i) {
            ::close(::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK));
            QThread::msleep(50);
        }
        reader.join();
        EXPECT_FALSE(blocked) << "the settings were read from a pipe";
        ASSERT_TRUE(done);
        EXPECT_EQ(check, AppSettings::StartCheck::notAFile);
        EXPECT_EQ(naming, FrameKeys::namingDatetimeFilename);
        EXPECT_EQ(choice, (AppSettings::TemplateChoice{LayoutIds::bottom, true, {}}));
        const QFileInfo left(path);
        // The path must not have become a plain regular file; a symlink to /dev/null also passes
        // this.
        EXPECT_FALSE(left.isFile() && !left.isSymLink()) << "replaced by a settings file";
        EXPECT_FALSE(QFileInfo::exists(path + ".bak"));
        // remove() handles the fifo and the symlink, and rmdir() the folder; each case leaves the
        // path empty for the next one.
        ASSERT_TRUE(QFile::remove(path) || QDir().rmdir(path));
    }
    // With the path empty again, the start check reports fine.
    EXPECT_EQ(AppSettings::checkAtStart(), AppSettings::StartCheck::fine);
}

TEST(AppSettingsPath, FollowsTheXdgConfigLocation) {
    // Both variables are saved and restored at the end, since this test changes the process
    // environment.
    const QByteArray home = qgetenv("QUORVEL_HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    // Unset so the path follows XDG_CONFIG_HOME alone.
    qunsetenv("QUORVEL_HOME");
    qputenv("XDG_CONFIG_HOME", "/srv/conf");
    EXPECT_EQ(AppSettings::filePath(), "/srv/conf/quorvel/quorvel.conf");
    // A relative XDG_CONFIG_HOME is ignored, and the path falls back to ~/.config, the same as
    // when it is unset.
    qputenv("XDG_CONFIG_HOME", "relative/conf");
    EXPECT_EQ(AppSettings::filePath(), QDir::homePath() + "/.config/quorvel/quorvel.conf");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(AppSettings::filePath(), QDir::homePath() + "/.config/quorvel/quorvel.conf");
    qputenv("QUORVEL_HOME", home);
    qputenv("XDG_CONFIG_HOME", config);
}

} // namespace
