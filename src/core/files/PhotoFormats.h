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
    // "jpe", "heic", "heif", "hif", "png", "tif", "tiff", "webp", then the
    // camera RAW files' (rawExtensions).
    static QStringList acceptedExtensions();
    // Canon CR2 and CR3, Nikon NEF, Sony ARW, Fujifilm RAF, Panasonic RW2,
    // Olympus ORF, Pentax PEF and DNG: framed from the JPEG preview they
    // hold (the image library's business), exported as JPEG.
    static QStringList rawExtensions();
    // The formats as a reader names them: "JPEG, HEIC, PNG, TIFF, WebP and
    // camera RAW".
    static QString formatNames();
    // Whether the path names a camera RAW file.
    static bool isRaw(const QString& path);
    // Whether the path ends in "." and one of the extensions.
    static bool isAccepted(const QString& path);

    struct Split {
        QStringList accepted; // in their given order and letter case
        QStringList refused;
    };
    static Split split(const QStringList& paths);
};
