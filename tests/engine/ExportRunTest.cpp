#include "service/ExportRun.h"

#include "service/PhotoService.h"
#include "support/TestPhotos.h"
#include "support/Wait.h"

#include <QDate>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Imports the photos and waits until the import and the first preview are done.
void importAndWait(PhotoService& service, const QStringList& paths) {
    service.loadSelectedFiles(paths);
    ASSERT_TRUE(waitUntil([&] { return !service.processingThumbnail && service.selectFileIndex == 0; }));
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
                         [&] { progress << service.exportNum; });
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
        EXPECT_EQ(service.exportNum, 3);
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
    EXPECT_EQ(service.exportNum, 0);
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
