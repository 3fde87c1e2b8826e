// The name overrides file on arbitrary contents. Reading it returns a table,
// never crashes: at most maxEntries names, none empty, none listed twice,
// each name finding its own replacement (the first of it); and a table that
// is saved and read again is the same table.
#include "FuzzCheck.h"

#include "core/files/AppPaths.h"
#include "core/presets/NameOverrides.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    // A data folder of its own for the whole run (never the user's).
    static QTemporaryDir folder;
    FUZZ_CHECK(folder.isValid(), "no temporary folder");
    qputenv("QUORVEL_HOME", QFile::encodeName(folder.path()));
    FUZZ_CHECK(QDir().mkpath(AppPaths::configDir()), "cannot make the config folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QFile::remove(NameOverrides::filePath() + QStringLiteral(".bak"));
    {
        QFile file(NameOverrides::filePath());
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the table");
        file.write(bytes);
    }
    QList<Reason> warnings;
    const NameOverrides table = NameOverrides::load(&warnings);
    const QList<NameOverride>& entries = table.entries();
    FUZZ_CHECK(entries.size() <= NameOverrides::maxEntries, "more names than the table holds");
    const NameOverrides::Check check = NameOverrides::check(entries);
    FUZZ_CHECK(!check.incomplete, "an empty name was kept");
    FUZZ_CHECK(check.duplicate.isEmpty(), "a name was kept twice");
    for (const NameOverride& entry : entries)
        FUZZ_CHECK(table.replacement(entry.from) == entry.to, "a name does not find its replacement");

    QString error;
    FUZZ_CHECK(table.save(&error), "a table read cannot be saved");
    FUZZ_CHECK(NameOverrides::load().entries() == entries, "a table changed on the way through its file");
    return 0;
}
