#pragma once

#include <QByteArray>
#include <QString>

// The encoded thumbnail (300 pixels wide); empty until the import has made it.
struct ImageThumbnail {
    QByteArray bytes;
    // Why the import could not make it (the file is unreadable, not a photo,
    // too large); empty while it is being made and once it is made. Such a
    // photo is not composed again: the reason stands for it.
    QString error;

    bool unreadable() const { return !error.isEmpty(); }
};
