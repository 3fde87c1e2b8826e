// Where exported files land: two photos of one run with the same name, names
// that are not UTF-8, a photo replaced on disk after the import, and the
// temporary files of an interrupted run.
#include "BrokenFiles.h"
#include "FaultsSupport.h"

#include "core/export/ExportMark.h"
#include "core/export/ExportRun.h"
#include "core/files/AtomicFile.h"
#include "core/files/FilePath.h"
#include "core/i18n/S.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDate>
#include <QImage>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace brokenfiles;
using namespace faults;

namespace {

QByteArray jpegOf(int width, int height, const QColor& color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpg", 95);
    return bytes;
}

// The process id of a process that has ended.
qint64 endedProcessId() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

QString datePrefix() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('-');
}

} // namespace

TEST(ExportTargets, NumberedNameGoesBeforeTheExtension) {
    const struct {
        const char* path;
        const char* numbered;
    } cases[] = {
        {"out/IMG_0001.JPG", "out/IMG_0001 (2).JPG"}, {"out/noext", "out/noext (2)"},
        {"out.d/noext", "out.d/noext (2)"},           {"out/.hidden", "out/.hidden (2)"},
        {"out/a.b.jpg", "out/a.b (2).jpg"},           {"out/DSC_0042.JPG-3", "out/DSC_0042 (2).JPG-3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExportRun::numberedPath(QString::fromLatin1(c.path), 2), QString::fromLatin1(c.numbered));
    }
}

// Two cards with a reset counter both hold IMG_0001.JPG: within one run the
// later photo gets " (2)", " (3)" (also when only the letter case differs),
// and the result says so; a file an earlier export wrote is replaced.
TEST(ExportTargets, SameNameTwiceInOneRunIsNumberedNotOverwritten) {
    QTemporaryDir in, out;
    QStringList paths;
    const QSize sizes[] = {{400, 300}, {300, 400}, {320, 240}};
    const char* const folders[] = {"100CANON", "101CANON", "102CANON"};
    const char* const names[] = {"IMG_0001.JPG", "IMG_0001.JPG", "img_0001.jpg"};
    for (int i = 0; i < 3; ++i) {
        const QString folder = QDir(in.path()).filePath(QString::fromLatin1(folders[i]));
        ASSERT_TRUE(QDir().mkpath(folder));
        paths << writeFile(folder, QString::fromLatin1(names[i]),
                           jpegOf(sizes[i].width(), sizes[i].height(), Qt::gray));
    }
    // An earlier export's file (it carries the mark) is replaced.
    const QString earlier = writeFile(out.path(), datePrefix() + QStringLiteral("IMG_0001.JPG"),
                                      ExportMark::marked(jpegOf(64, 64, Qt::black)));

    PhotoService service;
    ASSERT_TRUE(importAndWait(service, paths));
    const ExportOutcome exported = exportAndWait(service, out.path(), QStringLiteral("datetime_filename"));
    ASSERT_TRUE(exported.finished);
    const QDir target(out.path());
    const QStringList expected{target.filePath(datePrefix() + QStringLiteral("IMG_0001.JPG")),
                               target.filePath(datePrefix() + QStringLiteral("IMG_0001 (2).JPG")),
                               target.filePath(datePrefix() + QStringLiteral("img_0001 (3).jpg"))};
    EXPECT_EQ(exported.result.written, expected);
    EXPECT_TRUE(exported.result.failed.isEmpty());
    EXPECT_EQ(exported.result.renamed,
              (QList<ExportRename>{{QStringLiteral("IMG_0001.JPG"), expected.at(1)},
                                   {QStringLiteral("img_0001.jpg"), expected.at(2)}}));
    // Each file holds its own photo, framed; the earlier run's file was
    // replaced by the first.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QImage(expected.at(i)).width(), sizes[i].width()) << expected.at(i).toStdString();
    }
    EXPECT_EQ(expected.first(), earlier);
    EXPECT_EQ(entriesOf(out.path()).size(), 3);
}

// A file of a target's name is replaced only when an export wrote it (it
// carries the mark) and it may be written; any other file (the user's own
// photo, a read-only export, a link, a folder) stays as it is and the photo
// is written as " (2)", " (3)", with the reason in the result.
TEST(ExportTargets, FilesNotWrittenByAnExportAreNeverReplaced) {
    QTemporaryDir in, out;
    using RenameReason = ExportRename::Reason;
    const QByteArray ownPhoto = jpegOf(300, 200, Qt::yellow);
    const QByteArray earlierExport = ExportMark::marked(jpegOf(64, 64, Qt::black));
    const QString target = out.path() + QLatin1Char('/');
    writeFile(out.path(), QStringLiteral("a-1.jpg"), ownPhoto);
    writeFile(out.path(), QStringLiteral("b-2.jpg"), earlierExport);
    const QString readOnly = writeFile(out.path(), QStringLiteral("c-3.jpg"), earlierExport);
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QString linked = writeFile(in.path(), QStringLiteral("elsewhere.jpg"), earlierExport);
    ASSERT_TRUE(QFile::link(linked, target + QStringLiteral("d-4.jpg")));
    writeFile(out.path(), QStringLiteral("e-5.jpg"), ownPhoto);
    writeFile(out.path(), QStringLiteral("e-5 (2).jpg"), ownPhoto);
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("f-6.jpg")));
    const auto contents = [&] {
        QMap<QString, QByteArray> files;
        for (const QFileInfo& entry : entriesOf(out.path()))
            files.insert(entry.fileName(), entry.isDir() ? QByteArray("folder") : readFile(entry.filePath()));
        return files;
    };
    const QMap<QString, QByteArray> before = contents();

    QStringList paths;
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        paths << writeFile(in.path(), QString::fromLatin1(name) + QStringLiteral(".jpg"),
                           jpegOf(320, 240, Qt::red));
    PhotoService service;
    ASSERT_TRUE(importAndWait(service, paths));
    const ExportOutcome exported = exportAndWait(service, out.path());
    ASSERT_TRUE(exported.finished);
    EXPECT_TRUE(exported.result.failed.isEmpty())
        << exported.result.failedReasons.value(0).text().toStdString();
    const QStringList written{target + "a-1 (2).jpg", target + "b-2.jpg",     target + "c-3 (2).jpg",
                              target + "d-4 (2).jpg", target + "e-5 (3).jpg", target + "f-6 (2).jpg"};
    EXPECT_EQ(exported.result.written, written);
    EXPECT_EQ(exported.result.renamed,
              (QList<ExportRename>{{"a.jpg", written.at(0), RenameReason::foreignFile},
                                   {"c.jpg", written.at(2), RenameReason::readOnlyFile},
                                   {"d.jpg", written.at(3), RenameReason::foreignFile},
                                   {"e.jpg", written.at(4), RenameReason::foreignFile},
                                   {"f.jpg", written.at(5), RenameReason::foreignFile}}));
    // Every file that was there before is as it was, but the export's own.
    QMap<QString, QByteArray> after = contents();
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key() != QStringLiteral("b-2.jpg")) {
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        }
    }
    EXPECT_EQ(QFileInfo(target + "d-4.jpg").symLinkTarget(), linked);
    EXPECT_EQ(readFile(linked), earlierExport);
    // Each written file is a framed photo that carries the mark, so the next
    // export replaces it rather than numbering again.
    for (const QString& path : written) {
        const QImage framed(path);
        EXPECT_EQ(framed.width(), 320) << path.toStdString();
        EXPECT_GT(framed.height(), 240) << path.toStdString();
        EXPECT_TRUE(ExportMark::fileIsMarked(path)) << path.toStdString();
    }
    const ExportOutcome again = exportAndWait(service, out.path());
    EXPECT_EQ(again.result.written, written);
    EXPECT_EQ(entriesOf(out.path()).size(), after.size());
}

// Exporting into the photos' own folder: a target that is one of the
// imported photos is not written (that photo fails with the reason), the
// other photos are written beside them, and no original changes by a byte.
TEST(ExportTargets, ExportIntoThePhotosFolderNeverReplacesAnOriginal) {
    QTemporaryDir in;
    const QString today = datePrefix();
    const QStringList names{QStringLiteral("a.jpg"), today + QStringLiteral("a.jpg"), QStringLiteral("c.JPG"),
                            QStringLiteral("c-3.JPG")};
    QStringList paths;
    for (int i = 0; i < names.size(); ++i)
        paths << writeFile(in.path(), names.at(i), jpegOf(200 + 10 * i, 150, Qt::darkGray));
    const auto checksums = [&] {
        QStringList sums;
        for (const QString& path : paths) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            sums << QString::fromLatin1(
                QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
        }
        return sums;
    };
    const QStringList before = checksums();

    PhotoService service;
    ASSERT_TRUE(importAndWait(service, paths));
    const struct {
        const char* naming;
        const char* heldBack; // the photo whose target is an original
        QStringList written;
    } runs[] = {
        {"filename_no", "c.JPG", {"a-1.jpg", today + "a-2.jpg", "c-3-4.JPG"}},
        {"datetime_filename", "a.jpg", {today + today + "a.jpg", today + "c.JPG", today + "c-3.JPG"}},
    };
    for (const auto& run : runs) {
        const ExportOutcome exported = exportAndWait(service, in.path(), QString::fromLatin1(run.naming));
        ASSERT_TRUE(exported.finished) << run.naming;
        EXPECT_EQ(exported.result.failed, QStringList{QString::fromLatin1(run.heldBack)}) << run.naming;
        EXPECT_EQ(exported.result.failedReasons, QList<Reason>{Reason(Reason::Key::keepsOriginal)});
        QStringList written;
        for (const QString& path : exported.result.written)
            written << QFileInfo(path).fileName();
        EXPECT_EQ(written, run.written) << run.naming;
        EXPECT_EQ(checksums(), before) << run.naming;
    }
}

// A file name that is not UTF-8 (a card written by an old camera or
// system): imported, framed and written under the same bytes.
TEST(ExportTargets, FileNameThatIsNotUtf8IsReadAndWrittenByItsBytes) {
    QTemporaryDir in, out;
    const QByteArray name("bad\xff\xfe.jpg");
    const QByteArray nativePath = QFile::encodeName(in.path()) + '/' + name;
    {
        const QByteArray bytes = jpegOf(200, 150, Qt::darkCyan);
        const int fd = ::open(nativePath.constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.constData(), bytes.size()), bytes.size());
        ::close(fd);
    }
    const QString path = FilePath::fromNative(nativePath);
    PhotoService service;
    ASSERT_TRUE(importAndWait(service, {path}));
    const ImageDetailInfoPtr photo = service.imageList().first();
    EXPECT_TRUE(photo->thumbnail.error.isEmpty()) << photo->thumbnail.error.text().toStdString();
    EXPECT_EQ(FilePath::toNative(photo->basicEntity.fileName), name);

    const ExportOutcome exported = exportAndWait(service, out.path());
    ASSERT_TRUE(exported.finished);
    ASSERT_EQ(exported.result.written.size(), 1)
        << exported.result.failedReasons.value(0).text().toStdString();
    struct stat written {};
    const QByteArray writtenPath = QFile::encodeName(out.path()) + "/bad\xff\xfe-1.jpg";
    ASSERT_EQ(::stat(writtenPath.constData(), &written), 0);
    EXPECT_GT(written.st_size, 0);
    EXPECT_EQ(FilePath::toNative(exported.result.written.first()), writtenPath);
}

// The photo was replaced after the import (1200 x 800, then 640 x 1000): the
// export reads its sizes again and frames the new photo whole; replaced by
// something that is no photo, it fails with the reason.
TEST(ExportTargets, PhotoReplacedAfterTheImportIsFramedAsItIsNow) {
    QTemporaryDir in, out;
    const QString replaced =
        writeFile(in.path(), QStringLiteral("replaced.jpg"), jpegOf(1200, 800, Qt::white));
    const QString broken = writeFile(in.path(), QStringLiteral("broken.jpg"), jpegOf(600, 400, Qt::white));
    PhotoService service;
    ASSERT_TRUE(importAndWait(service, {replaced, broken}));
    ASSERT_EQ(service.imageList().first()->basicEntity.width.value_or(0), 1200);

    writeFile(in.path(), QStringLiteral("replaced.jpg"), jpegOf(640, 1000, Qt::red));
    writeFile(in.path(), QStringLiteral("broken.jpg"), QByteArray("not a photo any more"));
    // Same size or not, a new time marks a new file.
    const QDateTime later = QDateTime::currentDateTime().addSecs(60);
    for (const QString& file : {replaced, broken}) {
        QFile touched(file);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touched.setFileTime(later, QFileDevice::FileModificationTime));
    }

    const ExportOutcome exported = exportAndWait(service, out.path());
    ASSERT_TRUE(exported.finished);
    ASSERT_EQ(exported.result.written.size(), 1);
    const QImage framed(exported.result.written.first());
    // 640 wide, portrait: bar 64.
    EXPECT_EQ(framed.size(), QSize(640, 1064));
    const QColor corner = framed.pixelColor(620, 980);
    EXPECT_GT(corner.red(), 200);
    EXPECT_LT(corner.green(), 60);
    EXPECT_EQ(service.imageList().first()->basicEntity.height.value_or(0), 1000);
    EXPECT_EQ(exported.result.failed, QStringList{QStringLiteral("broken.jpg")});
    EXPECT_EQ(exported.result.failedReasons.value(0).text(),
              QStringLiteral("The photo could not be decoded"));
}

// The photo on screen was replaced on disk: the export reads it again, and
// the preview shows it as it is now, framed and with its texts, rather than
// the old picture with an empty bar.
TEST(ExportTargets, PreviewFollowsAPhotoTheExportReadAgain) {
    QTemporaryDir in, out;
    const QString file = writeFile(in.path(), QStringLiteral("shown.jpg"), jpegOf(1200, 800, Qt::white));
    PhotoService service;
    service.loadSelectedFiles({file});
    ASSERT_TRUE(waitUntil(
        [&] { return !service.processingThumbnail() && service.previewImage && !service.rendering(); }));
    ASSERT_EQ(service.previewImage->frameSize.width(), 1200);

    writeFile(in.path(), QStringLiteral("shown.jpg"), jpegOf(640, 1000, Qt::red));
    QFile touched(file);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    touched.close();
    const ExportOutcome exported = exportAndWait(service, out.path());
    ASSERT_EQ(exported.result.written.size(), 1);
    const QSize framed = QImage(exported.result.written.first()).size();
    ASSERT_TRUE(waitUntil([&] { return service.previewImage && service.previewImage->frameSize == framed; }))
        << "the preview still shows the old photo";
    ASSERT_TRUE(waitUntil([&] { return !service.rendering(); }));
    const TemplateSettingInfo& frame = service.getSelectItem()->templateSettingInfo;
    EXPECT_FALSE(frame.textWatermarkList.isEmpty());
    // The picture is the new photo's: red at its centre.
    const QImage& picture = service.previewImage->image;
    const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() * 500 / framed.height());
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 80);
}

// Temporary files of an earlier run whose process is gone are removed when a
// run starts; those of a running process and files that only look alike stay.
TEST(ExportTargets, RunRemovesTheLeftoversOfInterruptedRuns) {
    QTemporaryDir in, out;
    const QString gone = QStringLiteral(".quorvel-%1-abcdEFGH.part").arg(endedProcessId());
    const QString running = QStringLiteral(".quorvel-%1-abcdEFGH.part").arg(::getppid());
    const QStringList alike{QStringLiteral("photo.jpg.ABC123"), QStringLiteral(".quorvel-12-abc.part"),
                            QStringLiteral(".quorvel-x-abcdEFGH.part"),
                            QStringLiteral("quorvel-12-abcdEFGH.part")};
    for (const QString& name : QStringList{gone, running} + alike) {
        writeFile(out.path(), name, QByteArray("partial"));
    }
    EXPECT_TRUE(AtomicFile::isTemporaryName(gone.toLatin1()));
    for (const QString& name : alike) {
        EXPECT_FALSE(AtomicFile::isTemporaryName(name.toLatin1())) << name.toStdString();
    }

    PhotoService service;
    ASSERT_TRUE(
        importAndWait(service, {writeFile(in.path(), QStringLiteral("a.jpg"), jpegOf(300, 200, Qt::blue))}));
    ASSERT_TRUE(exportAndWait(service, out.path()).finished);
    QStringList left;
    for (const QFileInfo& entry : entriesOf(out.path())) {
        left << entry.fileName();
    }
    left.sort();
    QStringList expected = QStringList{running, QStringLiteral("a-1.jpg")} + alike;
    expected.sort();
    EXPECT_EQ(left, expected);
}

// Where a file system has no unnamed temporary files, the file being written
// has a name; a program told to stop removes it, and the write reports failure
// rather than leaving a part behind.
TEST(ExportTargets, NamedTemporaryFileIsRemovedWhenTheProgramIsStopped) {
    QTemporaryDir out;
    QSemaphore created, release;
    QByteArray temporary;
    AtomicFile::setNamedTemporaryHookForTesting([&](const QByteArray& path) {
        temporary = path;
        created.release();
        release.acquire();
    });
    const QString target = QDir(out.path()).filePath(QStringLiteral("framed.jpg"));
    QFuture<Reason> write =
        QtConcurrent::run([&] { return AtomicFile::write(target, QByteArray(4096, 'x')); });
    ASSERT_TRUE(created.tryAcquire(1, 60000));
    EXPECT_TRUE(AtomicFile::isTemporaryName(temporary.mid(temporary.lastIndexOf('/') + 1)));
    EXPECT_EQ(entriesOf(out.path()).size(), 1);
    AtomicFile::removePendingTemporaries();
    release.release();
    const Reason error = write.result();
    AtomicFile::setNamedTemporaryHookForTesting({});
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(entriesOf(out.path()).isEmpty());

    // Without the interruption the named file becomes the target.
    AtomicFile::setNamedTemporaryHookForTesting([](const QByteArray&) {});
    EXPECT_TRUE(AtomicFile::write(target, QByteArray("whole")).isEmpty());
    AtomicFile::setNamedTemporaryHookForTesting({});
    EXPECT_EQ(readFile(target), QByteArray("whole"));
    EXPECT_EQ(entriesOf(out.path()).size(), 1);
}
