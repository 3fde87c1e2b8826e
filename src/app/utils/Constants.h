#pragma once

#include <QDir>
#include <QString>

// Fixed values shared across the program.
class Constants {
public:
    // The one date-time pattern of every date text the program shows or writes.
    static inline const QString dateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

    // The user's own logos, relative to the working folder (resolved when a
    // file is opened, so they follow the folder the program runs in).
    static inline const QString cstomLogoDataFile =
        QStringLiteral("config") + QDir::separator() + QStringLiteral("logo_data.json");
    // With the trailing separator: image file names are appended directly.
    static inline const QString customLogoDir =
        QStringLiteral("config") + QDir::separator() + QStringLiteral("images") + QDir::separator();
};
