#pragma once

#include "InfoRow.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// What the program knows about one imported photo file, turned into display
// texts once at import. Every field but fileName and showInfo may be absent.
class PhotoBasicEntity {
public:
    QString fileName;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<qint64> fileSize;
    std::optional<QDateTime> lastModified;
    std::optional<QVariantMap> exif;
    std::optional<QString> make;
    std::optional<QString> model;
    std::optional<QString> software;
    std::optional<QDateTime> shootDateTime;
    std::optional<bool> flash; // absent, fired (true), not fired (false)
    std::optional<QString> focalLength;
    std::optional<QString> exposureTime;
    std::optional<QString> fNumber;
    std::optional<QString> isoSpeed;
    std::optional<QString> lensMake;
    std::optional<QString> lensModel;
    std::optional<QString> latitude;
    std::optional<QString> longitude;
    std::optional<QString> gpsInfo;
    InfoRowList showInfo = makeInfoRowList();
};
