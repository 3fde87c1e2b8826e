#pragma once

#include <QByteArray>
#include <QString>

// The encoded thumbnail (300 pixels wide); empty until the import has made it.
struct ImageThumbnail {
    QByteArray bytes;
    // Why the import could not read the photo; empty while it is being read
    // and once it has been.
    QString error;

    bool unreadable() const { return !error.isEmpty(); }
};
