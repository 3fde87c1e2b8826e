#pragma once

#include "core/photos/InfoRow.h"

#include <QDateTime>
#include <QSize>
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
    // "75mm": FocalLengthIn35mmFilm, else the focal length times the crop
    // factor of the sensor size the focal plane resolution gives.
    std::optional<QString> focalLength35;
    // "-0.3 EV", "+1 EV", "0 EV".
    std::optional<QString> exposureBias;
    // The Fujifilm film simulation ("Classic Chrome").
    std::optional<QString> filmSimulation;
    // What the image library decoded ("jpeg", "heif", "raw", ...).
    std::optional<QString> format;
    // The block grid of a JPEG photo's coded data in upright pixels (16 x 16
    // for 4:2:0); absent for other formats. Where a frame can keep its data.
    std::optional<QSize> jpegBlockGrid;
    InfoRowList showInfo = makeInfoRowList();

    // Fills the entity from the image library's information map ("width",
    // "height", "exif") and builds the display rows. The file's name and size
    // are always taken; the size on disk wins over the handed-in one whenever
    // the file can be looked at. Safe on a worker thread (touches only *this).
    void initExifData(const QVariantMap& infoMap, const std::optional<QDateTime>& lastModified,
                      const std::optional<qint64>& fileSize, const QString& filePath);

    // An EXIF date "YYYY:MM:DD HH:MM:SS" as a local date-time; absent for an
    // absent text, a shorter one, non-numeric fields or an impossible date.
    static std::optional<QDateTime> convertToDateTime(const std::optional<QString>& text);

    // An exposure compensation in EV as the frame prints it: one decimal,
    // signed unless zero, no ".0" ("-0.3 EV", "+1 EV", "0 EV").
    static QString formatExposureBias(double ev);

    // The flash row's values.
    static QString flashFiredValue() { return QStringLiteral("Fired"); }
    static QString flashNotFiredValue() { return QStringLiteral("Not fired"); }

    // A new display list from the current fields (not stored).
    InfoRowList _getShowInfo() const;
    // Builds the display list anew, stores it in showInfo and returns it.
    InfoRowList setAndGetOriginShowInfo();
};
