#include "batch/BatchRunner.h"

#include "service/PhotoService.h"
#include "support/TestPhotos.h"
#include "support/Wait.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    int status;
    QString out;
    QString err;
};

Outcome runBatch(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int status = BatchRunner::run(QStringList{"quorvel-batch"} + args, o, e);
    o.flush();
    e.flush();
    return {status, out, err};
}

} // namespace

TEST(BatchRunner, RefusesBadCommandLinesWithOneClearLine) {
    QTemporaryDir dir;
    const QString photo = testPhoto("Canon_40D.jpg");
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"--out", dir.path()}, "no photos"},
        {{"--template", "templateFancy", "--out", dir.path(), photo}, "unknown template"},
        {{"--naming", "random", "--out", dir.path(), photo}, "unknown naming rule"},
        {{"--bogus", photo}, "Unknown option"},
        {{"--out", dir.filePath("missing"), photo}, "does not exist"},
        {{photo}, "--out DIR is required"},
    };
    for (const auto& c : cases) {
        const Outcome o = runBatch(c.args);
        EXPECT_EQ(o.status, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(o.err.contains(c.says)) << o.err.toStdString();
        EXPECT_EQ(o.err.count('\n'), 1) << o.err.toStdString();
    }
}

TEST(BatchRunner, FilesOfOtherTypesAreNamedAndLeftOut) {
    QTemporaryDir dir;
    const QString notes = dir.filePath("notes.txt");
    QFile(notes).open(QIODevice::WriteOnly);
    Outcome o = runBatch({"--info", notes});
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.err.contains("skipping " + notes)) << o.err.toStdString();

    o = runBatch({"--info", notes, testPhoto("Canon_40D.jpg")});
    EXPECT_EQ(o.status, 1) << "not every file given was a photo";
    EXPECT_EQ(o.out.split('\n', Qt::SkipEmptyParts).size(), 1);
    EXPECT_TRUE(o.out.contains("Canon_40D.jpg"));
}

TEST(BatchRunner, InfoPrintsOneJsonObjectPerPhoto) {
    const QStringList photos{testPhoto("Canon_40D.jpg"), testPhoto("gps-DSCN0010.jpg")};
    const Outcome o = runBatch(QStringList{"--info"} + photos);
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    const QStringList lines = o.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    EXPECT_EQ(first["file"].toString(), photos[0]);
    QMap<QString, QString> rows;
    for (const auto& row : first["rows"].toArray()) {
        rows[row.toObject()["Label"].toString()] = row.toObject()["Value"].toString();
    }
    EXPECT_EQ(rows["fileName"], "Canon_40D.jpg");
    EXPECT_EQ(rows["cameraModel"], "Canon EOS 40D");
    EXPECT_EQ(rows["focalLength"], "135mm");
    EXPECT_FALSE(first.contains("place")); // no position
    const QJsonObject second = QJsonDocument::fromJson(lines[1].toUtf8()).object();
    EXPECT_EQ(second["place"].toString(), "Arezzo, Tuscany, Italy");
    bool hasGps = false;
    for (const auto& row : second["rows"].toArray()) {
        if (row.toObject()["Label"].toString() == "gpsInfo") {
            hasGps = true;
            EXPECT_EQ(row.toObject()["Value"].toString(), "11.885126667, 43.467448333");
        }
    }
    EXPECT_TRUE(hasGps);
}

TEST(BatchRunner, ExportsEveryPhotoAndExitsZero) {
    QTemporaryDir in, out;
    const QStringList photos{writeJpeg(in.path(), "a.jpg", 300, 200),
                             writeJpeg(in.path(), "b.jpg", 200, 300)};
    const Outcome o = runBatch(
        QStringList{"--template", "templateAroundBoder", "--naming", "filename_no", "--out", out.path()} +
        photos);
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains("Wrote 2 of 2 photos"));
    // Around template: a border of 2% of the width on the left, top and right.
    const QImage a(QDir(out.path()).filePath("a.jpg-1"));
    EXPECT_EQ(a.size(), QSize(300 + 2 * 6, 200 + 27 + 6));
    const QImage b(QDir(out.path()).filePath("b.jpg-2"));
    EXPECT_EQ(b.size(), QSize(200 + 2 * 4, 300 + 20 + 4));
}

TEST(BatchRunner, ABrokenPhotoMakesTheExitStatusNonZero) {
    QTemporaryDir in, out;
    QFile bad(QDir(in.path()).filePath("bad.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("garbage");
    bad.close();
    const Outcome o =
        runBatch({"--out", out.path(), writeJpeg(in.path(), "ok.jpg", 120, 80), bad.fileName()});
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(o.err.contains("bad.jpg"));
    EXPECT_TRUE(QFileInfo::exists(
        QDir(out.path()).filePath(QDate::currentDate().toString("yyyy-MM-dd") + "-ok.jpg")));
}
