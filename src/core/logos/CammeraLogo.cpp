#include "core/logos/CammeraLogo.h"

#include "core/files/RegularFile.h"
#include "core/logos/LogoMarks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(lcCammeraLogo, "CammeraLogo")

CammeraLogo::CammeraLogo(QString path, qint64 logoId, QString labelText, QString valueText, int pixelHeight,
                         int pixelWidth, bool custom)
    : DropdownOption(std::move(labelText), std::move(valueText)), id(logoId), assetPath(std::move(path)),
      width(pixelWidth), height(pixelHeight), isCustom(custom) {
    if (!isCustom && !assetPath.isEmpty())
        loadAsset();
}

void CammeraLogo::loadAsset() {
    // Compiled-in resource first; then beside the program and in the working
    // folder, for a build that ships the asset files loose.
    QStringList candidates{QStringLiteral(":/") + assetPath};
    if (QCoreApplication::instance())
        candidates.append(QDir(QCoreApplication::applicationDirPath()).filePath(assetPath));
    candidates.append(assetPath);
    for (const QString& candidate : candidates) {
        QByteArray bytes;
        if (candidate.startsWith(QLatin1Char(':'))) {
            QFile resource(candidate);
            if (!resource.open(QIODevice::ReadOnly))
                continue;
            bytes = resource.readAll();
        } else {
            // A loose file is checked like any logo picture.
            FileRead read = RegularFile::read(candidate, RegularFile::kLogoLimit);
            if (!read.ok())
                continue;
            bytes = std::move(read.bytes);
        }
        // Sized by its ink, without the margin round it: the box the frame
        // sizes and places it by.
        const LogoMark mark = LogoMarks::markOf(*this, bytes);
        if (mark.isNull())
            continue;
        imageData = bytes;
        width = qRound(mark.inkSize().width());
        height = qRound(mark.inkSize().height());
        return;
    }
    qCWarning(lcCammeraLogo).noquote() << "Built-in logo image could not be loaded:" << assetPath;
}

QJsonObject CammeraLogo::toJson() const {
    QJsonObject json;
    json.insert(QStringLiteral("id"), id);
    json.insert(QStringLiteral("assetPath"), assetPath);
    json.insert(QStringLiteral("width"), width);
    json.insert(QStringLiteral("height"), height);
    json.insert(QStringLiteral("label"), label);
    json.insert(QStringLiteral("value"), value);
    json.insert(QStringLiteral("isCustom"), isCustom);
    return json;
}

namespace {

bool isInteger(const QJsonValue& value) {
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    return std::isfinite(number) && std::floor(number) == number;
}

} // namespace

std::optional<CammeraLogo> CammeraLogo::fromJson(const QJsonObject& json) {
    const QJsonValue id = json.value(QStringLiteral("id"));
    const QJsonValue assetPath = json.value(QStringLiteral("assetPath"));
    const QJsonValue width = json.value(QStringLiteral("width"));
    const QJsonValue height = json.value(QStringLiteral("height"));
    const QJsonValue label = json.value(QStringLiteral("label"));
    const QJsonValue value = json.value(QStringLiteral("value"));
    const QJsonValue isCustom = json.value(QStringLiteral("isCustom"));
    if (!isInteger(id) || !assetPath.isString() || !isInteger(width) || !isInteger(height) ||
        !label.isString() || !value.isString() || !isCustom.isBool())
        return std::nullopt;

    QString path = assetPath.toString();
#ifndef Q_OS_WIN
    // A file written on Windows stores backslashes; here they are separators
    // too, so the image is still found.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    CammeraLogo logo;
    logo.label = label.toString();
    logo.value = value.toString();
    logo.id = id.toInteger();
    logo.assetPath = path;
    logo.width = width.toInt();
    logo.height = height.toInt();
    logo.isCustom = isCustom.toBool();
    // A stored entry marked built-in still loads nothing: its image comes from
    // assetPath like any entry read from the file.
    return logo;
}
