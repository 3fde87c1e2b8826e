#pragma once

#include <QString>
#include <QStringList>

// Which files Quorvel takes as photos, judged by the name's extension (any
// letter case). Every way in asks here: a drop on the window, the file
// dialog, the program's command line ("Open with") and the batch program.
// What the files hold is checked later, by the image library.
class PhotoFormats {
public:
    // The extensions, in lower case and without the dot: "jpg", "jpeg",
    // "jpe", "heic", "heif", "hif", "png", "tif", "tiff", "webp".
    static QStringList acceptedExtensions();
    // The formats as a reader names them: "JPEG, HEIC, PNG, TIFF and WebP".
    static QString formatNames();
    // Whether the path ends in "." and one of the extensions.
    static bool isAccepted(const QString& path);

    struct Split {
        QStringList accepted; // in their given order and letter case
        QStringList refused;
    };
    static Split split(const QStringList& paths);
};
