#pragma once

#include "core/i18n/Reason.h"
#include <QByteArray>

#include <QString>

#include <functional>

// Writes a file whole or not at all: the bytes go to a temporary file in the
// target's folder, which is renamed over the target once complete. Where the
// file system has unnamed temporary files (ext4, xfs, btrfs, tmpfs) the file
// has no name until it is complete; elsewhere (vfat and exFAT cards, many
// network shares) it is named ".quorvel-<pid>-<random>.part", so that what an
// interrupted run leaves behind can be recognised and removed later. Paths
// are in FilePath's encoding.
class AtomicFile {
public:
    enum class IfExists {
        replace, // an existing target is replaced (keeping its permissions)
        keep,    // an existing target stays as it is; nothing is written
    };

    // Empty on success, else why ("No space left on the device", ...). An
    // existing target keeps its permissions (where the file system has
    // them) and is replaced only by a complete file. With IfExists::keep a
    // target that exists, also one made while the bytes were written, is
    // left alone: *existed is set and the result is not empty.
    static Reason write(const QString& path, const QByteArray& bytes, IfExists ifExists = IfExists::replace,
                        bool* existed = nullptr);

    // Removes the temporary files of this naming pattern in folder whose
    // writing process no longer runs. Returns how many went.
    static int removeLeftovers(const QString& folder);

    // Whether a file name follows the temporary naming pattern; its writer's
    // process id in *pid.
    static bool isTemporaryName(const QByteArray& fileName, qint64* pid = nullptr);

    // Removes the named temporary files this process is writing right now:
    // for a program that is told to stop (SIGINT, SIGTERM, SIGHUP) and will
    // not finish them.
    static void removePendingTemporaries();

    // For tests of the named temporary files: while a hook is set, every
    // write uses one (as on vfat) and the hook is called with its path once
    // it exists, before anything is written into it.
    static void setNamedTemporaryHookForTesting(std::function<void(const QByteArray&)> hook);
};
