/*
 * Decides from a path's lower-cased extension whether it is a photo the program takes and whether
 * it is a camera RAW file. split sorts a list of paths by isAccepted, keeping the order within
 * each list.
 */
#include "core/files/PhotoFormats.h"

QStringList PhotoFormats::acceptedExtensions() {
    const QStringList pictures{QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("jpe"),
                               QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("hif"),
                               QStringLiteral("png"),  QStringLiteral("tif"),  QStringLiteral("tiff"),
                               QStringLiteral("webp")};
    // The RAW extensions are appended from rawExtensions, so isRaw and isAccepted share one list.
    return pictures + rawExtensions();
}

QStringList PhotoFormats::rawExtensions() {
    return {QStringLiteral("cr2"), QStringLiteral("cr3"), QStringLiteral("nef"),
            QStringLiteral("arw"), QStringLiteral("raf"), QStringLiteral("rw2"),
            QStringLiteral("orf"), QStringLiteral("pef"), QStringLiteral("dng")};
}

QString PhotoFormats::formatNames() {
    return QStringLiteral("JPEG, HEIC, PNG, TIFF, WebP and camera RAW");
}

bool PhotoFormats::isRaw(const QString& path) {
    const QString lower = path.toLower();
    for (const QString& extension : rawExtensions()) {
        // Matching '.' plus the extension accepts "X.JPG" but not a name that is only "jpg"; the
        // list is rebuilt on each call.
        if (lower.endsWith(QLatin1Char('.') + extension))
            return true;
    }
    return false;
}

bool PhotoFormats::isAccepted(const QString& path) {
    const QString lower = path.toLower();
    for (const QString& extension : acceptedExtensions()) {
        if (lower.endsWith(QLatin1Char('.') + extension))
            return true;
    }
    return false;
}

PhotoFormats::Split PhotoFormats::split(const QStringList& paths) {
    Split split;
    for (const QString& path : paths)
        (isAccepted(path) ? split.accepted : split.refused) << path;
    return split;
}
