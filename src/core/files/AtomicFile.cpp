/*
 * Writes a file through an unnamed O_TMPFILE descriptor when the folder's file system allows one
 * and no test hook is set, and otherwise through a named temporary created with O_EXCL. Either way
 * the bytes are written in full, given the old target's mode and synced, and only then linked or
 * renamed to the target. Named temporaries sit in a mutex-guarded set from before they are created
 * until they are renamed or unlinked, which lets removePendingTemporaries delete them on a stop
 * signal. Their names carry the writer's process id, which isTemporaryName parses and
 * removeLeftovers uses to spare the files of processes that still run.
 */
#include "core/files/AtomicFile.h"

#include "core/files/FileDescriptor.h"
#include "core/files/FilePath.h"
#include "core/files/RegularFile.h"

#include <QRandomGenerator>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The pattern of a named temporary is the prefix, the decimal pid, '-', kRandomLength letters or
// digits, then the suffix. The leading dot hides these files in ordinary listings, and
// isTemporaryName accepts exactly this layout.
const QByteArray kPrefix = ".quorvel-";
const QByteArray kSuffix = ".part";
constexpr int kRandomLength = 8;

// The named temporary files being written, for removal when the program is
// told to stop.
std::mutex pendingMutex;
// Each path is inserted before open(2) or linkat creates the file and erased once the file is
// renamed or unlinked, so a stop at any moment finds every named temporary that could be left.
std::set<std::string> pending;

std::mutex hookMutex;
// Empty unless a test set it; while it is set, write skips O_TMPFILE and always uses a named file.
std::function<void(const QByteArray&)> namedHook;

// Returns a copy taken under the lock, so the caller can run the hook without holding hookMutex.
std::function<void(const QByteArray&)> currentHook() {
    std::lock_guard lock(hookMutex);
    return namedHook;
}

void registerPending(const QByteArray& path) {
    std::lock_guard lock(pendingMutex);
    pending.insert(path.toStdString());
}

void unregisterPending(const QByteArray& path) {
    std::lock_guard lock(pendingMutex);
    pending.erase(path.toStdString());
}

// The temporary goes into the target's own folder so that rename and link stay on one file system:
// "a/b" gives "a", "/x" gives "/" and a bare "x" gives ".".
QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    if (slash == 0)
        return "/";
    return path.left(slash);
}

// For folder "dir" and pid 4242 the result is "dir/.quorvel-4242-", then 8 random letters or
// digits, then ".part". The sizeof minus 1 leaves out the array's terminating zero, so that zero
// is never picked.
QByteArray temporaryPath(const QByteArray& folder) {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray random;
    for (int i = 0; i < kRandomLength; ++i)
        random.append(alphabet[QRandomGenerator::global()->bounded(int(sizeof(alphabet) - 1))]);
    return folder + '/' + kPrefix + QByteArray::number(qint64(::getpid())) + '-' + random + kSuffix;
}

// Reads errno, so it must run before any later system call overwrites it.
Reason errorText() {
    // Every path here is in the target's folder.
    if (errno == ENOENT)
        return Reason(Reason::Key::folderMissing);
    return RegularFile::systemErrorText(errno);
}

// All of bytes, then onto the disk.
Reason writeAll(int fd, const QByteArray& bytes, const std::optional<mode_t>& mode) {
    // This loops because write(2) may take fewer bytes than it was asked for; EINTR repeats the
    // call, and any other error stops with errno's text.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return errorText();
        }
        done += wrote;
    }
    // File systems without modes (vfat through FUSE, some shares) refuse to
    // set them; the file is written all the same.
    if (mode && ::fchmod(fd, *mode) != 0 && errno != ENOSYS && errno != EPERM && errno != EOPNOTSUPP)
        return errorText();
    // EINVAL from fsync means the descriptor cannot be synced, and the data is then taken as
    // written.
    if (::fsync(fd) != 0 && errno != EINVAL)
        return errorText();
    return {};
}

const Reason kExists(Reason::Key::fileExists);

// Gives the complete temporary file the target's name without replacing a
// file that has it: atomically where the file system can, else by a hard
// link, else (vfat) after a last look. 0 or an errno value.
int renameWithoutReplacing(const QByteArray& temporary, const QByteArray& target) {
    // RENAME_NOREPLACE fails with EEXIST whenever the target exists at the moment of the rename.
    // EINVAL, ENOSYS or EOPNOTSUPP mean the kernel or file system lacks it, and a hard link is
    // tried next; any other error is returned unchanged.
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // link(2) also refuses an existing name. On success the temporary name is dropped and the
    // target names the same inode.
    if (::link(temporary.constData(), target.constData()) == 0) {
        ::unlink(temporary.constData());
        return 0;
    }
    if (errno == EEXIST)
        return EEXIST;
    // This is the last resort where neither call exists. lstat also counts a dangling symbolic
    // link as an existing target, and only a missing name goes on to the plain rename.
    struct stat existing {};
    if (::lstat(target.constData(), &existing) == 0)
        return EEXIST;
    return ::rename(temporary.constData(), target.constData()) == 0 ? 0 : errno;
}

// Renames the complete temporary file over the target (or, keeping an
// existing target, to it); removes it on failure.
Reason moveIntoPlace(const QByteArray& temporary, const QByteArray& target, AtomicFile::IfExists ifExists,
                     bool* existed) {
    // keep goes through renameWithoutReplacing, while replace uses rename(2), which swaps the
    // target in one step; both give 0 or an errno value.
    const int failure = ifExists == AtomicFile::IfExists::keep
                            ? renameWithoutReplacing(temporary, target)
                            : (::rename(temporary.constData(), target.constData()) == 0 ? 0 : errno);
    if (failure != 0) {
        // errno is set back to this failure so that errorText describes the rename and not some
        // other call.
        errno = failure;
        const Reason error = failure == EEXIST ? kExists : errorText();
        if (failure == EEXIST && existed)
            *existed = true;
        ::unlink(temporary.constData());
        unregisterPending(temporary);
        return error;
    }
    // After the rename the temporary's path names the finished target, so it must leave pending or
    // a stop signal would unlink the new file.
    unregisterPending(temporary);
    return {};
}

// These open(2) errors mean there are no unnamed files here, and write falls back to a named
// temporary; any other error, such as a missing folder or a refused permission, is returned at
// once.
bool unnamedUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

} // namespace

Reason AtomicFile::write(const QString& path, const QByteArray& bytes, IfExists ifExists, bool* existed) {
    // Reset first so that every early return leaves it false unless an existing target is actually
    // found.
    if (existed)
        *existed = false;
    if (path.isEmpty())
        return Reason(Reason::Key::noTargetPath);
    // The native bytes keep names with non-UTF-8 bytes exactly as they are on disk.
    const QByteArray target = FilePath::toNative(path);
    const QByteArray folder = folderOf(target);
    std::optional<mode_t> mode;
    struct stat existing {};
    // Only a replaced regular file passes its permission bits on, and stat follows a symbolic link
    // to the file it points to. With keep, or with no such file, the new file gets 0666 minus the
    // umask.
    if (ifExists == IfExists::replace && ::stat(target.constData(), &existing) == 0 &&
        S_ISREG(existing.st_mode))
        mode = existing.st_mode & 07777;

    // The hook is read once, so one write sees one hook even if a test changes it meanwhile.
    const std::function<void(const QByteArray&)> hook = currentHook();
    // Unnamed first: nothing is left behind however the program ends.
    if (!hook) {
        // O_TMPFILE opens the folder itself and gives back a file that has no name.
        FileDescriptor fd(::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (fd.get() >= 0) {
            const Reason error = writeAll(fd.get(), bytes, mode);
            if (!error.isEmpty())
                return error;
            // Linking through /proc/self/fd with AT_SYMLINK_FOLLOW names the open unnamed file,
            // which needs /proc to be mounted.
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd.get());
            if (ifExists == IfExists::keep) {
                // Linking the finished file to its name never replaces one.
                if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) ==
                    0) {
                    // If close reports a failure, the name just made is unlinked again, so a file
                    // whose data a share may have lost does not stay as the target.
                    if (fd.close() == 0)
                        return {};
                    const Reason closeError = errorText();
                    ::unlink(target.constData());
                    return closeError;
                }
                // The target existed or appeared during the write; nothing is left behind, because
                // the unnamed file disappears when fd closes.
                if (errno == EEXIST) {
                    if (existed)
                        *existed = true;
                    return kExists;
                }
                // No /proc: written again under a name below.
            }
            // linkat never replaces a name, so the finished file first gets a temporary name and
            // rename then puts it in place; the name is in pending before the link makes it exist.
            const QByteArray temporary = temporaryPath(folder);
            registerPending(temporary);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW) ==
                0) {
                if (fd.close() != 0) {
                    const Reason closeError = errorText();
                    ::unlink(temporary.constData());
                    unregisterPending(temporary);
                    return closeError;
                }
                return moveIntoPlace(temporary, target, ifExists, existed);
            }
            // The link failed (for example without /proc); the unnamed file is discarded when fd
            // goes out of scope, and the bytes are written again to a named file below.
            unregisterPending(temporary);
            // No /proc: written again under a name below.
        } else if (!unnamedUnsupported(errno)) {
            // The error is returned rather than retried with a named file.
            return errorText();
        }
    }

    // The named route serves writes with a test hook, file systems without O_TMPFILE, and systems
    // without /proc.
    const QByteArray temporary = temporaryPath(folder);
    registerPending(temporary);
    // O_EXCL refuses an existing file, so a clash of random names never writes into another
    // writer's temporary.
    FileDescriptor fd(::open(temporary.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
        unregisterPending(temporary);
        return errorText();
    }
    // Called once the file exists and is in pending, before any byte is written.
    if (hook)
        hook(temporary);
    Reason error = writeAll(fd.get(), bytes, mode);
    // close is checked even after fsync, because a share may report a failed write only here; the
    // first error found is the one kept.
    if (fd.close() != 0 && error.isEmpty())
        error = errorText();
    if (!error.isEmpty()) {
        ::unlink(temporary.constData());
        unregisterPending(temporary);
        return error;
    }
    return moveIntoPlace(temporary, target, ifExists, existed);
}

// ".quorvel-4242-aB3dE9fQ.part" gives pid 4242. The middle splits at its first '-' into a positive
// number and exactly kRandomLength letters or digits.
bool AtomicFile::isTemporaryName(const QByteArray& fileName, qint64* pid) {
    if (!fileName.startsWith(kPrefix) || !fileName.endsWith(kSuffix))
        return false;
    const QByteArray middle = fileName.mid(kPrefix.size(), fileName.size() - kPrefix.size() - kSuffix.size());
    const qsizetype dash = middle.indexOf('-');
    // dash <= 0 rejects an empty pid, and exactly 8 characters must follow the first '-'.
    if (dash <= 0 || middle.size() - dash - 1 != kRandomLength)
        return false;
    bool ok = false;
    const qint64 writer = middle.left(dash).toLongLong(&ok);
    // The pid must be a positive number, because removeLeftovers passes it to kill, where 0 and
    // negative values address process groups.
    if (!ok || writer <= 0)
        return false;
    for (const char c : middle.mid(dash + 1)) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    }
    if (pid)
        *pid = writer;
    return true;
}

// A folder that cannot be opened gives 0.
int AtomicFile::removeLeftovers(const QString& folder) {
    const QByteArray native = FilePath::toNative(folder);
    DIR* dir = ::opendir(native.constData());
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        qint64 pid = 0;
        // This process's own temporaries may still be in use, so they are left to the pending set.
        if (!isTemporaryName(name, &pid) || pid == ::getpid())
            continue;
        // A process that still runs may still be writing it (another run
        // into the same folder).
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)
            continue;
        // Reached only when kill found no such process; a failed unlink is not counted.
        if (::unlink((native + '/' + name).constData()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

// Unlinks under pendingMutex and then clears the set, so a second call does nothing.
void AtomicFile::removePendingTemporaries() {
    std::lock_guard lock(pendingMutex);
    for (const std::string& path : pending)
        ::unlink(path.c_str());
    pending.clear();
}

// Setting an empty function turns the hook off, and write then tries O_TMPFILE again.
void AtomicFile::setNamedTemporaryHookForTesting(std::function<void(const QByteArray&)> hook) {
    std::lock_guard lock(hookMutex);
    namedHook = std::move(hook);
}
