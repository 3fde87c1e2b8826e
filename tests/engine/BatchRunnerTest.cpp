/*
 * Drives the batch program end to end through runBatch, which returns an exit status and the text
 * written to standard output and error, and then checks the files it wrote. Status 2 marks a
 * refused command line or a run with no photo at all, 1 a run in which some file failed, and 0
 * full success. Further cases cover name clashes, repeated paths, names that are not UTF-8, photos
 * too small to frame and logos that cannot be drawn. The signal case starts the program as a
 * separate process so it can be terminated mid-run.
 */
#include "batch/BatchRunner.h"

#include "core/files/AtomicFile.h"
#include "core/files/FilePath.h"
#include "core/photos/PhotoService.h"
#include "support/BatchRun.h"
#include "support/InTempWorkingDir.h"
#include "support/TestPhotos.h"
#include "support/Wait.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Each refusal must exit with 2 and name its problem on stderr. An --out folder that does not
// exist is refused in the same way as a bad option.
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
        const BatchOutcome o = runBatch(c.args);
        EXPECT_EQ(o.status, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(o.err.contains(c.says)) << o.err.toStdString();
        // Counting newlines shows the message is a single line.
        EXPECT_EQ(o.err.count('\n'), 1) << o.err.toStdString();
    }
}

TEST(BatchRunner, FilesOfOtherTypesAreNamedAndLeftOut) {
    QTemporaryDir dir;
    const QString notes = dir.filePath("notes.txt");
    // Opening for writing creates an empty file under a name that is not a photo's; its contents
    // do not matter.
    QFile(notes).open(QIODevice::WriteOnly);
    BatchOutcome o = runBatch({"--info", notes});
    // With no photo among the files, the run is refused with 2, and the skipped file is named by
    // its full path.
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.err.contains("skipping " + notes)) << o.err.toStdString();

    o = runBatch({"--info", notes, testPhoto("Canon_40D.jpg")});
    // A photo beside it is still read and printed, but the run reports 1 for the file it left out.
    EXPECT_EQ(o.status, 1) << "not every file given was a photo";
    EXPECT_EQ(o.out.split('\n', Qt::SkipEmptyParts).size(), 1);
    EXPECT_TRUE(o.out.contains("Canon_40D.jpg"));
}

TEST(BatchRunner, InfoPrintsOneJsonObjectPerPhoto) {
    const QStringList photos{testPhoto("Canon_40D.jpg"), testPhoto("gps-DSCN0010.jpg")};
    // Each photo yields one JSON line, with its path under file and its rows as Label and Value
    // pairs.
    const BatchOutcome o = runBatch(QStringList{"--info"} + photos);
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
    // The second photo carries a GPS position, so its line gains a place field; the gpsInfo row
    // gives longitude first, then latitude.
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
    const BatchOutcome o = runBatch(
        QStringList{"--template", "templateAroundBoder", "--naming", "filename_no", "--out", out.path()} +
        photos);
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains("Wrote 2 of 2 photos"));
    // Around template: a border of 2% of the width on the left, top and right.
    const QImage a(QDir(out.path()).filePath("a-1.jpg"));
    // 2% of the 300-pixel width is 6, so a.jpg grows to 312 wide and to 200 + 27 for the bar + 6
    // at the top = 233 tall. b.jpg's 200-pixel width gives a 4-pixel border and a 20-pixel bar.
    // With filename_no, the number in each name follows the photo's place in the run.
    EXPECT_EQ(a.size(), QSize(300 + 2 * 6, 200 + 27 + 6));
    const QImage b(QDir(out.path()).filePath("b-2.jpg"));
    EXPECT_EQ(b.size(), QSize(200 + 2 * 4, 300 + 20 + 4));
}

TEST(BatchRunner, SummarySaysHowManyWereWrittenLosslessly) {
    QTemporaryDir in;
    // On its 16-pixel block grid (Qt writes 4:2:0), and off it.
    const QStringList photos{writeJpeg(in.path(), "a.jpg", 320, 240),
                             writeJpeg(in.path(), "b.jpg", 300, 200)};
    // 320x240 splits into whole 16-pixel blocks (20 by 15) and 300x200 does not (300/16 = 18.75).
    // So only a.jpg can be written losslessly, and only under auto; with off, the summary must not
    // mention lossless writing.
    for (const QString lossless : {"auto", "off"}) {
        SCOPED_TRACE(lossless.toStdString());
        QTemporaryDir out;
        const BatchOutcome o = runBatch(QStringList{"--lossless", lossless, "--out", out.path()} + photos);
        ASSERT_EQ(o.status, 0) << o.err.toStdString();
        EXPECT_TRUE(o.out.contains("Wrote 2 of 2 photos to "));
        EXPECT_EQ(o.out.contains("(1 written losslessly)"), lossless == "auto") << o.out.toStdString();
    }
}

TEST(BatchRunner, ABrokenPhotoMakesTheExitStatusNonZero) {
    QTemporaryDir in, out;
    // Seven bytes of text under a .jpg name make a photo that cannot be decoded.
    QFile bad(QDir(in.path()).filePath("bad.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("garbage");
    bad.close();
    const BatchOutcome o =
        runBatch({"--out", out.path(), writeJpeg(in.path(), "ok.jpg", 120, 80), bad.fileName()});
    // One good photo and one broken one give 1, not 2.
    EXPECT_EQ(o.status, 1);
    // The progress line marks it (photos finish in any order) as skipped: the
    // import could not read it, so the export does not try again. The end
    // names it with the reason.
    EXPECT_TRUE(o.out.contains(QRegularExpression("^[12]/2 bad.jpg skipped: The photo could not be decoded$",
                                                  QRegularExpression::MultilineOption)))
        << o.out.toStdString();
    EXPECT_TRUE(o.out.contains(QRegularExpression("^[12]/2 ok.jpg$", QRegularExpression::MultilineOption)))
        << o.out.toStdString();
    // Stderr holds exactly this one skip line, so no second failure is reported for the same photo
    // by the export.
    EXPECT_EQ(o.err,
              "quorvel-batch: skipped bad.jpg, which could not be read: The photo could not be decoded\n");
    // The default naming puts today's date first, so the good photo is found as yyyy-MM-dd-ok.jpg.
    EXPECT_TRUE(QFileInfo::exists(
        QDir(out.path()).filePath(QDate::currentDate().toString("yyyy-MM-dd") + "-ok.jpg")));
}

// A pipe named like a photo used to hold the run for ever, the photo beside
// it never written.
TEST(BatchRunner, PipeNamedLikeAPhotoFailsAndTheOthersAreWritten) {
    QTemporaryDir in, out;
    const QString pipe = QDir(in.path()).filePath("pipe.jpg");
    // Makes a FIFO with mode 0600 under a photo's name; it is not a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const BatchOutcome o = runBatch(
        {"--naming", "filename_no", "--out", out.path(), pipe, writeJpeg(in.path(), "ok.jpg", 120, 80)});
    EXPECT_EQ(o.status, 1);
    // The import could not read it: skipped, not opened again.
    EXPECT_EQ(o.err, "quorvel-batch: skipped pipe.jpg, which could not be read: It is not a regular file\n");
    // ok.jpg is the second path, so filename_no names it ok-2.jpg even though the first path
    // failed.
    EXPECT_TRUE(QFileInfo::exists(QDir(out.path()).filePath("ok-2.jpg")));
}

TEST(BatchRunner, InfoSaysWhichFilesCouldNotBeReadAndFails) {
    QTemporaryDir in;
    const QStringList photos{QDir(in.path()).filePath("missing.jpg"),
                             writeJpeg(in.path(), "ok.jpg", 120, 80)};
    // A missing file still gets its own JSON line, with an error field, and it makes the status 1.
    const BatchOutcome o = runBatch(QStringList{"--info"} + photos);
    EXPECT_EQ(o.status, 1);
    const QStringList lines = o.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject missing = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    EXPECT_EQ(missing["file"].toString(), photos[0]);
    EXPECT_EQ(missing["error"].toString(), "The file does not exist");
    const QJsonObject ok = QJsonDocument::fromJson(lines[1].toUtf8()).object();
    EXPECT_FALSE(ok.contains("error"));
    EXPECT_FALSE(ok["rows"].toArray().isEmpty());
}

// Names as bytes: a photo whose name is not UTF-8 is read and written, and
// every message shows the name escaped; a name taken twice in the run is
// numbered and said so.
TEST(BatchRunner, NamesThatAreNotUtf8AndNamesTakenTwice) {
    QTemporaryDir in, out;
    QDir(in.path()).mkpath("100CANON");
    QDir(in.path()).mkpath("101CANON");
    // The path is kept as bytes and written through POSIX open, so the invalid bytes reach the
    // file system unchanged.
    const QByteArray badName = QFile::encodeName(in.path()) + "/100CANON/bad\xff\xfe.jpg";
    {
        QFile photo(writeJpeg(QDir(in.path()).filePath("100CANON"), "x.jpg", 120, 80));
        ASSERT_TRUE(photo.open(QIODevice::ReadOnly));
        const QByteArray bytes = photo.readAll();
        const int fd = ::open(badName.constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.constData(), bytes.size()), bytes.size());
        ::close(fd);
    }
    // The null slots are filled below once the byte arrays they point into exist; those arrays
    // must live until run returns.
    const char* argv[] = {"quorvel-batch", "--out", nullptr, badName.constData(), nullptr, nullptr};
    const QByteArray outFolder = QFile::encodeName(out.path());
    const QByteArray first = QFile::encodeName(in.path()) + "/100CANON/x.jpg";
    const QByteArray second =
        QFile::encodeName(writeJpeg(QDir(in.path()).filePath("101CANON"), "x.jpg", 80, 120));
    argv[2] = outFolder.constData();
    argv[4] = first.constData();
    argv[5] = second.constData();
    QString outText, errText;
    QTextStream o(&outText), e(&errText);
    // Runs in-process with raw argv bytes, so the test controls each name's exact bytes instead of
    // passing a QStringList to runBatch.
    const int status = BatchRunner::run(FilePath::fromArguments(6, argv), o, e);
    o.flush();
    e.flush();
    EXPECT_EQ(status, 0) << errText.toStdString();
    // The file with the bad name is the first of three, so its progress line begins 1/3.
    EXPECT_TRUE(outText.contains("1/3 bad\\xff\\xfe.jpg\n")) << outText.toStdString();
    const QString date = QDate::currentDate().toString("yyyy-MM-dd");
    // Both x.jpg files map to the same dated name, so the one written second gets ' (2)' and the
    // run says so.
    EXPECT_TRUE(outText.contains("x.jpg was written as " + date + "-x (2).jpg")) << outText.toStdString();
    struct stat written {};
    // stat on the byte name checks that the written file keeps the original bytes, not their
    // escaped text.
    EXPECT_EQ(::stat((outFolder + "/" + date.toLatin1() + "-bad\xff\xfe.jpg").constData(), &written), 0);
    EXPECT_TRUE(QFileInfo::exists(QDir(out.path()).filePath(date + "-x (2).jpg")));
}

// The user's own DSC_0042-1.JPG beside DSC_0042.JPG: an export into that
// folder never replaces it; the framed photo is written as
// "DSC_0042-1 (2).JPG", and a second run replaces that one, its own.
TEST(BatchRunner, ExportIntoThePhotosFolderKeepsTheUsersOwnFiles) {
    QTemporaryDir folder;
    const QString photo = writeJpeg(folder.path(), "DSC_0042.JPG", 300, 200);
    const QString own = writeJpeg(folder.path(), "DSC_0042-1.JPG", 200, 300);
    QFile ownFile(own);
    ASSERT_TRUE(ownFile.open(QIODevice::ReadOnly));
    const QByteArray ownBytes = ownFile.readAll();
    // The second run must replace the framed file from the first instead of numbering a new one,
    // and the user's file must stay unchanged both times.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const BatchOutcome o = runBatch({"--naming", "filename_no", "--out", folder.path(), photo});
        ASSERT_EQ(o.status, 0) << o.err.toStdString();
        EXPECT_TRUE(o.out.contains("DSC_0042.JPG was written as DSC_0042-1 (2).JPG: a file of that name that "
                                   "Quorvel did not export is never replaced"))
            << o.out.toStdString();
        QFile after(own);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), ownBytes);
        EXPECT_EQ(QImage(QDir(folder.path()).filePath("DSC_0042-1 (2).JPG")).width(), 300);
        // Three files: the source, the user's own file and the single framed one.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3);
    }
}

// The same photo named three times (and once more through a link) is framed
// and written once, and the run says so.
TEST(BatchRunner, APhotoGivenSeveralTimesIsWrittenOnce) {
    QTemporaryDir in, out;
    const QString photo = writeJpeg(in.path(), "a.jpg", 300, 200);
    const QString link = QDir(in.path()).filePath("link.jpg");
    ASSERT_TRUE(QFile::link(photo, link));
    // A path that reaches the same file through its parent folder, spelled differently.
    const QString roundabout = in.path() + "/../" + QFileInfo(in.path()).fileName() + "/a.jpg";
    const BatchOutcome o =
        runBatch({"--naming", "filename_no", "--out", out.path(), photo, roundabout, photo, link});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    // Four paths to one file yield one output, named a-1.jpg.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{"a-1.jpg"});
    EXPECT_TRUE(o.out.contains("Wrote 1 of 1 photos")) << o.out.toStdString();
    // Three of the four paths repeat a photo already given.
    EXPECT_TRUE(o.err.contains("3 photos were given more than once")) << o.err.toStdString();
}

// Photos too small to carry a frame fail with the reason instead of being
// written as they are or with a one-pixel bar.
TEST(BatchRunner, PhotosTooSmallToFrameFail) {
    QTemporaryDir in, out;
    const struct {
        int width;
        int height;
        bool framed;
    } cases[] = {{1, 1, false}, {16, 16, false}, {63, 400, false}, {400, 63, false}, {64, 64, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.width).arg(c.height).toStdString());
        const QString name = QStringLiteral("p%1x%2.jpg").arg(c.width).arg(c.height);
        const BatchOutcome o = runBatch(
            {"--naming", "filename_no", "--out", out.path(), writeJpeg(in.path(), name, c.width, c.height)});
        EXPECT_EQ(o.status, c.framed ? 0 : 1);
        if (c.framed) {
            const QImage framed(QDir(out.path()).filePath(QFileInfo(name).completeBaseName() + "-1.jpg"));
            // A framed photo keeps its width and gains height from the bar below it.
            EXPECT_EQ(framed.width(), c.width);
            EXPECT_GT(framed.height(), c.height);
        } else {
            EXPECT_EQ(o.err,
                      "quorvel-batch: could not export " + name + ": The photo is too small to frame\n");
        }
    }
    // Written reduced to a long edge, a strip is still too small.
    const BatchOutcome reduced =
        runBatch({"--long-edge", "100", "--out", out.path(), writeJpeg(in.path(), "strip.jpg", 400, 63)});
    EXPECT_EQ(reduced.status, 1);
    EXPECT_EQ(reduced.err, "quorvel-batch: could not export strip.jpg: The photo is too small to frame\n");
    // Only the 64x64 photo was ever written, so the folder holds one file.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 1);
}

class BatchLogos : public InTempWorkingDir {};

// A custom logo that cannot be drawn (its picture gone, truncated or
// damaged) never leaves an empty place or a grey box: the brand is printed
// instead, the photo is written, and the batch program warns on stderr.
TEST_F(BatchLogos, ALogoThatCannotBeDrawnIsReplacedByTheBrandWithAWarning) {
    QByteArray png;
    {
        // A gradient fills the picture, so the whole PNG is real image data; its first half
        // becomes the truncated logo.
        QImage picture(400, 200, QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgba(x % 256, y % 256, 90, 255));
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "png");
    }
    ASSERT_TRUE(QDir().mkpath("config/images"));
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // Half the bytes of a valid PNG make a truncated picture.
    write("config/images/truncated.png", png.left(png.size() / 2));
    // Eight header bytes followed by 500 filler bytes: a file named as a PNG whose content cannot
    // be decoded.
    write("config/images/damaged.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(500, 'x'));
    QJsonArray logos;
    int id = 1;
    // No file is written for gone, so its asset path points to nothing.
    for (const char* name : {"gone", "truncated", "damaged"}) {
        logos.append(QJsonObject{{"id", id++},
                                 {"assetPath", QStringLiteral("config/images/%1.png").arg(name)},
                                 {"width", 400},
                                 {"height", 200},
                                 {"label", name},
                                 {"value", name},
                                 {"isCustom", true}});
    }
    // Registers the three custom logos, each with an id, an asset path and a 400 by 200 size.
    writeLogoFile(QJsonDocument(logos).toJson());

    QTemporaryDir out;
    for (const char* name : {"gone", "truncated", "damaged"}) {
        SCOPED_TRACE(name);
        // Each preset fixes its logo by name over the bottom template.
        const QString preset = dir.filePath(QStringLiteral("%1.json").arg(name));
        write(preset, QJsonDocument(QJsonObject{{"version", 1},
                                                {"name", name},
                                                {"template", "templateBottomNormal"},
                                                {"logo", QJsonObject{{"fixed", name}}}})
                          .toJson());
        const BatchOutcome o =
            runBatch({"--preset", preset, "--out", out.path(), testPhoto("Canon_40D.jpg")});
        // The photo is still written, so the status stays 0 despite the warning.
        EXPECT_EQ(o.status, 0) << o.err.toStdString();
        EXPECT_TRUE(
            o.err.startsWith(QStringLiteral("quorvel-batch: warning: Canon_40D.jpg: The logo %1 could not "
                                            "be drawn (")
                                 .arg(name)))
            << o.err.toStdString();
        // After the run, the first photo held by PhotoService shows what the frame was built from.
        const ImageDetailInfoPtr photo = PhotoService::instance().imageList().value(0);
        ASSERT_TRUE(photo);
        EXPECT_EQ(photo->borderSettingInfo.selectLogo, name);
        // No logo is painted, and a cameraBrand text watermark with the make takes its place.
        EXPECT_TRUE(photo->templateSettingInfo.logoPaintInfoList.isEmpty());
        bool brand = false;
        for (const TextWatermarkPtr& text : photo->templateSettingInfo.textWatermarkList)
            brand = brand || (text && text->key == FrameKeys::cameraBrand && text->text == "Canon");
        EXPECT_TRUE(brand) << "the brand is printed in the logo's place";
    }
}

// Stopped by a signal mid-run, the program leaves no temporary file and says
// so, with the conventional exit status.
TEST(BatchProgram, SignalEndsTheRunWithoutLeavingPartialFiles) {
    QTemporaryDir in, out;
    QStringList args{"--template", "templateGaussianBlur", "--out", out.path()};
    // Twelve large photos with the blur template make the run last long enough to be interrupted.
    for (int i = 0; i < 12; ++i)
        args << writeJpeg(in.path(), QStringLiteral("p%1.jpg").arg(i), 2400, 1600);
    QProcess batch;
    // One photo at a time: once the first is written, eleven blurred frames
    // are still to be composed one after the other, far longer than the
    // signal takes to arrive.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The setting goes into the child process's environment only.
    environment.insert(QStringLiteral("QUORVEL_EXPORT_PHOTOS_AT_ONCE"), QStringLiteral("1"));
    batch.setProcessEnvironment(environment);
    batch.start(QStringLiteral(QUORVEL_BATCH_PROGRAM), args);
    ASSERT_TRUE(batch.waitForStarted(60000));
    // Once the first photo is written, the run is in the middle of the rest.
    QByteArray progress;
    // Reads stdout until the progress line for the first photo appears, or until the process ends
    // early.
    ASSERT_TRUE(waitUntil([&] {
        progress += batch.readAllStandardOutput();
        return progress.contains("1/12") || batch.state() == QProcess::NotRunning;
    }));
    // On Unix, terminate sends SIGTERM.
    batch.terminate();
    ASSERT_TRUE(batch.waitForFinished(120000));
    // A zero code would mean all twelve were written before the signal arrived, which would prove
    // nothing about the cleanup.
    ASSERT_NE(batch.exitCode(), 0) << "the run ended before the signal arrived";
    // NormalExit shows that the program handled the signal and exited by itself rather than being
    // killed by it.
    EXPECT_EQ(batch.exitStatus(), QProcess::NormalExit);
    // The conventional status for a run ended by a signal is 128 plus the signal number: 143 for
    // SIGTERM's 15.
    EXPECT_EQ(batch.exitCode(), 128 + SIGTERM);
    EXPECT_TRUE(batch.readAllStandardError().contains("stopped by signal"));
    // Hidden files are listed too, so a temporary file whose name starts with a dot is also found.
    for (const QString& name : QDir(out.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(AtomicFile::isTemporaryName(QFile::encodeName(name))) << name.toStdString();
}
