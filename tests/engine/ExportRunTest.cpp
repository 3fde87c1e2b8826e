#include "core/export/ExportRun.h"

#include "core/photos/PhotoService.h"
#include "core/render/TemplateComposer.h"
#include "support/TestPhotos.h"
#include "support/Wait.h"

#include <QDate>
#include <QFile>
#include <QImage>
#include <QMutex>
#include <QSemaphore>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include <unistd.h>

namespace {

// Imports the photos and waits until the import and the first preview are done.
void importAndWait(PhotoService& service, const QStringList& paths) {
    service.loadSelectedFiles(paths);
    ASSERT_TRUE(waitUntil([&] { return !service.processingThumbnail() && service.selectFileIndex() == 0; }));
}

ExportResult exportAndWait(PhotoService& service, const QString& folder, const QString& naming) {
    ExportResult result;
    bool done = false;
    service.exportImagesAsync(folder, naming, [&](const ExportResult& r) {
        result = r;
        done = true;
    });
    EXPECT_TRUE(waitUntil([&] { return done; }));
    return result;
}

} // namespace

// Exports are JPEG files: the number goes before the extension, a JPEG keeps
// its extension's letter case, anything else is named ".jpg".
TEST(ExportRun, TargetNamesKeepAnImageExtension) {
    const QDate date(2026, 12, 15);
    const struct {
        const char* input;
        const char* numbered;
        const char* dated;
    } cases[] = {
        {"DSC_0042.JPG", "DSC_0042-3.JPG", "2026-12-15-DSC_0042.JPG"},
        {"photo.jpeg", "photo-3.jpeg", "2026-12-15-photo.jpeg"},
        {"old.JPE", "old-3.JPE", "2026-12-15-old.JPE"},
        {"IMG_5195.HEIC", "IMG_5195-3.jpg", "2026-12-15-IMG_5195.jpg"},
        {"scan.tiff", "scan-3.jpg", "2026-12-15-scan.jpg"},
        {"trip.2026.jpg", "trip.2026-3.jpg", "2026-12-15-trip.2026.jpg"},
        {"trip.2026.webp", "trip.2026-3.jpg", "2026-12-15-trip.2026.jpg"},
        {"DSC_0042", "DSC_0042-3.jpg", "2026-12-15-DSC_0042.jpg"},
        {".hidden", ".hidden-3.jpg", "2026-12-15-.hidden.jpg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExportRun::targetPath("/out", "filename_no", date, c.input, 3),
                  QStringLiteral("/out/") + c.numbered)
            << c.input;
        EXPECT_EQ(ExportRun::targetPath("/out", "datetime_filename", date, c.input, 3),
                  QStringLiteral("/out/") + c.dated)
            << c.input;
    }
    EXPECT_EQ(ExportRun::targetPath("/out", "other", date, "DSC_0042.JPG", 3), "");
}

TEST(ExportRun, ThreePhotosAreWrittenFramedUnderEitherNamingRule) {
    QTemporaryDir in;
    const QStringList paths{writeJpeg(in.path(), "one.jpg", 600, 400),
                            writeJpeg(in.path(), "two.jpg", 400, 600),
                            writeJpeg(in.path(), "three.jpg", 500, 500)};
    PhotoService service;
    importAndWait(service, paths);

    for (const QString& naming : {QStringLiteral("filename_no"), QStringLiteral("datetime_filename")}) {
        QTemporaryDir out;
        QList<int> progress;
        QObject::connect(&service, &PhotoService::changed, out.path().isEmpty() ? nullptr : &service,
                         [&] { progress << service.exportNum(); });
        const ExportResult result = exportAndWait(service, out.path(), naming);
        QObject::disconnect(&service, &PhotoService::changed, &service, nullptr);
        ASSERT_TRUE(result.allWritten()) << naming.toStdString();
        ASSERT_EQ(result.written.size(), 3);
        const QString date = QDate::currentDate().toString("yyyy-MM-dd");
        const QStringList names =
            naming == "filename_no" ? QStringList{"one-1.jpg", "two-2.jpg", "three-3.jpg"}
                                    : QStringList{date + "-one.jpg", date + "-two.jpg", date + "-three.jpg"};
        const QList<QSize> sizes{QSize(600, 400 + 54), QSize(400, 600 + 40), QSize(500, 500 + 50)};
        for (int i = 0; i < 3; ++i) {
            const QImage framed(QDir(out.path()).filePath(names[i]));
            ASSERT_FALSE(framed.isNull()) << names[i].toStdString();
            EXPECT_EQ(framed.size(), sizes[i]) << names[i].toStdString();
            // The bar under the photo is light.
            EXPECT_GT(qGray(framed.pixel(2, framed.height() - 2)), 200);
            // The photo itself is where it was.
            EXPECT_LT(qGray(framed.pixel(framed.width() - 5, 5)), 150);
        }
        EXPECT_TRUE(progress.contains(3));
        EXPECT_EQ(service.exportNum(), 3);
    }
}

// The run counts the photos whose JPEG data it kept: a JPEG on its block grid
// in the bottom frame; not a JPEG off its grid (the bar would start inside a
// block), not a PNG, and none when the option is off.
TEST(ExportRun, CountsThePhotosWrittenLosslessly) {
    QTemporaryDir in;
    const QString png = QDir(in.path()).filePath("three.png");
    QImage(320, 240, QImage::Format_RGB32).save(png);
    const QStringList paths{writeJpeg(in.path(), "one.jpg", 640, 480),
                            writeJpeg(in.path(), "two.jpg", 600, 410), png};
    PhotoService service;
    importAndWait(service, paths);
    ASSERT_EQ(service.imageList().first()->basicEntity.jpegBlockGrid, QSize(16, 16));
    EXPECT_FALSE(service.imageList().last()->basicEntity.jpegBlockGrid.has_value());
    for (const bool keep : {true, false}) {
        QTemporaryDir out;
        ExportOptions options = service.exportOptions();
        options.keepJpegData = keep;
        service.setExportOptions(options);
        const ExportResult result = exportAndWait(service, out.path(), "filename_no");
        ASSERT_TRUE(result.allWritten());
        EXPECT_EQ(result.written.size(), 3);
        EXPECT_EQ(result.writtenLosslessly, keep ? 1 : 0);
    }
}

TEST(ExportRun, AnUnwritableFolderReportsEveryPhotoAndLeavesNoFiles) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    QTemporaryDir in;
    PhotoService service;
    importAndWait(service, {writeJpeg(in.path(), "a.jpg", 120, 80), writeJpeg(in.path(), "b.jpg", 120, 80)});
    QTemporaryDir out;
    QFile::setPermissions(out.path(), QFile::ReadOwner | QFile::ExeOwner);
    const ExportResult result = exportAndWait(service, out.path(), "filename_no");
    QFile::setPermissions(out.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(result.failed, QStringList({"a.jpg", "b.jpg"}));
    EXPECT_TRUE(result.written.isEmpty());
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(service.exportNum(), 0);
}

TEST(ExportRun, AFolderThatIsAFileFailsEveryPhotoWithoutWritingAnything) {
    // Works as root too: nothing can be created below a regular file.
    QTemporaryDir in;
    PhotoService service;
    importAndWait(service, {writeJpeg(in.path(), "a.jpg", 120, 80)});
    const QString blocker = QDir(in.path()).filePath("blocker");
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const ExportResult result = exportAndWait(service, blocker, "filename_no");
    EXPECT_EQ(result.failed, QStringList({"a.jpg"}));
    EXPECT_EQ(QFileInfo(blocker).size(), 0);
}

TEST(ExportRun, AnExistingFileIsReplacedWhole) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("x.jpg");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(10000, 'z'));
    f.close();
    EXPECT_TRUE(ExportRun::writeFileAtomically(path, "new").isEmpty());
    QFile r(path);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_EQ(r.readAll(), QByteArray("new"));
}

namespace {

// Photos composed side by side, their files read through a reader of the
// test's own that can hold one back; both are restored when it goes.
class ParallelExport {
public:
    explicit ParallelExport(int photosAtOnce) { ExportRun::setPhotosAtOnceForTesting(photosAtOnce); }
    ~ParallelExport() {
        setPhotoReaderForTesting({});
        ExportRun::setPhotosAtOnceForTesting(0);
    }
    ParallelExport(const ParallelExport&) = delete;
    ParallelExport& operator=(const ParallelExport&) = delete;

    // Runs on render threads: `reader` sees every read and may hold it back.
    void readThrough(std::function<FileRead(const QString&)> reader) {
        setPhotoReaderForTesting(std::move(reader));
    }
};

FileRead readWhole(const QString& file) {
    return RegularFile::read(file, RegularFile::kPhotoLimit);
}

// The photos' folders differ, their names clash: 100CANON/IMG_0001.JPG,
// 101CANON/IMG_0001.JPG, ... each of its own width.
QStringList clashingPhotos(const QString& root, const QStringList& names) {
    QStringList paths;
    for (int i = 0; i < names.size(); ++i) {
        const QString folder = QDir(root).filePath(QStringLiteral("%1CANON").arg(100 + i));
        QDir().mkpath(folder);
        paths << writeJpeg(folder, names.at(i), 200 + 20 * i, 150);
    }
    return paths;
}

void importWithoutPreview(PhotoService& service, const QStringList& paths) {
    service.setPreviewEnabled(false);
    service.loadSelectedFiles(paths);
    ASSERT_TRUE(waitUntil([&] { return !service.processingThumbnail(); }));
    ASSERT_EQ(service.imageList().size(), paths.size());
}

// Every photo the service reports done, in the order of the reports.
struct Reported {
    QList<int> positions;
    QStringList errors;

    explicit Reported(PhotoService& service) {
        QObject::connect(&service, &PhotoService::exportPhotoDone, &service,
                         [this](int position, const QString&, const QString& error) {
                             positions << position;
                             errors << error;
                         });
    }
};

} // namespace

// Photo 2 is held back until photo 4 is read: 3 and 4 are done before it.
// Still the names are numbered, the files written and every photo reported
// in the photos' order, and the photo that fails in the middle costs only
// itself.
TEST(ExportRun, PhotosFinishingOutOfOrderAreNamedAndReportedInTheirOrder) {
    ParallelExport parallel(2);
    QTemporaryDir in, out;
    const QStringList paths = clashingPhotos(
        in.path(), {"IMG_0001.JPG", "IMG_0001.JPG", "IMG_0001.JPG", "unreadable.jpg", "IMG_0001.JPG"});
    PhotoService service;
    importWithoutPreview(service, paths);

    QSemaphore fourthRead;
    std::atomic<bool> heldUntilFourth{false};
    parallel.readThrough([&](const QString& file) {
        if (file == paths.at(1)) {
            heldUntilFourth = fourthRead.tryAcquire(1, quorvel::test::kWaitMs);
        } else if (file == paths.at(3)) {
            fourthRead.release();
            return FileRead{{}, Reason::plain(QStringLiteral("the card was pulled")), -1, {}};
        }
        return readWhole(file);
    });
    Reported reported(service);
    QList<int> progress;
    QObject::connect(&service, &PhotoService::changed, &service, [&] { progress << service.exportNum(); });

    const ExportResult result = exportAndWait(service, out.path(), "datetime_filename");
    EXPECT_TRUE(heldUntilFourth) << "photo 2 was not overtaken: the photos were composed one at a time";
    EXPECT_EQ(reported.positions, QList<int>({1, 2, 3, 4, 5}));
    EXPECT_EQ(reported.errors, QStringList({"", "", "", "the card was pulled", ""}));
    const QString prefix = QDir(out.path()).filePath(QDate::currentDate().toString("yyyy-MM-dd") + "-");
    const QStringList expected{prefix + "IMG_0001.JPG", prefix + "IMG_0001 (2).JPG",
                               prefix + "IMG_0001 (3).JPG", prefix + "IMG_0001 (4).JPG"};
    EXPECT_EQ(result.written, expected);
    EXPECT_EQ(result.failed, QStringList({"unreadable.jpg"}));
    EXPECT_FALSE(result.canceled);
    // Each file holds its own photo: widths 200, 220, 240 and 280.
    const QList<int> widths{200, 220, 240, 280};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(QImage(expected.at(i)).width(), widths.at(i)) << expected.at(i).toStdString();
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(service.exportNum(), 5);
}

// Canceled while the first two photos are being read: no further photo is
// read, the two under way are dropped (no file of theirs is written), and the
// run ends marked canceled with what was written before.
TEST(ExportRun, CancelStopsAtOnceAndKeepsWhatWasWritten) {
    ParallelExport parallel(2);
    QTemporaryDir in, out;
    const QStringList paths = clashingPhotos(in.path(), {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"});
    PhotoService service;
    importWithoutPreview(service, paths);

    // a and b go through; c and d are held once they are read.
    QSemaphore release;
    std::atomic<int> reads{0};
    parallel.readThrough([&](const QString& file) {
        ++reads;
        if (file == paths.at(2) || file == paths.at(3))
            release.tryAcquire(1, quorvel::test::kWaitMs);
        return readWhole(file);
    });
    Reported reported(service);
    ExportResult result;
    bool done = false;
    service.exportImagesAsync(out.path(), "filename_no", [&](const ExportResult& r) {
        result = r;
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return reads == 4 && reported.positions.size() == 2; }));
    service.cancelExport();
    EXPECT_TRUE(service.exportCanceling());
    release.release(2);
    ASSERT_TRUE(waitUntil([&] { return done; }));

    EXPECT_TRUE(result.canceled);
    EXPECT_EQ(reads, 4) << "no photo was read after the cancel";
    EXPECT_EQ(reported.positions, QList<int>({1, 2}));
    EXPECT_EQ(result.written,
              QStringList({QDir(out.path()).filePath("a-1.jpg"), QDir(out.path()).filePath("b-2.jpg")}));
    EXPECT_TRUE(result.failed.isEmpty());
    EXPECT_EQ(result.total, 5);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"a-1.jpg", "b-2.jpg"}));
    EXPECT_FALSE(service.exportRunning());
    EXPECT_FALSE(service.exportCanceling());
    // The next run exports every photo again.
    setPhotoReaderForTesting({});
    QTemporaryDir again;
    EXPECT_EQ(exportAndWait(service, again.path(), "filename_no").written.size(), paths.size());
}

// A photo the import could not read is not read again: it is listed as
// skipped with the import's reason, and the photos around it are written.
TEST(ExportRun, PhotosTheImportCouldNotReadAreSkippedNotRetried) {
    QTemporaryDir in, out;
    const QString broken = QDir(in.path()).filePath("broken.jpg");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a photo at all");
    }
    const QStringList paths{writeJpeg(in.path(), "a.jpg", 120, 80), broken,
                            writeJpeg(in.path(), "c.jpg", 96, 72)};
    PhotoService service;
    importWithoutPreview(service, paths);
    const Reason reason = service.imageList().at(1)->thumbnail.error;
    ASSERT_FALSE(reason.isEmpty());

    ParallelExport parallel(1);
    QStringList read;
    QMutex readMutex;
    parallel.readThrough([&](const QString& file) {
        QMutexLocker lock(&readMutex);
        read << QFileInfo(file).fileName();
        return readWhole(file);
    });
    QList<bool> skippedReports;
    QObject::connect(&service, &PhotoService::exportPhotoDone, &service,
                     [&](int, const QString&, const QString&, bool skipped) { skippedReports << skipped; });
    const ExportResult result = exportAndWait(service, out.path(), "filename_no");
    EXPECT_EQ(read, QStringList({"a.jpg", "c.jpg"}));
    EXPECT_EQ(result.skipped, QList<ExportProblem>({{"broken.jpg", reason}}));
    EXPECT_TRUE(result.failed.isEmpty());
    EXPECT_EQ(result.written,
              QStringList({QDir(out.path()).filePath("a-1.jpg"), QDir(out.path()).filePath("c-3.jpg")}));
    EXPECT_EQ(skippedReports, QList<bool>({false, true, false}));
    EXPECT_FALSE(result.allWritten());
    EXPECT_EQ(result.total, 3);
    EXPECT_EQ(result.folder, out.path());
}

// "Export selected" writes only those photos, each under the number it has in
// the list, so that it matches an export of all.
TEST(ExportRun, SelectedPhotosKeepTheirNumberInTheList) {
    QTemporaryDir in, out;
    const QStringList paths{writeJpeg(in.path(), "a.jpg", 120, 80), writeJpeg(in.path(), "b.jpg", 120, 80),
                            writeJpeg(in.path(), "c.jpg", 120, 80)};
    PhotoService service;
    importWithoutPreview(service, paths);
    ExportResult result;
    bool done = false;
    service.exportPhotosAsync({service.imageList().at(2), service.imageList().at(0)}, out.path(),
                              "filename_no", [&](const ExportResult& r) {
                                  result = r;
                                  done = true;
                              });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(result.written,
              QStringList({QDir(out.path()).filePath("c-3.jpg"), QDir(out.path()).filePath("a-1.jpg")}));
    EXPECT_EQ(result.total, 2);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 2);
}

// shootdate_filename names a photo by the day it was taken: its EXIF
// DateTimeOriginal, else the day its file was last changed, else the run's.
TEST(ExportRun, ShootingDateNamesByTheDayThePhotoWasTaken) {
    const QDate run(2026, 12, 15);
    EXPECT_EQ(ExportRun::targetPath("/out", "shootdate_filename", run, "DSC_0042.JPG", 3, QDate(2008, 3, 15)),
              "/out/2008-03-15-DSC_0042.JPG");
    EXPECT_EQ(ExportRun::targetPath("/out", "shootdate_filename", run, "IMG_5195.HEIC", 3, QDate(2021, 1, 2)),
              "/out/2021-01-02-IMG_5195.jpg");
    EXPECT_EQ(ExportRun::targetPath("/out", "shootdate_filename", run, "DSC_0042.JPG", 3, QDate()),
              "/out/2026-12-15-DSC_0042.JPG");
    // The other rules ignore it.
    EXPECT_EQ(ExportRun::targetPath("/out", "datetime_filename", run, "DSC_0042.JPG", 3, QDate(2008, 3, 15)),
              "/out/2026-12-15-DSC_0042.JPG");

    const struct {
        const char* name;
        std::optional<QDateTime> shot;
        std::optional<QDateTime> modified;
        QDate day;
    } cases[] = {
        {"EXIF date", QDateTime(QDate(2008, 3, 15), QTime(23, 59, 59)),
         QDateTime(QDate(2024, 1, 2), QTime(1, 0)), QDate(2008, 3, 15)},
        {"file date", std::nullopt, QDateTime(QDate(2024, 1, 2), QTime(1, 0)), QDate(2024, 1, 2)},
        {"invalid EXIF date", QDateTime(), QDateTime(QDate(2024, 1, 2), QTime(1, 0)), QDate(2024, 1, 2)},
        {"neither", std::nullopt, std::nullopt, QDate()},
    };
    for (const auto& c : cases) {
        PhotoBasicEntity entity;
        entity.shootDateTime = c.shot;
        entity.lastModified = c.modified;
        EXPECT_EQ(ExportRun::shootingDateOf(entity), c.day) << c.name;
    }
}

// A real run: the photo with an EXIF date gets that day, the one without it
// its file's day.
TEST(ExportRun, ShootingDateNamingWritesTheDatedNames) {
    QTemporaryDir out;
    PhotoService service;
    importWithoutPreview(service, {testPhoto("Canon_40D.jpg"), testPhoto("xmp-no_exif.jpg")});
    const ExportResult result = exportAndWait(service, out.path(), "shootdate_filename");
    const QDate noExifDay = QFileInfo(testPhoto("xmp-no_exif.jpg")).lastModified().date();
    EXPECT_EQ(
        result.written,
        QStringList({QDir(out.path()).filePath("2008-05-30-Canon_40D.jpg"),
                     QDir(out.path()).filePath(noExifDay.toString("yyyy-MM-dd") + "-xmp-no_exif.jpg")}));
}

// The memory a photo is expected to take follows its canvas: a 24 MP photo's
// bottom frame about 110 MB, so that a machine with many processors still
// composes only a few such photos at once.
TEST(ExportRun, MemoryEstimateFollowsTheCanvas) {
    const ImageDetailInfoPtr big = makePhoto("/nowhere/big.jpg", 6000, 4000);
    big->basicEntity.fileSize = 10'000'000;
    const ImageDetailInfoPtr small = makePhoto("/nowhere/small.jpg", 600, 400);
    small->basicEntity.fileSize = 100'000;
    const qint64 bigBytes = ExportRun::estimatedBytes(*big, {});
    EXPECT_EQ(bigBytes, 4LL * 6000 * 4540 + 2 * 10'000'000);
    EXPECT_LT(ExportRun::estimatedBytes(*small, {}), bigBytes / 50);
    // A wider canvas ratio adds its margins.
    ExportOptions square;
    square.ratio = QSize(1, 1);
    EXPECT_EQ(ExportRun::estimatedBytes(*big, square), 4LL * 6000 * 6000 + 2 * 10'000'000);
    EXPECT_GE(ExportRun::kMemoryBudget / bigBytes, 2);
    EXPECT_LE(ExportRun::kMemoryBudget / bigBytes, 5);
    // A JPEG whose data is kept holds its coefficients whole: more than its
    // canvas' pixels without chroma subsampling (an 8 x 8 grid).
    big->basicEntity.jpegBlockGrid = QSize(16, 16);
    EXPECT_EQ(ExportRun::estimatedBytes(*big, {}), bigBytes);
    big->basicEntity.jpegBlockGrid = QSize(8, 8);
    EXPECT_EQ(ExportRun::estimatedBytes(*big, {}), 6LL * 6000 * 4000 + 2 * 10'000'000);
    ExportOptions reencoded;
    reencoded.keepJpegData = false;
    EXPECT_EQ(ExportRun::estimatedBytes(*big, reencoded), bigBytes);
}
