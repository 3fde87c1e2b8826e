#include "core/files/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAppPaths, "AppPaths")

namespace {

const QString kLogoFile = QStringLiteral("logo_data.json");
const QString kImages = QStringLiteral("images");

bool sameContent(const QString& a, const QString& b) {
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) ||
        first.size() != second.size())
        return false;
    return first.readAll() == second.readAll();
}

// Copies the old logo file and images into the new config folder. On
// failure everything this copy created is removed again and the reason is
// returned; the old folder is only read.
QString copyOldConfig(const QDir& source, const QDir& target, QStringList* copiedImages) {
    if (!QDir().mkpath(target.filePath(kImages)))
        return QStringLiteral("cannot create the folder ") + target.filePath(kImages);

    QStringList created;
    auto undo = [&created](const QString& reason) {
        for (const QString& path : std::as_const(created))
            QFile::remove(path);
        return reason;
    };
    const QDir sourceImages(source.filePath(kImages));
    const QFileInfoList images =
        sourceImages.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& image : images) {
        const QString to = target.filePath(kImages + QLatin1Char('/') + image.fileName());
        if (QFileInfo::exists(to)) {
            if (sameContent(image.filePath(), to)) {
                copiedImages->append(image.filePath());
                continue;
            }
            return undo(QStringLiteral("a different file is already at ") + to);
        }
        if (!QFile::copy(image.filePath(), to))
            return undo(QStringLiteral("cannot copy ") + image.filePath() + QStringLiteral(" to ") + to);
        created.append(to);
        copiedImages->append(image.filePath());
    }
    // The logo file goes last: once it is there the move counts as done.
    const QString to = target.filePath(kLogoFile);
    if (!QFile::copy(source.filePath(kLogoFile), to))
        return undo(QStringLiteral("cannot copy ") + source.filePath(kLogoFile) + QStringLiteral(" to ") +
                    to);
    return QString();
}

} // namespace

QString AppPaths::dataDir() {
    const QString home = qEnvironmentVariable("QUORVEL_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QDir(home).absolutePath());
    // A relative XDG_DATA_HOME is invalid and to be ignored, as the base
    // directory convention says.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg + QStringLiteral("/quorvel"));
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.local/share/quorvel"));
}

QString AppPaths::configDir() {
    return dataDir() + QStringLiteral("/config");
}

QString AppPaths::resolveStoredPath(const QString& stored) {
    if (stored.isEmpty() || QDir::isAbsolutePath(stored))
        return stored;
    return QDir::cleanPath(dataDir() + QLatin1Char('/') + stored);
}

QString AppPaths::toStoredPath(const QString& path) {
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return path;
    const QString base = dataDir() + QLatin1Char('/');
    const QString clean = QDir::cleanPath(path);
    return clean.startsWith(base) ? clean.mid(base.size()) : path;
}

AppPaths::OldConfigMoveResult AppPaths::moveOldConfig(const QString& workingFolder) {
    const QDir source(QDir(workingFolder).filePath(QStringLiteral("config")));
    const QDir target(configDir());
    if (!QFileInfo(source.filePath(kLogoFile)).isFile())
        return {};
    // Started inside the data folder (as run.sh used to do): nothing moves.
    if (target.exists() && source.canonicalPath() == target.canonicalPath())
        return {};

    OldConfigMoveResult result;
    if (QFileInfo::exists(target.filePath(kLogoFile))) {
        result.outcome = OldConfigMove::keptBoth;
        result.message = QStringLiteral("Custom logos in %1 are not moved: %2 already holds custom logos")
                             .arg(source.absolutePath(), target.absolutePath());
        qCWarning(lcAppPaths).noquote() << result.message;
        return result;
    }

    QStringList copiedImages;
    const QString problem = copyOldConfig(source, target, &copiedImages);
    if (!problem.isEmpty()) {
        result.outcome = OldConfigMove::failed;
        result.message =
            QStringLiteral("Custom logos in %1 could not be moved to %2 (%3); they stay where they are")
                .arg(source.absolutePath(), target.absolutePath(), problem);
        qCWarning(lcAppPaths).noquote() << result.message;
        return result;
    }

    // Everything is in its new place; only now does the old copy go. The
    // logo file first, so that a half-removed old folder is never moved again.
    QStringList leftOver;
    for (const QString& path : QStringList{source.filePath(kLogoFile)} + copiedImages) {
        if (!QFile::remove(path))
            leftOver.append(path);
    }
    source.rmdir(kImages);
    QDir(workingFolder).rmdir(QStringLiteral("config"));

    result.outcome = OldConfigMove::moved;
    result.message =
        QStringLiteral("Custom logos moved from %1 to %2").arg(source.absolutePath(), target.absolutePath());
    if (!leftOver.isEmpty())
        result.message +=
            QStringLiteral("; these old files could not be removed: ") + leftOver.join(QStringLiteral(", "));
    qCInfo(lcAppPaths).noquote() << result.message;
    return result;
}
