/*
 * Reads and writes one JSON object per file with Qt. read reports a missing file as not existing
 * and with no error, and turns each other problem (not a regular file, over 4 MiB, unreadable, bad
 * JSON, not an object) into a Reason. write creates the folder, then writes indented JSON through
 * QSaveFile, which replaces the old file only on commit.
 */
#include "core/files/JsonFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

namespace {

// Far above any settings file the program writes; a larger file is not one of
// them and is not read into memory.
constexpr qint64 sizeLimit = 4 * 1024 * 1024;

} // namespace

namespace JsonFile {

Content read(const QString& path) {
    Content content;
    const QFileInfo info(path);
    // A missing file returns exists false, an empty object and an empty error.
    if (!info.exists())
        return content;
    content.exists = true;
    if (!info.isFile()) {
        content.error = Reason(Reason::Key::jsonNotRegularFile);
        return content;
    }
    if (info.size() > sizeLimit) {
        content.error = Reason(Reason::Key::jsonTooLarge);
        return content;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.error = Reason::plain(file.errorString());
        return content;
    }
    // Reading stops at sizeLimit + 1 bytes, in case the file grew after the size check.
    const QByteArray bytes = file.read(sizeLimit + 1);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        content.error = Reason::plain(parseError.errorString());
        return content;
    }
    if (!document.isObject()) {
        content.error = Reason(Reason::Key::jsonNotObject);
        return content;
    }
    content.object = document.object();
    return content;
}

bool write(const QString& path, const QJsonObject& object, QString* error) {
    const QString folder = QFileInfo(path).path();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("cannot create the folder ") + folder;
        return false;
    }
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
    QSaveFile file(path);
    // QSaveFile writes to a temporary and renames it only in commit; on any failure the old file
    // stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace JsonFile
