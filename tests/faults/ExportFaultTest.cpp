// Faults while exporting: the target folder vanishes during the run, the
// folder is read-only, the disk is full. Whatever happens, no partial or empty
// file is left behind, each failure is reported and the other photos are
// written. These run as root too (as the CI does): permission bits are made
// to count by dropping the effective user, and a full disk is a file size
// limit.
#include "BrokenFiles.h"
#include "FaultsSupport.h"

#include "core/export/ExportRun.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace brokenfiles;
using namespace faults;

namespace {

// Runs as the unprivileged user "nobody" while alive (only when started as
// root and allowed to switch); file permissions then apply as for any user.
class UnprivilegedScope {
public:
    UnprivilegedScope() {
        if (geteuid() != 0) {
            return;
        }
        if (setegid(kNobody) != 0) {
            return;
        }
        if (seteuid(kNobody) != 0) {
            setegid(0);
            return;
        }
        _switched = true;
    }
    ~UnprivilegedScope() {
        if (_switched) {
            (void)seteuid(0);
            (void)setegid(0);
        }
    }
    // False when running as root without the right to switch.
    bool permissionsApply() const { return geteuid() != 0; }

private:
    static constexpr uid_t kNobody = 65534;
    bool _switched = false;
};

// Files may grow to at most `bytes` while alive; writing beyond fails with
// EFBIG instead of killing the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &_old);
        rlimit limit = _old;
        limit.rlim_cur = bytes;
        _active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
    }
    bool active() const { return _active; }

private:
    rlimit _old{};
    void (*_oldHandler)(int) = nullptr;
    bool _active = false;
};

QStringList smallPhotos(const QString& folder, int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        paths << writeFile(folder, QStringLiteral("p%1.jpg").arg(i), healthyJpeg(400 + 20 * i, 300));
    }
    return paths;
}

void expectOnlyWholeFramedFiles(const QString& folder, const ExportResult& result) {
    for (const QFileInfo& entry : entriesOf(folder)) {
        EXPECT_TRUE(result.written.contains(entry.absoluteFilePath()))
            << "stray " << entry.fileName().toStdString();
        EXPECT_FALSE(QImage(entry.absoluteFilePath()).isNull())
            << "unreadable " << entry.fileName().toStdString();
    }
}

} // namespace

TEST(ExportFault, TargetFolderRemovedDuringTheRunFailsTheRestAndEnds) {
    QTemporaryDir in, parent;
    const QStringList paths = smallPhotos(in.path(), 5);
    PhotoService service;
    ASSERT_TRUE(importAndWait(service, paths));
    const QString folder = QDir(parent.path()).filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(folder));

    // The folder goes away as soon as the first photo is in it.
    bool removed = false;
    QObject::connect(&service, &PhotoService::changed, &service, [&] {
        if (!removed && service.exportNum() >= 1) {
            removed = QDir(folder).removeRecursively();
        }
    });
    const ExportOutcome outcome = exportAndWait(service, folder);
    ASSERT_TRUE(outcome.finished) << "the export did not end";
    ASSERT_TRUE(removed);
    const ExportResult& result = outcome.result;
    EXPECT_EQ(result.written.size() + result.failed.size(), paths.size());
    EXPECT_FALSE(result.failed.isEmpty());
    EXPECT_TRUE(result.failed.contains(QStringLiteral("p4.jpg")))
        << "the last photo was composed after removal";
    EXPECT_LT(service.exportNum(), paths.size());
    // Nothing was written anywhere else instead: no folder re-created with
    // partial files, no stray file beside it.
    for (const QFileInfo& entry : entriesOf(parent.path())) {
        ADD_FAILURE() << "left behind: " << entry.fileName().toStdString();
    }
}

TEST(ExportFault, ReadOnlyFolderReportsEveryPhotoAndLeavesNothing) {
    QTemporaryDir in, out;
    const QStringList paths = smallPhotos(in.path(), 3);
    PhotoService service;
    ASSERT_TRUE(importAndWait(service, paths));
    // The photos stay readable for an unprivileged user, the target does not
    // take new files.
    QFile::setPermissions(in.path(), QFileDevice::Permissions(0x7555));
    QFile::setPermissions(out.path(), QFileDevice::Permissions(0x5555));

    ExportOutcome outcome;
    bool permissionsApply = false;
    {
        UnprivilegedScope unprivileged;
        permissionsApply = unprivileged.permissionsApply();
        if (permissionsApply) {
            outcome = exportAndWait(service, out.path());
        }
    }
    QFile::setPermissions(out.path(), QFileDevice::Permissions(0x7700));
    if (!permissionsApply) {
        GTEST_SKIP() << "running as root without the right to switch users";
    }
    ASSERT_TRUE(outcome.finished) << "the export did not end";
    EXPECT_EQ(outcome.result.failed, QStringList({"p0.jpg", "p1.jpg", "p2.jpg"}));
    EXPECT_TRUE(outcome.result.written.isEmpty());
    EXPECT_TRUE(entriesOf(out.path()).isEmpty());
    EXPECT_EQ(service.exportNum(), 0);
}

TEST(ExportFault, FullDiskFailsOnlyThePhotoThatDoesNotFitAndLeavesNoPartialFile) {
    QTemporaryDir in, out;
    const QStringList paths{writeFile(in.path(), QStringLiteral("small-1.jpg"), healthyJpeg(300, 200)),
                            writeFile(in.path(), QStringLiteral("noisy.jpg"), noisyJpeg(1200, 900)),
                            writeFile(in.path(), QStringLiteral("small-2.jpg"), healthyJpeg(200, 300))};
    PhotoService service;
    ASSERT_TRUE(importAndWait(service, paths));

    ExportOutcome outcome;
    {
        // Room for a small framed photo (a few kB), not for a noisy one (MBs).
        FileSizeLimit limit(256 * 1024);
        ASSERT_TRUE(limit.active());
        outcome = exportAndWait(service, out.path());
    }
    ASSERT_TRUE(outcome.finished) << "the export did not end";
    const ExportResult& result = outcome.result;
    EXPECT_EQ(result.failed, QStringList({"noisy.jpg"}));
    ASSERT_EQ(result.written.size(), 2);
    EXPECT_TRUE(result.written.at(0).endsWith(QStringLiteral("small-1-1.jpg")));
    EXPECT_TRUE(result.written.at(1).endsWith(QStringLiteral("small-2-3.jpg")));
    expectOnlyWholeFramedFiles(out.path(), result);
    EXPECT_EQ(entriesOf(out.path()).size(), 2);
    // The last photo was written, so the run counts up to it.
    EXPECT_EQ(service.exportNum(), 3);
}

TEST(ExportFault, FullDiskWhileReplacingAnExistingFileKeepsTheOldOne) {
    QTemporaryDir dir;
    const QString path = writeFile(dir.path(), QStringLiteral("kept.jpg"), healthyJpeg(80, 60));
    const QByteArray before = readFile(path);
    Reason error;
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.active());
        error = ExportRun::writeFileAtomically(path, QByteArray(64 * 1024, 'x'));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(entriesOf(dir.path()).size(), 1) << "a temporary file was left behind";
}
