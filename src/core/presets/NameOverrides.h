#pragma once

#include "core/i18n/Reason.h"
#include "core/presets/NameOverride.h"

class PhotoBasicEntity;

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The user's table of camera and lens names: what the photo says, and what the
// frame prints instead. One table for makers, models and lenses. Kept in
// name_overrides.json in the config folder; until the user saves a table of
// their own, the built-in one turns the makers' company names into the names
// photographers use.
class NameOverrides {
public:
    NameOverrides() = default;
    explicit NameOverrides(QList<NameOverride> entries);

    const QList<NameOverride>& entries() const { return _entries; }

    // The name the frame prints for `name`, when the table has one. Whole
    // names match, without regard to letter case or surrounding blanks; the
    // first entry wins.
    std::optional<QString> replacement(const QString& name) const;

    // What the table changes of a photo's maker, model and lens, by the key of
    // the row that carries each ("cameraBrand", "cameraModel", "lensModel"):
    // the photo's own name and its replacement. Names the table leaves as
    // they are do not appear.
    QHash<QString, NameOverride> forPhoto(const PhotoBasicEntity& photo) const;

    // The makers' company names as cameras write them.
    static NameOverrides builtIn();

    // configDir()/name_overrides.json.
    static QString filePath();
    // The file's table; the built-in table when there is no file. A file that
    // cannot be read gives the built-in table too, logged at WARNING (the
    // file is left as it is). A file of more than maxEntries names gives its
    // first maxEntries, with a warning (logged, and in *warnings).
    static NameOverrides load(QList<Reason>* warnings = nullptr);
    // Writes the table atomically (an unreadable file it replaces is kept as
    // name_overrides.json.bak). False, with the reason, when nothing was
    // written.
    bool save(QString* error = nullptr) const;

    // Entries with an empty name on either side or a name listed before are
    // left out; the problems found, for the dialog to show.
    struct Check {
        bool incomplete = false;
        QString duplicate; // the first name listed twice
    };
    static Check check(const QList<NameOverride>& entries);

    // The file's own format: {"version": 1, "overrides": [{"from", "to"}]}.
    static constexpr int formatVersion = 1;
    // Far more names than anyone's cameras and lenses; the table is looked
    // up for every photo and shown whole in the dialog.
    static constexpr int maxEntries = 10000;

private:
    QList<NameOverride> _entries;
    // The entry each name (trimmed, case-folded) finds: the first of it.
    QHash<QString, qsizetype> _index;
};
