/*
 * Turns the image library's information map into a photo's facts and its display rows.
 * initExifData first sets the file name, size and time. It then takes size, JPEG block grid and
 * EXIF map from the map and derives each tag through tagOf and the formatting helpers. Last, it
 * rebuilds showInfo through _getShowInfo. Each derived field is reset or reassigned on every read,
 * so a re-read of a changed file leaves no stale value. Width and height are read before
 * focalLength35Of, which falls back on them.
 */
#include "core/photos/PhotoBasicEntity.h"

#include "core/frame/FrameKeys.h"
#include "core/imagebridge/ImageUtils.h"
#include "core/util/CommonUtils.h"
#include "core/util/Constants.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace {

// Returns none for a missing map, a missing key or a null value; otherwise the text, which may be
// empty.
std::optional<QString> tagOf(const std::optional<QVariantMap>& exif, const char* name) {
    if (!exif)
        return std::nullopt;
    const auto it = exif->constFind(QLatin1String(name));
    if (it == exif->constEnd() || it->isNull())
        return std::nullopt;
    return it->toString();
}

// Exposure times longer than half a second read as seconds ("0.8", "1",
// "2.5", "30"); shorter ones as a fraction 1/N with N truncated.
std::optional<QString> formatExposureTime(double seconds) {
    // The first test also rejects NaN; zero, negative and infinite times give none.
    if (!(seconds > 0.0) || !std::isfinite(seconds))
        return std::nullopt;
    // Exactly 0.5 s falls to the fraction branch and reads "1/2".
    if (seconds > 0.5) {
        // Rounded to tenths: 0.96 gives "1.0", which is chopped to "1", while 2.5 stays "2.5".
        // Below the cut, 0.25 gives "1/4".
        QString text = QString::number(std::round(seconds * 10.0) / 10.0, 'f', 1);
        if (text.endsWith(QLatin1String(".0")))
            text.chop(2);
        return text;
    }
    return QStringLiteral("1/") + QString::number(static_cast<qint64>(std::trunc(1.0 / seconds)));
}

// Degrees, minutes and optional seconds ("43/1 28/1 281400000/100000000") as
// decimal degrees, negative for the southern or western hemisphere.
std::optional<double> parseCoordinate(const QString& text, const std::optional<QString>& reference,
                                      QLatin1Char negativeReference) {
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    // Whitespace and commas both separate pieces, and empty pieces are skipped.
    const QStringList pieces = text.split(separators, Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    const auto degrees = CommonUtils::evelSimpleDivisionExpression(pieces[0]);
    const auto minutes = CommonUtils::evelSimpleDivisionExpression(pieces[1]);
    if (!degrees || !minutes)
        return std::nullopt;
    double seconds = 0.0;
    if (pieces.size() >= 3) {
        const auto value = CommonUtils::evelSimpleDivisionExpression(pieces[2]);
        if (!value)
            return std::nullopt;
        seconds = *value;
    }
    // Pieces worth 43 and 30 with no seconds give 43.5; a reference reading "s" or " S " makes it
    // -43.5.
    double result = *degrees + *minutes / 60.0 + seconds / 3600.0;
    if (reference && reference->trimmed().compare(QString(negativeReference), Qt::CaseInsensitive) == 0)
        result = -result;
    // -0.0 compares equal to 0.0, so a negated zero comes back as positive zero.
    return result == 0.0 ? 0.0 : result; // no "-0.000000000"
}

// The 35 mm equivalent of a focal length: the camera's own, else from the
// sensor's size, which the focal plane resolution gives in pixels per unit
// at the recorded pixel size. A size that makes no camera sensor (a photo
// resized after it was taken, a broken tag) gives none.
std::optional<QString> focalLength35Of(const std::optional<QVariantMap>& exif, std::optional<double> focal,
                                       std::optional<int> width, std::optional<int> height) {
    bool ok = false;
    // The camera's value is used only when it parses as a positive integer; "0" or non-numeric
    // text falls through to the sensor estimate.
    const int given = tagOf(exif, "FocalLengthIn35mmFilm").value_or(QString()).trimmed().toInt(&ok);
    if (ok && given > 0)
        return QString::number(given) + QStringLiteral("mm");
    if (!focal || !(*focal > 0))
        return std::nullopt;
    // Rationals ("3888000/876") and plain numbers ("3888") alike.
    const auto number = [&](const char* name) -> std::optional<double> {
        const QString text = tagOf(exif, name).value_or(QString()).trimmed();
        if (text.contains(QLatin1Char('/')))
            return CommonUtils::evelSimpleDivisionExpression(text);
        bool isNumber = false;
        const double value = text.toDouble(&isNumber);
        return isNumber ? std::optional<double>(value) : std::nullopt;
    };
    const auto xResolution = number("FocalPlaneXResolution");
    const auto yResolution = number("FocalPlaneYResolution");
    const auto pixelsWide = number("PixelXDimension");
    const auto pixelsHigh = number("PixelYDimension");
    // The EXIF pixel dimensions win over the decoded width and height; when a size is missing from
    // both, the value is 0, which is rejected below.
    const double wide = pixelsWide.value_or(width.value_or(0));
    const double high = pixelsHigh.value_or(height.value_or(0));
    if (!xResolution || !yResolution || !(*xResolution > 0) || !(*yResolution > 0) || !(wide > 0) ||
        !(high > 0))
        return std::nullopt;
    // FocalPlaneResolutionUnit: 2 inches (the default), 3 centimetres, 4 millimetres.
    const int unit = tagOf(exif, "FocalPlaneResolutionUnit").value_or(QStringLiteral("2")).trimmed().toInt();
    const double millimetres = unit == 3 ? 10.0 : unit == 4 ? 1.0 : 25.4;
    // With unit 4 and both resolutions at 250 pixels per millimetre, a 6000 x 4000 image gives a
    // 24 x 16 mm sensor. The crop is then 43.27 / 28.84 = 1.5, so a 50 mm focal length gives
    // "75mm".
    const double sensorWidth = wide / *xResolution * millimetres;
    const double sensorHeight = high / *yResolution * millimetres;
    const double crop = std::hypot(36.0, 24.0) / std::hypot(sensorWidth, sensorHeight);
    // From medium format (0.6) to a small phone sensor (8).
    if (!std::isfinite(crop) || crop < 0.5 || crop > 8.0)
        return std::nullopt;
    return QString::number(std::lround(*focal * crop)) + QStringLiteral("mm");
}

} // namespace

QString PhotoBasicEntity::formatExposureBias(double ev) {
    // Rounding to tenths comes first: 0.04 and -0.04 both give "0 EV", 0.333 gives "+0.3 EV" and
    // -1.0 gives "-1 EV".
    const double tenths = std::round(ev * 10.0) / 10.0;
    if (tenths == 0.0)
        return QStringLiteral("0 EV");
    QString text = QString::number(std::abs(tenths), 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return (tenths > 0 ? QStringLiteral("+") : QStringLiteral("-")) + text + QStringLiteral(" EV");
}

void PhotoBasicEntity::initExifData(const QVariantMap& infoMap, const std::optional<QDateTime>& modified,
                                    const std::optional<qint64>& size, const QString& filePath) {
    const QFileInfo fileInfo(filePath);
    lastModified = modified;
    // The argument is kept only when `filePath` is empty or not a regular file; otherwise the size
    // on disk replaces it.
    fileSize = size;
    // The row shows the photo file's own size, not that of a re-encoded copy.
    if (!filePath.isEmpty() && fileInfo.isFile())
        this->fileSize = fileInfo.size();
    fileName = fileInfo.fileName();
    // An empty map returns before any EXIF field or showInfo is touched, so the values from an
    // earlier read stay.
    if (infoMap.isEmpty())
        return;

    if (infoMap.contains(QStringLiteral("height")))
        height = infoMap.value(QStringLiteral("height")).toInt();
    if (infoMap.contains(QStringLiteral("width")))
        width = infoMap.value(QStringLiteral("width")).toInt();
    // Reset first, so a grid with a zero side, or no "jpeg" entry, leaves none rather than the
    // previous value.
    jpegBlockGrid.reset();
    if (infoMap.contains(QStringLiteral("jpeg"))) {
        const QVariantMap jpeg = infoMap.value(QStringLiteral("jpeg")).toMap();
        const QSize grid(jpeg.value(QStringLiteral("blockWidth")).toInt(),
                         jpeg.value(QStringLiteral("blockHeight")).toInt());
        if (grid.width() > 0 && grid.height() > 0)
            jpegBlockGrid = grid;
    }
    exif.reset();
    if (infoMap.contains(QStringLiteral("exif")))
        exif = infoMap.value(QStringLiteral("exif")).toMap();

    make = tagOf(exif, "Make");
    model = tagOf(exif, "Model");
    software = tagOf(exif, "Software");
    shootDateTime = convertToDateTime(tagOf(exif, "DateTimeOriginal"));

    // Bit 0 of the Flash tag says whether it fired; the other bits tell the
    // mode ("16": compulsory off, did not fire). A value that is not a
    // decimal integer counts as not fired.
    bool flashOk = false;
    // A missing tag reads as "0", so flash is always set, to false, once a map is present. "16"
    // gives false, "25" gives true, and "0x10" fails to parse and gives false.
    const int flashValue = tagOf(exif, "Flash").value_or(QStringLiteral("0")).trimmed().toInt(&flashOk, 10);
    flash = flashOk && (flashValue & 1) != 0;

    focalLength.reset();
    std::optional<double> focalValue;
    const QString focalText = tagOf(exif, "FocalLength").value_or(QString());
    if (!focalText.trimmed().isEmpty()) {
        focalValue = CommonUtils::evelSimpleDivisionExpression(focalText);
        if (focalValue)
            focalLength = QString::number(*focalValue, 'f', 2).remove(QStringLiteral(".00"));
    }
    // Takes the parsed number rather than the formatted text, so the 35 mm value is not affected
    // by the rounding above.
    focalLength35 = focalLength35Of(exif, focalValue, width, height);

    exposureBias.reset();
    // A bias that is not finite, or beyond 100 EV either way, leaves the field empty.
    if (const auto bias =
            CommonUtils::evelSimpleDivisionExpression(tagOf(exif, "ExposureBiasValue").value_or(QString()));
        bias && std::isfinite(*bias) && std::abs(*bias) <= 100.0)
        exposureBias = formatExposureBias(*bias);
    filmSimulation = tagOf(exif, "FilmMode");
    // A film mode of only whitespace counts as absent.
    if (filmSimulation && filmSimulation->trimmed().isEmpty())
        filmSimulation.reset();
    format.reset();
    if (infoMap.contains(QStringLiteral("format")))
        format = infoMap.value(QStringLiteral("format")).toString();

    exposureTime.reset();
    const QString exposureText = tagOf(exif, "ExposureTime").value_or(QString());
    // Only a fraction is formatted; a tag without '/', such as "2", leaves exposureTime empty.
    if (!exposureText.trimmed().isEmpty() && exposureText.contains(QLatin1Char('/'))) {
        if (const auto value = CommonUtils::evelSimpleDivisionExpression(exposureText))
            exposureTime = formatExposureTime(*value);
    }

    fNumber = tagOf(exif, "FNumber");
    if (fNumber && !fNumber->isEmpty()) {
        // When the value can be evaluated, it is rewritten with one decimal; otherwise the tag's
        // own text is kept.
        if (const auto value = CommonUtils::evelSimpleDivisionExpression(*fNumber))
            fNumber = QString::number(*value, 'f', 1);
    }

    isoSpeed = tagOf(exif, "ISOSpeedRatings");
    lensMake = tagOf(exif, "LensMake");
    lensModel = tagOf(exif, "LensModel");

    latitude.reset();
    longitude.reset();
    gpsInfo.reset();
    const auto latitudeText = tagOf(exif, "GPSLatitude");
    const auto longitudeText = tagOf(exif, "GPSLongitude");
    // Both coordinates must be present and non-empty; one without the other gives no position at
    // all.
    if (latitudeText && longitudeText && !latitudeText->isEmpty() && !longitudeText->isEmpty()) {
        const auto latitudeValue =
            parseCoordinate(*latitudeText, tagOf(exif, "GPSLatitudeRef"), QLatin1Char('S'));
        const auto longitudeValue =
            parseCoordinate(*longitudeText, tagOf(exif, "GPSLongitudeRef"), QLatin1Char('W'));
        // Minutes of 600 or a degree of 1000 are a broken tag, not a place:
        // a position off the earth is no position.
        const bool onEarth = latitudeValue && longitudeValue && std::isfinite(*latitudeValue) &&
                             std::isfinite(*longitudeValue) && std::abs(*latitudeValue) <= 90.0 &&
                             std::abs(*longitudeValue) <= 180.0;
        if (onEarth) {
            latitude = QString::number(*latitudeValue, 'f', 9);
            longitude = QString::number(*longitudeValue, 'f', 9);
            // Longitude comes first in the combined text.
            gpsInfo = *longitude + QStringLiteral(", ") + *latitude;
        }
    }

    // A newly made list is assigned, so anyone still holding the previous list keeps the old rows.
    showInfo = _getShowInfo();
}

// Fields are read at fixed positions: year 0–3, month 5–6, day 8–9, hour 11–12, minute 14–15 and
// second 17–18. The separator characters are not checked. Text shorter than 19 characters, a
// non-numeric field, or an impossible date or time gives none.
std::optional<QDateTime> PhotoBasicEntity::convertToDateTime(const std::optional<QString>& text) {
    if (!text || text->size() < 19)
        return std::nullopt;
    const auto field = [&](int start, int length, bool* ok) {
        return text->mid(start, length).toInt(ok, 10);
    };
    bool ok[6] = {};
    const int year = field(0, 4, &ok[0]);
    const int month = field(5, 2, &ok[1]);
    const int day = field(8, 2, &ok[2]);
    const int hour = field(11, 2, &ok[3]);
    const int minute = field(14, 2, &ok[4]);
    const int second = field(17, 2, &ok[5]);
    for (bool fieldOk : ok) {
        if (!fieldOk)
            return std::nullopt;
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::LocalTime);
}

InfoRowList PhotoBasicEntity::_getShowInfo() const {
    InfoRowList rows = makeInfoRowList();
    // Without a file name the list stays empty.
    if (fileName.isEmpty())
        return rows;
    const auto add = [&](const QString& label, const QString& value) { rows->append(InfoRow{label, value}); };
    add(FrameKeys::fileName, fileName);
    if (fileSize)
        add(FrameKeys::fileSize,
            ImageUtils::convertBytesToXB(*fileSize, TrafficLight::mb) + QStringLiteral(" MB"));
    if (lastModified)
        add(FrameKeys::lastModified, lastModified->toString(Constants::dateFormat));
    // With no size known, this row still reads "x".
    add(FrameKeys::imageSize, (width ? QString::number(*width) : QString()) + QLatin1Char('x') +
                                  (height ? QString::number(*height) : QString()));
    // The make fills two rows, the camera make and the camera brand.
    add(FrameKeys::cameraMake, make.value_or(QString()));
    add(FrameKeys::cameraBrand, make.value_or(QString()));
    add(FrameKeys::cameraModel, model.value_or(QString()));
    add(FrameKeys::software, software.value_or(QString()));
    add(FrameKeys::shootDateTime, shootDateTime ? shootDateTime->toString(Constants::dateFormat) : QString());
    // Stored in English, as data; the information panel shows it translated.
    add(FrameKeys::flashLight, flash ? (*flash ? flashFiredValue() : flashNotFiredValue()) : QString());
    // These rows are always added, so an absent value still shows its unit alone, such as "mm",
    // "s", "f/" or "ISO ".
    add(FrameKeys::focalLength, focalLength.value_or(QString()) + QStringLiteral("mm"));
    add(FrameKeys::exposureTime, exposureTime.value_or(QString()) + QStringLiteral("s"));
    add(FrameKeys::fNumber, QStringLiteral("f/") + fNumber.value_or(QString()));
    add(FrameKeys::isoSpeed, QStringLiteral("ISO ") + isoSpeed.value_or(QString()));
    // Lens make, 35 mm focal length, exposure bias, film simulation and GPS are added only when
    // known.
    if (lensMake)
        add(FrameKeys::lensMake, *lensMake);
    add(FrameKeys::lensModel, lensModel.value_or(QString()));
    if (focalLength35)
        add(FrameKeys::focalLength35, *focalLength35);
    if (exposureBias)
        add(FrameKeys::exposureBias, *exposureBias);
    if (filmSimulation)
        add(FrameKeys::filmSimulation, *filmSimulation);
    if (gpsInfo)
        add(FrameKeys::gpsInfo, *gpsInfo);
    return rows;
}

// Replaces showInfo with a freshly built list and returns that list, so a caller can share it with
// the border settings.
InfoRowList PhotoBasicEntity::setAndGetOriginShowInfo() {
    showInfo = _getShowInfo();
    return showInfo;
}
