#pragma once

#include "CammeraLogo.h"
#include "CustomText.h"
#include "InfoRow.h"

#include <QList>
#include <QString>

#include <memory>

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
};
