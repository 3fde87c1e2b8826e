#pragma once

#include <QString>

// A camera maker, model or lens as the photo names it ("NIKON CORPORATION",
// "ILCE-7M4"), and the name the frame prints instead ("Nikon", "α7 IV").
struct NameOverride {
    QString from;
    QString to;
    bool operator==(const NameOverride&) const = default;
};
