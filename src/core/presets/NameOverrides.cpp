/*
 * Maps camera maker, model and lens names to the names a frame prints, through an index from each
 * trimmed, case-folded name to the first entry carrying it. The constructor builds that index;
 * replacement and forPhoto read it. load reads the JSON table from the config folder, falls back
 * to the built-in table when the file is missing or unreadable, and drops malformed, blank or
 * repeated entries before capping the count. save writes the entries back; check reports blank and
 * repeated names.
 */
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
#include <QSet>

Q_LOGGING_CATEGORY(lcNameOverrides, "NameOverrides")

namespace {

// Trimming and case folding make " sony " and "SONY" the same key.
QString normalized(const QString& name) {
    return name.trimmed().toCaseFolded();
}

} // namespace

NameOverrides::NameOverrides(QList<NameOverride> entries) : _entries(std::move(entries)) {
    _index.reserve(_entries.size());
    // A name blank after trimming gets no key, and a later duplicate keeps the earlier index, so
    // the first entry wins; both entries still stay in _entries and are saved.
    for (qsizetype i = 0; i < _entries.size(); ++i) {
        const QString key = normalized(_entries.at(i).from);
        if (!key.isEmpty() && !_index.contains(key))
            _index.insert(key, i);
    }
}

std::optional<QString> NameOverrides::replacement(const QString& name) const {
    // On a default-constructed table the index is empty, so every name gives nullopt.
    const auto found = _index.constFind(normalized(name));
    if (found == _index.cend())
        return std::nullopt;
    return _entries.at(*found).to;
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
        // A replacement equal to the photo's own name, such as the built-in "Canon" for "Canon",
        // is not reported; "CANON" would be, since the comparison here is exact.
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

NameOverrides NameOverrides::load(QList<Reason>* warnings) {
    const QString path = filePath();
    const JsonFile::Content content = JsonFile::read(path);
    if (!content.exists)
        return builtIn();
    const auto warn = [warnings](const Reason& warning) {
        qCWarning(lcNameOverrides).noquote() << warning;
        if (warnings)
            warnings->append(warning);
    };
    if (!content.error.isEmpty()) {
        warn(Reason(Reason::Key::overridesUnreadable, {path}, content.error));
        return builtIn();
    }
    // A missing or non-numeric version reads as 0 and is treated as current.
    const QJsonValue version = content.object.value(QStringLiteral("version"));
    if (version.toInt() > formatVersion)
        qCWarning(lcNameOverrides).noquote()
            << QStringLiteral("%1 was written by a newer version (%2); what this one knows of it is used")
                   .arg(path)
                   .arg(version.toInt());
    // The table as the user saved it; doubtful entries are left out. Names
    // are compared through a set, so a long table loads in linear time.
    const QJsonArray overrides = content.object.value(QStringLiteral("overrides")).toArray();
    QList<NameOverride> kept;
    QSet<QString> seen;
    qsizetype usable = 0;
    for (const QJsonValue& value : overrides) {
        const QJsonObject entry = value.toObject();
        const QJsonValue from = entry.value(QStringLiteral("from"));
        const QJsonValue to = entry.value(QStringLiteral("to"));
        // A value that is not an object becomes an empty object whose fields are not strings, so
        // it is skipped here too.
        if (!from.isString() || !to.isString())
            continue;
        const QString key = normalized(from.toString());
        if (key.isEmpty() || to.toString().trimmed().isEmpty() || seen.contains(key))
            continue;
        // usable counts every entry the cap alone would drop, and seen still grows past the cap,
        // so a repeat beyond it is not counted; 10050 distinct entries keep the first 10000 and
        // warn with 10050 and 10000.
        ++usable;
        seen.insert(key);
        if (kept.size() >= maxEntries)
            continue;
        kept.append({from.toString(), to.toString()});
    }
    if (usable > kept.size())
        warn(Reason(Reason::Key::overridesCut, {path, QString::number(usable), QString::number(maxEntries)}));
    return NameOverrides(kept);
}

bool NameOverrides::save(QString* error) const {
    const QString path = filePath();
    const JsonFile::Content existing = JsonFile::read(path);
    // A file that exists but cannot be read is copied aside before being replaced; the old backup
    // is removed first because QFile::copy does not overwrite. If the copy fails, nothing is
    // written.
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
    QSet<QString> seen;
    for (const NameOverride& entry : entries) {
        // Blank entries never reach seen, so they are never reported as duplicates.
        if (entry.from.trimmed().isEmpty() || entry.to.trimmed().isEmpty()) {
            result.incomplete = true;
            continue;
        }
        const QString key = normalized(entry.from);
        // Only the first repeated name is kept, trimmed; later ones still go into seen.
        if (result.duplicate.isEmpty() && seen.contains(key))
            result.duplicate = entry.from.trimmed();
        seen.insert(key);
    }
    return result;
}
