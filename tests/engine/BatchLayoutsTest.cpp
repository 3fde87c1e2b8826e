// The batch program's layouts: --list-layouts lists the built-in ones and
// the user's own, --layout frames with one by name or file, --frame-color
// paints the frame, and a broken layout file is skipped, never fatal.
#include "batch/BatchRunner.h"
#include "core/layouts/LayoutLibrary.h"
#include "support/BatchRun.h"
#include "support/InTempWorkingDir.h"
#include "support/LayoutIds.h"
#include "support/TestPhotos.h"

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

class BatchLayouts : public InTempWorkingDir {
protected:
    void SetUp() override {
        InTempWorkingDir::SetUp();
        LayoutLibrary::reload();
    }
    void TearDown() override {
        InTempWorkingDir::TearDown();
        LayoutLibrary::reload();
    }
    // A copy of a built-in layout under another name, as a user makes one.
    static void copyBuiltIn(const QString& id, const QString& file, const QString& name) {
        QFile builtIn(QStringLiteral(":/assets/layouts/%1.json").arg(id));
        ASSERT_TRUE(builtIn.open(QIODevice::ReadOnly));
        QJsonObject copy = QJsonDocument::fromJson(builtIn.readAll()).object();
        copy.insert(QStringLiteral("name"), name);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QJsonDocument(copy).toJson());
    }
    static QImage only(const QString& folder) {
        const QStringList files = QDir(folder).entryList(QDir::Files);
        EXPECT_EQ(files.size(), 1) << files.join(' ').toStdString();
        return files.isEmpty() ? QImage() : QImage(QDir(folder).filePath(files.first()));
    }
};

TEST_F(BatchLayouts, ACopyOfABuiltInLayoutIsListedAndFramesUnderItsOwnName) {
    copyBuiltIn(LayoutIds::instant, LayoutLibrary::userFolder() + "/my-instant.json", "My instant");
    QFile broken(LayoutLibrary::userFolder() + "/broken.json");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{\"version\": 1, \"name\": \"Half");
    broken.close();
    LayoutLibrary::reload();

    BatchOutcome listed = runBatch({"--list-layouts"});
    ASSERT_EQ(listed.status, 0) << listed.err.toStdString();
    const QStringList lines = listed.out.split('\n', Qt::SkipEmptyParts);
    EXPECT_GE(lines.size(), 9);
    EXPECT_TRUE(lines.contains("templateInstant\tInstant film template"));
    EXPECT_TRUE(lines.contains("user:my-instant\tMy instant"));
    EXPECT_FALSE(listed.out.contains("broken"));

    // Framed with it by name: the instant film frame (a wide bottom border).
    QTemporaryDir byName;
    BatchOutcome framed =
        runBatch({"--layout", "My instant", "--out", byName.path(), testPhoto("Canon_40D.jpg")});
    ASSERT_EQ(framed.status, 0) << framed.err.toStdString();
    const QImage mine = only(byName.path());
    QTemporaryDir builtIn;
    framed =
        runBatch({"--template", LayoutIds::instant, "--out", builtIn.path(), testPhoto("Canon_40D.jpg")});
    ASSERT_EQ(framed.status, 0) << framed.err.toStdString();
    const QImage theirs = only(builtIn.path());
    ASSERT_FALSE(mine.isNull());
    EXPECT_EQ(mine.size(), theirs.size());
    // The 100 x 68 photo in side borders over a band of a fifth of its width.
    EXPECT_GT(mine.width(), 100);
    EXPECT_GT(mine.height(), 68 + 100 / 5);

    // And as a file from anywhere.
    copyBuiltIn(LayoutIds::center, dir.path() + "/shared/centred-copy.json", "Shared centred");
    QTemporaryDir byFile;
    framed = runBatch({"--layout", dir.path() + "/shared/centred-copy.json", "--out", byFile.path(),
                       testPhoto("Canon_40D.jpg")});
    ASSERT_EQ(framed.status, 0) << framed.err.toStdString();
    EXPECT_FALSE(only(byFile.path()).isNull());
}

TEST_F(BatchLayouts, FrameColourPaintsTheBarAndTurnsItsTextsLight) {
    QTemporaryDir out;
    // A 640 x 480 photo with its camera's facts: a bar of 57 rows under it.
    const BatchOutcome framed =
        runBatch({"--frame-color", "202020", "--out", out.path(), testPhoto("gps-DSCN0010.jpg")});
    ASSERT_EQ(framed.status, 0) << framed.err.toStdString();
    const QImage image = only(out.path()).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(640, 537));
    // The bar's corners and middle, away from texts and logo: the colour.
    for (const QPoint& at : {QPoint(2, 482), QPoint(637, 535), QPoint(320, 536)}) {
        const QColor pixel = image.pixelColor(at);
        EXPECT_NEAR(pixel.red(), 0x20, 6) << at.x() << "," << at.y();
        EXPECT_NEAR(pixel.green(), 0x20, 6);
        EXPECT_NEAR(pixel.blue(), 0x20, 6);
    }
    // Its texts are light: the brightest pixel of the bar is near white.
    int brightest = 0;
    for (int y = 481; y < 537; ++y) {
        for (int x = 0; x < 640; ++x)
            brightest = std::max(brightest, qGray(image.pixel(x, y)));
    }
    EXPECT_GT(brightest, 200);
}

TEST_F(BatchLayouts, BadLayoutsAndColoursAreRefusedWithTheReason) {
    const QString photo = testPhoto("Canon_40D.jpg");
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"--layout", "No such layout", "--out", dir.path(), photo}, "No such layout"},
        {{"--layout", dir.path() + "/missing.json", "--out", dir.path(), photo}, "missing.json"},
        {{"--layout", "Film strip", "--template", LayoutIds::bottom, "--out", dir.path(), photo}, "one of"},
        {{"--frame-color", "dark", "--out", dir.path(), photo}, "six hex digits"},
        {{"--frame-color", "12345", "--out", dir.path(), photo}, "six hex digits"},
    };
    for (const auto& c : cases) {
        const BatchOutcome o = runBatch(c.args);
        EXPECT_EQ(o.status, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(o.err.contains(c.says)) << o.err.toStdString();
        EXPECT_EQ(o.err.count('\n'), 1) << o.err.toStdString();
    }
}

} // namespace
