// File systems that keep no permissions (a vfat card through FUSE, some
// shares) refuse to set them: replacing an earlier export there must still
// work. fchmod is taken over for this test program so that it can refuse as
// those file systems do; every other call goes to the system.
#include "BrokenFiles.h"

#include "core/files/AtomicFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// 0: fchmod works; else the errno it fails with.
std::atomic<int> fchmodRefusal{0};

} // namespace

extern "C" int fchmod(int fd, mode_t mode) {
    if (const int refusal = fchmodRefusal.load()) {
        errno = refusal;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fchmod, fd, mode));
}

TEST(ModelessFileSystem, ReplacingAFileWorksWhereModesCannotBeSet) {
    const struct {
        int refusal;
        bool written;
    } cases[] = {
        {ENOSYS, true},     // "Function not implemented": FUSE without chmod
        {EPERM, true},      // vfat mounted for another user
        {EOPNOTSUPP, true}, // some network shares
        {EIO, false},       // a real fault stays one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        QTemporaryDir folder;
        const QString target = brokenfiles::writeFile(folder.path(), QStringLiteral("framed.jpg"), "earlier");
        ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        fchmodRefusal.store(c.refusal);
        const Reason error = AtomicFile::write(target, QByteArray("again"));
        fchmodRefusal.store(0);
        EXPECT_EQ(error.isEmpty(), c.written) << error.text().toStdString();
        EXPECT_EQ(brokenfiles::readFile(target), c.written ? QByteArray("again") : QByteArray("earlier"));
        EXPECT_EQ(
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
    }
}
