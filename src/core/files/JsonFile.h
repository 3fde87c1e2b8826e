#pragma once

#include "core/i18n/Reason.h"

#include <QJsonObject>
#include <QString>

// The user's own small JSON files (name overrides, frame presets): one JSON
// object each, read whole and written atomically, so a crash or a full disk
// never leaves half a file.
namespace JsonFile {

struct Content {
    bool exists = false;
    QJsonObject object;
    Reason error; // why an existing file gave no object; empty otherwise
};

Content read(const QString& path);

// Creates the folder when needed; false with the reason when nothing was
// written (the file is then as it was).
bool write(const QString& path, const QJsonObject& object, QString* error);

} // namespace JsonFile
