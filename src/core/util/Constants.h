#pragma once

#include "core/files/AppPaths.h"

#include <QString>

// Fixed values shared across the program.
class Constants {
public:
    // The one date-time pattern of every date text the program shows or writes.
    static inline const QString dateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

    // The user's own logos: the list file and the folder of their images, in
    // the user's data folder (absolute; resolved at each call, so they follow
    // QUORVEL_HOME).
    static QString cstomLogoDataFile() { return AppPaths::configDir() + QStringLiteral("/logo_data.json"); }
    // With the trailing separator: image file names are appended directly.
    static QString customLogoDir() { return AppPaths::configDir() + QStringLiteral("/images/"); }
};
