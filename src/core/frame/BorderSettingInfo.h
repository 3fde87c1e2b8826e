#pragma once

#include "core/frame/CustomText.h"
#include "core/logos/CammeraLogo.h"
#include "core/photos/InfoRow.h"
#include "core/presets/NameOverride.h"

#include <QHash>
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
    // Facts only some photos have (empty otherwise); the exposure line can
    // print them (ExposureFields).
    QString focalLength35;
    QString exposureBias;
    QString filmSimulation;
    QList<CustomText> customTextList;
    bool initialized = false;
    InfoRowList basicInfoMapList; // unset until initData
    // The names the frame prints instead of the photo's own maker, model and
    // lens (the user's name overrides as they stood when the photo was
    // imported), by row key ("cameraBrand", "cameraModel", "lensModel"). The
    // rows keep the photo's own names, so the information panel shows them;
    // a frame text is the replacement while its row holds the name replaced.
    QHash<QString, NameOverride> nameOverrides;

    // Empty texts; rebuilds the class-level logo catalog.
    BorderSettingInfo();

    // Derives the texts and the logo from the photo's rows; keeps the very row
    // list (not a copy) so that edits written into it survive later derivations.
    void initData(const InfoRowList& rows);

    // The frame text for a row's value, and the value a row takes for a
    // frame text: a name override applies in both directions.
    QString frameText(const QString& key, const QString& rowValue) const;
    QString rowValue(const QString& key, const QString& frameText) const;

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
