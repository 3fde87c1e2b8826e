#pragma once

#include "core/i18n/Reason.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <optional>

// The encoded thumbnail (300 pixels wide); empty until the import has made it.
struct ImageThumbnail {
    QByteArray bytes;
    // Why the import could not make it (the file is unreadable, not a photo,
    // too large); empty while it is being made and once it is made. Such a
    // photo is not composed again: the reason stands for it.
    Reason error;

    // The photo's dominant colour, worked out from the thumbnail when a
    // frame's background first asks for it.
    mutable std::optional<QColor> dominantColour;

    bool unreadable() const { return !error.isEmpty(); }
};
