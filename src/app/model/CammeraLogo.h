#pragma once

#include "DropdownOption.h"

#include <QByteArray>
#include <QString>

// A camera logo of the catalog: built-in (image compiled in) or the user's own
// (image file on disk at assetPath).
class CammeraLogo : public DropdownOption {
public:
    qint64 id = 0;
    QString assetPath;
    int width = 0;
    int height = 0;
    bool isCustom = false;
    QByteArray imageData; // built-in logos only
};
