#include "core/presets/NameOverrides.h"

#include "core/files/AppPaths.h"
#include "core/files/JsonFile.h"
#include "core/frame/FrameKeys.h"
#include "core/photos/PhotoBasicEntity.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNameOverrides, "NameOverrides")

namespace {

QString normalized(const QString& name) {
    return name.trimmed().toCaseFolded();
}

} // namespace

std::optional<QString> NameOverrides::replacement(const QString& name) const {
    const QString key = normalized(name);
    if (key.isEmpty())
        return std::nullopt;
    for (const NameOverride& entry : _entries) {
        if (normalized(entry.from) == key)
            return entry.to;
    }
    return std::nullopt;
}

QHash<QString, NameOverride> NameOverrides::forPhoto(const PhotoBasicEntity& photo) const {
    QHash<QString, NameOverride> changes;
    // The brand text comes from the maker, as its row does.
    const std::pair<const QString&, const std::optional<QString>&> names[] = {
        {FrameKeys::cameraBrand, photo.make},
        {FrameKeys::cameraModel, photo.model},
        {FrameKeys::lensModel, photo.lensModel},
    };
    for (const auto& [key, name] : names) {
        if (!name)
            continue;
        const std::optional<QString> to = replacement(*name);
        if (to && *to != *name)
            changes.insert(key, {*name, *to});
    }
    return changes;
}

NameOverrides NameOverrides::builtIn() {
    // The user can change every one of them; the ones that are already
    // written well are listed so that the table shows where to do it.
    return NameOverrides({
        {QStringLiteral("NIKON CORPORATION"), QStringLiteral("Nikon")},
        {QStringLiteral("OLYMPUS IMAGING CORP."), QStringLiteral("Olympus")},
        {QStringLiteral("OM Digital Solutions"), QStringLiteral("OM System")},
        {QStringLiteral("SONY"), QStringLiteral("Sony")},
        {QStringLiteral("FUJIFILM"), QStringLiteral("Fujifilm")},
        {QStringLiteral("PENTAX RICOH IMAGING"), QStringLiteral("Pentax")},
        {QStringLiteral("Panasonic"), QStringLiteral("Panasonic")},
        {QStringLiteral("Canon"), QStringLiteral("Canon")},
        {QStringLiteral("LEICA CAMERA AG"), QStringLiteral("Leica")},
        {QStringLiteral("Hasselblad"), QStringLiteral("Hasselblad")},
        {QStringLiteral("DJI"), QStringLiteral("DJI")},
        {QStringLiteral("Apple"), QStringLiteral("Apple")},
    });
}

QString NameOverrides::filePath() {
    return AppPaths::configDir() + QStringLiteral("/name_overrides.json");
}

NameOverrides NameOverrides::load() {
    const QString path = filePath();
    const JsonFile::Content content = JsonFile::read(path);
    if (!content.exists)
        return builtIn();
    if (!content.error.isEmpty()) {
        qCWarning(lcNameOverrides).noquote()
            << QStringLiteral("The name overrides in %1 cannot be read (%2); the built-in ones are used")
                   .arg(path, content.error);
        return builtIn();
    }
    const QJsonValue version = content.object.value(QStringLiteral("version"));
    if (version.toInt() > formatVersion)
        qCWarning(lcNameOverrides).noquote()
            << QStringLiteral("%1 was written by a newer version (%2); what this one knows of it is used")
                   .arg(path)
                   .arg(version.toInt());
    QList<NameOverride> entries;
    for (const QJsonValue& value : content.object.value(QStringLiteral("overrides")).toArray()) {
        const QJsonObject entry = value.toObject();
        const QJsonValue from = entry.value(QStringLiteral("from"));
        const QJsonValue to = entry.value(QStringLiteral("to"));
        if (from.isString() && to.isString())
            entries.append({from.toString(), to.toString()});
    }
    // The table as the user saved it; doubtful entries are left out.
    QList<NameOverride> kept;
    for (const NameOverride& entry : entries) {
        if (!entry.from.trimmed().isEmpty() && !entry.to.trimmed().isEmpty() &&
            !NameOverrides(kept).replacement(entry.from))
            kept.append(entry);
    }
    return NameOverrides(kept);
}

bool NameOverrides::save(QString* error) const {
    const QString path = filePath();
    const JsonFile::Content existing = JsonFile::read(path);
    if (existing.exists && !existing.error.isEmpty()) {
        const QString backup = path + QStringLiteral(".bak");
        QFile::remove(backup);
        if (!QFile::copy(path, backup)) {
            if (error)
                *error = QStringLiteral("cannot keep the unreadable file as ") + backup;
            return false;
        }
        qCWarning(lcNameOverrides).noquote() << "Unreadable name overrides kept as" << backup;
    }
    QJsonArray overrides;
    for (const NameOverride& entry : _entries)
        overrides.append(QJsonObject{{QStringLiteral("from"), entry.from}, {QStringLiteral("to"), entry.to}});
    const QJsonObject object{{QStringLiteral("version"), formatVersion},
                             {QStringLiteral("overrides"), overrides}};
    return JsonFile::write(path, object, error);
}

NameOverrides::Check NameOverrides::check(const QList<NameOverride>& entries) {
    Check result;
    QList<NameOverride> seen;
    for (const NameOverride& entry : entries) {
        if (entry.from.trimmed().isEmpty() || entry.to.trimmed().isEmpty()) {
            result.incomplete = true;
            continue;
        }
        if (result.duplicate.isEmpty() && NameOverrides(seen).replacement(entry.from))
            result.duplicate = entry.from.trimmed();
        seen.append(entry);
    }
    return result;
}
