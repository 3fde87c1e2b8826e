#pragma once

#include <QByteArray>

// The encoded thumbnail (300 pixels wide); empty until the import has made it.
struct ImageThumbnail {
    QByteArray bytes;
};
