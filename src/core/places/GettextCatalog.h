#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// One compiled gettext message catalog (a .mo file), read whole into memory.
// Lookups need no process locale, so any thread can ask any language.
class GettextCatalog {
public:
    // The catalog in the file; an empty catalog when the file is missing,
    // larger than a catalog can sensibly be or not a well-formed .mo file.
    static GettextCatalog load(const QString& path);
    // The catalog in `data`; empty when it is not a well-formed .mo file.
    static GettextCatalog fromData(const QByteArray& data);

    // The translation of `id`; the empty text when the catalog has none.
    QString translate(const QByteArray& id) const { return _entries.value(id); }
    qsizetype size() const { return _entries.size(); }
    bool isEmpty() const { return _entries.isEmpty(); }

private:
    QHash<QByteArray, QString> _entries;
};
