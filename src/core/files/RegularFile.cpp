#include "core/files/RegularFile.h"

#include "core/files/FileDescriptor.h"
#include "core/files/FilePath.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QDateTime modificationTime(const struct stat& info) {
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(info.st_mtim.tv_sec) * 1000 +
                                          info.st_mtim.tv_nsec / 1000000);
}

// The checks that hold for the path and, again, for the opened file (the
// path may have been swapped in between).
Reason problemWith(const struct stat& info, qint64 limit) {
    if (S_ISDIR(info.st_mode))
        return Reason(Reason::Key::isFolder);
    if (!S_ISREG(info.st_mode))
        return Reason(Reason::Key::notRegularFile);
    if (info.st_size > limit)
        return Reason(Reason::Key::fileTooLarge, {RegularFile::limitText(limit)});
    return {};
}

} // namespace

Reason RegularFile::systemErrorText(int error) {
    using Key = Reason::Key;
    switch (error) {
    case ENOENT:
        return Reason(Key::fileMissing);
    case ENOTDIR:
        return Reason(Key::pathFolderMissing);
    case EACCES:
    case EPERM:
        return Reason(Key::permissionDenied);
    case ELOOP:
        return Reason(Key::tooManyLinks);
    case ENAMETOOLONG:
        return Reason(Key::nameTooLong);
    case EIO:
        return Reason(Key::ioError);
    case ENOSPC:
    case EDQUOT:
        return Reason(Key::diskFull);
    case EROFS:
        return Reason(Key::readOnlyDevice);
    default:
        return Reason::plain(QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString RegularFile::limitText(qint64 limit) {
    return QStringLiteral("%1 MB").arg(limit / (1024 * 1024));
}

FileRead RegularFile::inspect(const QString& path, qint64 limit) {
    FileRead result;
    if (path.isEmpty()) {
        result.error = Reason(Reason::Key::noFileName);
        return result;
    }
    struct stat info {};
    // stat follows symbolic links: a link to /dev/zero is judged by /dev/zero.
    if (::stat(FilePath::toNative(path).constData(), &info) != 0) {
        result.error = RegularFile::systemErrorText(errno);
        return result;
    }
    result.error = problemWith(info, limit);
    result.size = info.st_size;
    result.modified = modificationTime(info);
    return result;
}

namespace {

// Opens path without ever blocking (not even if a pipe took the file's place
// since the check) and checks the opened file again. Fills `result`'s size,
// time and error; the descriptor is returned, blocking again, when it is fine.
int openChecked(const QString& path, qint64 limit, FileRead& result) {
    const int fd = ::open(FilePath::toNative(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.error = RegularFile::systemErrorText(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.error = RegularFile::systemErrorText(errno);
        ::close(fd);
        return -1;
    }
    result.error = problemWith(info, limit);
    if (!result.ok()) {
        ::close(fd);
        return -1;
    }
    result.size = info.st_size;
    result.modified = modificationTime(info);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// One read(2) into `data`, tried again when a signal interrupted it: the
// count read (0 at the end), or -1 with errno set.
ssize_t readSome(int fd, char* data, qsizetype size) {
    for (;;) {
        const ssize_t got = ::read(fd, data, static_cast<size_t>(size));
        if (got >= 0 || errno != EINTR)
            return got;
    }
}
} // namespace

FileRead RegularFile::readHead(const QString& path, qint64 length) {
    constexpr qint64 anySize = std::numeric_limits<qint64>::max();
    FileRead result = inspect(path, anySize);
    if (!result.ok())
        return result;
    const FileDescriptor fd(openChecked(path, anySize, result));
    if (fd.get() < 0)
        return result;
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(std::clamp<qint64>(result.size, 0, std::max<qint64>(length, 0))));
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = readSome(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            result.error = RegularFile::systemErrorText(errno);
            return result;
        }
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    result.bytes = std::move(bytes);
    return result;
}

FileRead RegularFile::read(const QString& path, qint64 limit) {
    FileRead result = inspect(path, limit);
    if (!result.ok())
        return result;
    const FileDescriptor fd(openChecked(path, limit, result));
    if (fd.get() < 0)
        return result;

    // The file may grow while it is read: read what is there, never more
    // than the limit.
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(result.size));
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > limit) {
                result.error = Reason(Reason::Key::fileTooLarge, {limitText(limit)});
                return result;
            }
            bytes.resize(std::min<qint64>(limit + 1, bytes.size() + 64 * 1024));
        }
        const ssize_t got = readSome(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            result.error = RegularFile::systemErrorText(errno);
            return result;
        }
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    result.bytes = std::move(bytes);
    return result;
}
