// The information map of the image library turned into a photo's display
// rows and its frame texts, for maps the library never meant to send. The
// input is a JSON object (the map as it travels), or else "key=value" lines:
// width, height and format go to the top level, every other key is an EXIF
// tag; a line "noexif" leaves the "exif" map out.
#include "FuzzCheck.h"

#include "core/frame/BorderSettingInfo.h"
#include "core/photos/PhotoBasicEntity.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSet>

#include <cstdint>

namespace {

QVariantMap mapFrom(const QByteArray& bytes) {
    if (bytes.startsWith('{')) {
        const QJsonDocument document = QJsonDocument::fromJson(bytes);
        if (document.isObject()) {
            return document.object().toVariantMap();
        }
    }
    QVariantMap map;
    QVariantMap exif;
    bool withExif = true;
    for (const QByteArray& line : bytes.split('\n')) {
        const qsizetype at = line.indexOf('=');
        if (line == "noexif") {
            withExif = false;
            continue;
        }
        if (at < 0) {
            continue;
        }
        const QString key = QString::fromUtf8(line.left(at));
        const QString value = QString::fromUtf8(line.mid(at + 1));
        if (key == QLatin1String("width") || key == QLatin1String("height") ||
            key == QLatin1String("format")) {
            map.insert(key, value);
        } else {
            exif.insert(key, value);
        }
    }
    if (withExif) {
        map.insert(QStringLiteral("exif"), exif);
    }
    return map;
}

const QStringList kRowOrder{"fileName",    "fileSize",     "lastModified", "imageSize",     "cameraMake",
                            "cameraBrand", "cameraModel",  "software",     "shootDateTime", "flashLight",
                            "focalLength", "exposureTime", "fNumber",      "isoSpeed",      "lensMake",
                            "lensModel",   "gpsInfo"};
const QSet<QString> kOptionalRows{"fileSize", "lastModified", "lensMake", "gpsInfo"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QVariantMap info = mapFrom(bytes);
    const QDateTime modified(QDate(2024, 3, 2), QTime(10, 22, 33));
    PhotoBasicEntity entity;
    // A path that is no file: the handed-in size is kept.
    entity.initExifData(info, modified, static_cast<qint64>(size) * 1000,
                        QStringLiteral("/nonexistent/photo.jpg"));

    FUZZ_CHECK(entity.fileName == QLatin1String("photo.jpg"), "file name lost");
    FUZZ_CHECK(entity.fileSize == static_cast<qint64>(size) * 1000, "file size lost");
    const QList<InfoRow>& rows = *entity.showInfo;
    if (info.isEmpty()) {
        FUZZ_CHECK(rows.isEmpty(), "rows for an empty map");
        return 0;
    }
    // Rows come in the table's order, each at most once, the fixed ones always.
    qsizetype next = 0;
    QSet<QString> seen;
    for (const InfoRow& row : rows) {
        const qsizetype at = kRowOrder.indexOf(row.label);
        FUZZ_CHECK(at >= next, "unknown or misplaced row");
        next = at + 1;
        seen.insert(row.label);
    }
    for (const QString& label : kRowOrder) {
        FUZZ_CHECK(seen.contains(label) || kOptionalRows.contains(label), "a fixed row is missing");
    }
    FUZZ_CHECK(rows.first().value == QLatin1String("photo.jpg"), "fileName row");
    FUZZ_CHECK(*entity._getShowInfo() == rows, "rows differ when built again");
    if (entity.gpsInfo) {
        bool latitudeOk = false;
        bool longitudeOk = false;
        entity.latitude->toDouble(&latitudeOk);
        entity.longitude->toDouble(&longitudeOk);
        FUZZ_CHECK(latitudeOk && longitudeOk, "GPS position that is not a number");
        FUZZ_CHECK(*entity.gpsInfo == *entity.longitude + QStringLiteral(", ") + *entity.latitude, "gpsInfo");
    }
    if (entity.shootDateTime) {
        FUZZ_CHECK(entity.shootDateTime->isValid(), "invalid shooting date kept");
    }

    // The import hands the rows on to the frame settings at once.
    BorderSettingInfo border;
    border.setSelectLogo(QStringLiteral("Others"));
    border.initData(entity.showInfo);
    FUZZ_CHECK(border.basicInfoMapList == entity.showInfo, "frame settings do not share the rows");
    FUZZ_CHECK(!border.selectLogo.isEmpty(), "no logo chosen");
    return 0;
}
