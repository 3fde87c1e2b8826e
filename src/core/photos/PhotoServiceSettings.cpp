// The photo service's operations on the current photo's frame settings: border
// texts and logo, the logo catalog, the template and its options.
#include "core/photos/PhotoService.h"

#include "core/frame/FrameKeys.h"

void PhotoService::initBorderSettingInfo() {
    if (!getSelectItem())
        return;
    BorderSettingInfo& border = getSelectItem()->borderSettingInfo;
    // A photo prepared before keeps the logo it has (chosen by the user, or
    // fixed by the preset it started with) while that logo is still in the
    // catalog; else the maker's logo is matched again.
    const bool keepLogo = border.initialized;
    const QString chosen = border.selectLogo;
    border.setSelectLogo(FrameKeys::othersLogo);
    border.initData(getSelectItemBasicData());
    if (keepLogo && border.selectLogo != chosen) {
        const QString matched = border.selectLogo;
        if (!border.setSelectLogo(chosen))
            border.setSelectLogo(matched);
    }
}

std::optional<CammeraLogo> PhotoService::setBorderSettingInfoLogo(const QString& value) {
    if (!getSelectItem())
        return std::nullopt;
    return getSelectItem()->borderSettingInfo.setSelectLogo(value);
}

void PhotoService::reloadLogoOptions() {
    if (!getSelectItem())
        return;
    getSelectItem()->borderSettingInfo.loadCameraLogo();
    initBorderSettingInfo();
    notifyListeners();
}
