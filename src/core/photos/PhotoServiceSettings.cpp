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

void PhotoService::setTemplateForAllImages(const QString& templateKey, bool showTemplateTextAndLogo,
                                           bool gaussOptionIsDisplayLensParameters,
                                           bool gaussOptionIsShootDateTime) {
    for (const ImageDetailInfoPtr& item : imageList()) {
        // The current photo already carries these values (set by the panel).
        if (!item || item == getSelectItem())
            continue;
        item->borderSettingInfo.customTextList = {};
        TemplateSettingInfo& settings = item->templateSettingInfo;
        settings.reset();
        settings.setSelectTemplateValue(templateKey);
        settings.gaussOptionIsDisplayLensParameters = gaussOptionIsDisplayLensParameters;
        settings.gaussOptionIsShootDateTime = gaussOptionIsShootDateTime;
        settings.showTemplateTextAndLogo = showTemplateTextAndLogo;
    }
}

void PhotoService::setSelectTemplateValue(const QString& templateKey) {
    if (getSelectItem() && getSelectItem()->templateSettingInfo._selectValue != templateKey)
        getSelectItem()->templateSettingInfo.setSelectTemplateValue(templateKey);
}

void PhotoService::updateGaussOptionIsDisplayLensParameters(bool flag) {
    if (getSelectItem())
        getSelectItem()->templateSettingInfo.gaussOptionIsDisplayLensParameters = flag;
    notifyListeners();
}

void PhotoService::updateGaussOptionIsShootDateTime(bool flag) {
    if (getSelectItem())
        getSelectItem()->templateSettingInfo.gaussOptionIsShootDateTime = flag;
    notifyListeners();
}

void PhotoService::updateShowTemplateTextAndLogo(bool flag) {
    if (getSelectItem())
        getSelectItem()->templateSettingInfo.showTemplateTextAndLogo = flag;
    notifyListeners();
}
