#pragma once

#include "core/util/DropdownOption.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// A camera logo of the catalog: built-in (image compiled in) or the user's own
// (image file on disk at assetPath).
class CammeraLogo : public DropdownOption {
public:
    qint64 id = 0;
    QString assetPath;
    // A built-in logo: the size of its inked box (without the transparent
    // margin round the mark), in its picture's pixels or, for an SVG mark, at
    // LogoMark::kSvgReferenceHeight. A custom logo: as stored.
    int width = 0;
    int height = 0;
    bool isCustom = false;
    QByteArray imageData; // built-in logos only

    CammeraLogo() = default;
    // A built-in entry (not custom, with an asset path) loads its image at once
    // and takes its inked size from it; a custom entry loads nothing.
    CammeraLogo(QString assetPath, qint64 id, QString label, QString value, int height = 0, int width = 0,
                bool isCustom = false);

    // One record of the logo data file.
    QJsonObject toJson() const;
    // Absent unless all seven members are present with their JSON types.
    static std::optional<CammeraLogo> fromJson(const QJsonObject& json);

private:
    void loadAsset();
};
