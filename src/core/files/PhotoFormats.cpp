#include "core/files/PhotoFormats.h"

QStringList PhotoFormats::acceptedExtensions() {
    return {QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("jpe"), QStringLiteral("heic"),
            QStringLiteral("heif"), QStringLiteral("hif"),  QStringLiteral("png"), QStringLiteral("tif"),
            QStringLiteral("tiff"), QStringLiteral("webp")};
}

QString PhotoFormats::formatNames() {
    return QStringLiteral("JPEG, HEIC, PNG, TIFF and WebP");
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
