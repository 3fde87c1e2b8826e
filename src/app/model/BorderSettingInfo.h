#pragma once

#include "CammeraLogo.h"
#include "CustomText.h"
#include "InfoRow.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// A photo's frame texts, chosen logo and custom texts.
class BorderSettingInfo {
public:
    QString selectLogo;
    QString cameraBrand;
    QString cameraModel;
    QString focalLength;
    QString lensModel;
    QString isoSpeed;
    QString exposureTime;
    QString fNumber;
    QString shootDateTime;
    QString gpsInfo;
    QList<CustomText> customTextList;
    bool initialized = false;
    InfoRowList basicInfoMapList; // unset until initData

    // Empty texts; rebuilds the class-level logo catalog.
    BorderSettingInfo();

    // Derives the texts and the logo from the photo's rows; keeps the very row
    // list (not a copy) so that edits written into it survive later derivations.
    void initData(const InfoRowList& rows);

    // The value of the first catalog entry (built-ins first) contained in the
    // maker text, case-insensitively; "Others" when none is.
    QString _getMatchLogo(const std::optional<QString>& make) const;

    std::optional<CammeraLogo> setSelectLogo(const QString& value);
    // The first catalog entry whose value equals selectLogo exactly.
    std::optional<CammeraLogo> getSelectLogoItem() const;

    // The merged catalog, one list for the whole class: the built-in logos,
    // then the user's own from the logo data file.
    static const QList<CammeraLogo>& cameraLogoOptions();
    // Rebuilds the merged catalog from the built-ins and the logo data file.
    void loadCameraLogo();

private:
    static QList<CammeraLogo>& mergedCatalog();
};
