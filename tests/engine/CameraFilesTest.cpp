// What the batch program and the import make of camera files: facts kept in
// maker notes, RAW files, and photos that are damaged, too narrow or declare
// more than they may.
#include "batch/BatchRunner.h"
#include "core/export/ExportRun.h"
#include "core/files/FilePath.h"
#include "core/imagebridge/ImageLimits.h"
#include "core/photos/ImportRun.h"
#include "core/util/MemoryBudget.h"
#include "support/BatchRun.h"
#include "support/RawPhotos.h"
#include "support/TestPhotos.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

// The rows of one --info line, by label.
QMap<QString, QString> rowsOf(const QJsonObject& line) {
    QMap<QString, QString> rows;
    for (const auto& row : line["rows"].toArray())
        rows[row.toObject()["Label"].toString()] = row.toObject()["Value"].toString();
    return rows;
}

QString writeBytes(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

QByteArray jpegOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

QImage scene(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(70, 120, 170));
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, QColor(200, 60, 40));
    return image;
}

QString hostileFile(const char* name) {
    return QDir(QStringLiteral(QUORVEL_TEST_DATA)).filePath(QStringLiteral("hostile/") + QLatin1String(name));
}

} // namespace

// The fixture of the fault: a Nikon D70 photo whose only ISO is in its maker
// notes framed a bare "ISO"; exiftool reads 400.
TEST(CameraFiles, InfoPrintsTheFactsTheMakerNotesHold) {
    const BatchOutcome o = runBatch({"--info", testPhoto("Nikon_D70-iso-in-maker-notes.jpg"),
                                     testPhoto("Fujifilm_FinePix_E500-classic-chrome.jpg")});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    const QStringList lines = o.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QMap<QString, QString> nikon = rowsOf(QJsonDocument::fromJson(lines[0].toUtf8()).object());
    EXPECT_EQ(nikon["isoSpeed"], "ISO 400");
    EXPECT_EQ(nikon["exposureBias"], "-1 EV");
    EXPECT_EQ(nikon["focalLength35"], "150mm");
    const QMap<QString, QString> fuji = rowsOf(QJsonDocument::fromJson(lines[1].toUtf8()).object());
    EXPECT_EQ(fuji["filmSimulation"], "Classic Chrome");
}

// A DNG with a full-size preview is framed from it, named after the RAW file
// with ".jpg"; one whose preview is small and whose raw data nobody decodes
// fails with the reason.
TEST(CameraFiles, RawFilesAreFramedFromTheirPreviewAndWrittenAsJpeg) {
    QTemporaryDir in, out;
    quorvel::test::DngSpec full;
    full.scene = scene(1800, 1200);
    full.previewLongEdge = 1800;
    quorvel::test::DngSpec undecodable = full;
    undecodable.previewLongEdge = 400;
    undecodable.rawDecodable = false;
    const QString good = writeBytes(in.path(), "IMG_0001.DNG", quorvel::test::makeDng(full));
    const QString bad = writeBytes(in.path(), "IMG_0002.DNG", quorvel::test::makeDng(undecodable));

    const BatchOutcome info = runBatch({"--info", good, bad});
    EXPECT_EQ(info.status, 1) << "one of them cannot be framed";
    const QStringList lines = info.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    EXPECT_FALSE(first.contains("error"));
    EXPECT_EQ(rowsOf(first)["imageSize"], "1800x1200");
    EXPECT_EQ(rowsOf(first)["isoSpeed"], "ISO 400");
    EXPECT_EQ(rowsOf(first)["cameraModel"], "Test DNG");
    const QJsonObject second = QJsonDocument::fromJson(lines[1].toUtf8()).object();
    EXPECT_EQ(second["error"].toString(), "This RAW file holds no large preview");
    EXPECT_EQ(rowsOf(second)["isoSpeed"], "ISO 400") << "its facts are still read";

    const BatchOutcome exported = runBatch({"--naming", "filename_no", "--out", out.path(), good, bad});
    EXPECT_EQ(exported.status, 1);
    const QImage framed(QDir(out.path()).filePath("IMG_0001-1.jpg"));
    ASSERT_FALSE(framed.isNull()) << exported.out.toStdString() << exported.err.toStdString();
    EXPECT_EQ(framed.width(), 1800);
    EXPECT_GT(framed.height(), 1200) << "the bar under the photo";
    // The preview's picture over the whole photo area: its red quarter and
    // its blue rest (not the small thumbnail in a corner on white).
    const QRgb redQuarter = framed.pixel(300, 300);
    EXPECT_GT(qRed(redQuarter), 150) << "the preview's picture";
    EXPECT_LT(qGreen(redQuarter), 110) << "the preview's picture";
    const QRgb blueRest = framed.pixel(1500, 1000);
    EXPECT_GT(qBlue(blueRest), 140) << "the preview's picture";
    EXPECT_LT(qRed(blueRest), 110) << "the preview's picture";
    EXPECT_TRUE(
        exported.err.contains("IMG_0002.DNG, which could not be read: This RAW file holds no large preview"))
        << exported.err.toStdString();
}

// A name whose bytes are not UTF-8 is kept as lone surrogates inside the
// program; printed into JSON they made lines strict readers refuse.
TEST(CameraFiles, InfoOfANameThatIsNotUtf8IsStrictJson) {
    QTemporaryDir in;
    const QByteArray name = QFile::encodeName(in.path()) + "/bad\xff\xfe.jpg";
    const QByteArray bytes = jpegOf(scene(120, 80));
    const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), bytes.size()), bytes.size());
    ::close(fd);
    const char* argv[] = {"quorvel-batch", "--info", name.constData()};
    QString out, err;
    QTextStream o(&out), e(&err);
    ASSERT_EQ(BatchRunner::run(FilePath::fromArguments(3, argv), o, e), 0);
    o.flush();
    const QByteArray line = out.toUtf8();
    EXPECT_FALSE(line.contains("\\udc")) << line.toStdString();
    EXPECT_TRUE(QString::fromUtf8(line).toUtf8() == line) << "valid UTF-8 throughout";
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    EXPECT_EQ(rowsOf(object)["fileName"], "bad\\xff\\xfe.jpg");
    EXPECT_TRUE(object["file"].toString().endsWith("bad\\xff\\xfe.jpg"));
}

TEST(CameraFiles, ImportSaysWhyAPhotoCannotBeFramed) {
    QTemporaryDir in;
    const QByteArray whole = jpegOf(scene(800, 600));
    const struct {
        const char* name;
        QString path;
        const char* error; // empty: imported
    } cases[] = {
        {"Truncated", writeBytes(in.path(), "cut.jpg", whole.left(whole.size() / 2)),
         "The photo is damaged (it ends early)"},
        {"HeifGridBomb", hostileFile("grid-13000x13000.heic"), "The photo is too large (13000 x 13000)"},
        {"HeifGrid", hostileFile("grid-1000x1000.heic"), ""},
        {"NotAPhoto", writeBytes(in.path(), "notes.jpg", "just words"), "The photo could not be decoded"},
    };
    MemoryBudget budget(MemoryBudget::kPhotoWork);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ThumbnailResult result = ImportRun::processImageThumbnailBytes(c.path, &budget);
        EXPECT_EQ(result.thumbnail.error.text(), QString::fromLatin1(c.error));
        EXPECT_EQ(result.ok, QString::fromLatin1(c.error).isEmpty());
    }
    // The grid that decodes was counted at its full decode.
    EXPECT_GE(budget.peak(), 1000LL * 1000 * ImageLimits::kHeifBytesPerPixel);
}

// 10 x 3000: a thumbnail 300 wide would be 90000 tall, more than a JPEG
// holds; the photo decodes, so it gets one of the usual height.
TEST(CameraFiles, VeryNarrowPhotoGetsAThumbnailOfTheUsualHeight) {
    QTemporaryDir in;
    const QString path = writeBytes(in.path(), "narrow.jpg", jpegOf(scene(10, 3000)));
    const ThumbnailResult result = ImportRun::processImageThumbnailBytes(path);
    ASSERT_TRUE(result.ok) << result.error.text().toStdString();
    const QImage thumbnail = QImage::fromData(result.thumbnail.bytes);
    EXPECT_EQ(thumbnail.height(), ImportRun::kThumbnailMaxHeight);
    EXPECT_EQ(thumbnail.width(), 4);
    EXPECT_EQ(result.basicEntity.width.value_or(0), 10);
    EXPECT_EQ(result.basicEntity.height.value_or(0), 3000);
}

TEST(CameraFiles, ProblemCodesReadAsReasons) {
    const struct {
        QVariantMap info;
        const char* reason;
    } cases[] = {
        {{{"problem", "truncated"}}, "The photo is damaged (it ends early)"},
        {{{"problem", "damaged"}}, "The photo is damaged"},
        {{{"problem", "noLargePreview"}}, "This RAW file holds no large preview"},
        {{{"problem", "tooLarge"}, {"width", 13000}, {"height", 14000}},
         "The photo is too large (13000 x 14000)"},
        {{{"problem", "tooLarge"}}, "The photo is too large"},
        {{{"problem", "somethingNew"}}, ""},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImportRun::problemReason(c.info).text(), QString::fromLatin1(c.reason)) << c.reason;
}

// Workers share the budget: one waits while the other holds too much, and a
// request larger than the whole budget still proceeds alone.
TEST(CameraFiles, MemoryBudgetLetsOneHolderThroughAndMakesOthersWait) {
    MemoryBudget budget(1000);
    budget.acquire(800);
    std::atomic<bool> second{false};
    std::thread waiter([&] {
        budget.acquire(300);
        second = true;
        budget.release(300);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(second) << "800 + 300 does not fit into 1000";
    budget.release(800);
    waiter.join();
    EXPECT_TRUE(second);
    EXPECT_EQ(budget.peak(), 800);
    budget.acquire(5000);
    budget.release(5000);
    EXPECT_EQ(budget.peak(), 5000);
}

// The export's memory estimate counts a HEIF photo's whole decode.
TEST(CameraFiles, ExportEstimateCountsTheHeifDecode) {
    const ImageDetailInfoPtr jpeg = quorvel::test::makePhoto("/nowhere/a.jpg", 4000, 3000);
    const ImageDetailInfoPtr heif = quorvel::test::makePhoto("/nowhere/a.heic", 4000, 3000);
    jpeg->basicEntity.format = QStringLiteral("jpeg");
    heif->basicEntity.format = QStringLiteral("heif");
    EXPECT_EQ(ExportRun::estimatedBytes(*heif, {}) - ExportRun::estimatedBytes(*jpeg, {}),
              4000LL * 3000 * ImageLimits::kHeifBytesPerPixel);
}
