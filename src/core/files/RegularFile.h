#pragma once

#include "core/i18n/Reason.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What a checked read found: the bytes, or why there are none. `size` and
// `modified` describe the file that was read (from the open file itself, so
// they belong to exactly these bytes).
struct FileRead {
    QByteArray bytes;
    Reason error; // empty when the file was read
    qint64 size = -1;
    QDateTime modified;

    bool ok() const { return error.isEmpty(); }
};

// The one way the program reads a file named by the user or by its data
// (photos, logos, fonts, presets, settings): only a regular file (symbolic
// links followed) is opened, and only up to a size limit, so a pipe, a device
// such as /dev/zero or a runaway file can neither block the reader nor use up
// the memory. Nothing here depends on the file's format. Blocking I/O: call it
// off the UI thread for anything but small files.
class RegularFile {
public:
    static constexpr qint64 kPhotoLimit = 512LL * 1024 * 1024;
    static constexpr qint64 kLogoLimit = 32LL * 1024 * 1024;
    // Fonts, presets and the program's own settings files.
    static constexpr qint64 kSettingsLimit = 64LL * 1024 * 1024;

    // The whole file, or the reason it was not read ("It is not a regular
    // file", "The file is larger than 512 MB", ...). A path in FilePath's
    // encoding.
    static FileRead read(const QString& path, qint64 limit);

    // The same checks without reading: the size and modification time of the
    // regular file at path, or the reason.
    static FileRead inspect(const QString& path, qint64 limit);

    // At most the first `length` bytes of a regular file of any size (a
    // file's header, a JPEG's metadata), with the same checks as read()
    // except the size limit; `size` is the whole file's.
    static FileRead readHead(const QString& path, qint64 length);

    // The reason for an errno value of a file operation ("Permission
    // denied", "No space left on the device").
    static Reason systemErrorText(int error);

    // "512 MB" for the photo limit.
    static QString limitText(qint64 limit);
};
