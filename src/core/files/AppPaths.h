#pragma once

#include <QString>

// Where Quorvel keeps what the user makes and wants back on the next run
// (custom logos today). It is one folder per user, whatever folder the
// program was started in: an installed Quorvel started from the menu runs in
// the home folder, one started from a terminal anywhere. Every reader and
// writer of the user's files asks here.
class AppPaths {
public:
    // $QUORVEL_HOME when set, else $XDG_DATA_HOME/quorvel when that is an
    // absolute path, else ~/.local/share/quorvel. Absolute and clean; read
    // from the environment at each call and not created here.
    static QString dataDir();

    // dataDir()/config: the custom logo file (logo_data.json) and the custom
    // logo images (images/) live here.
    static QString configDir();

    // Paths kept inside the user's files are relative to dataDir() when they
    // point into it, so the folder can be moved (or QUORVEL_HOME changed)
    // without breaking them. resolveStoredPath turns a stored path into the
    // absolute one (absolute paths pass unchanged, empty stays empty);
    // toStoredPath is its inverse for paths inside dataDir() and leaves
    // every other path as it is.
    static QString resolveStoredPath(const QString& stored);
    static QString toStoredPath(const QString& path);

    enum class OldConfigMove {
        nothingToMove, // no config/logo_data.json in the working folder, or it is the data folder's own
        moved,         // moved into configDir(); the old files are gone
        keptBoth,      // configDir() already holds custom logos: the old ones are left where they are
        failed,        // copying failed: nothing changed in the old folder
    };
    struct OldConfigMoveResult {
        OldConfigMove outcome = OldConfigMove::nothingToMove;
        QString message; // what happened, for the log; empty for nothingToMove
    };

    // Earlier versions kept the custom logos in config/ under the working
    // folder. When workingFolder holds config/logo_data.json and configDir()
    // has no logo file yet, the logo file and the images/ folder are copied
    // there and only then removed from the old place; the copy is complete
    // or nothing is kept of it, and the old files are never removed unless
    // the copy is complete. Anything else in the old config/ is left alone.
    // Logs what it did.
    static OldConfigMoveResult moveOldConfig(const QString& workingFolder);
};
