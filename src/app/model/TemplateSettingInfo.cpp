/*
 * Holds one photo's template choice and the frame components laid out for it. The option list is
 * rebuilt from the current translation on every call, so its labels follow the interface language,
 * and the selected option is found by its key. Component selection spans three lists, and
 * selectDrawComponent clears every flag before setting one.
 */
#include "TemplateSettingInfo.h"

#include "generated/S.h"
#include "model/FrameKeys.h"

TemplateSettingInfo::TemplateSettingInfo() {
    initTempateInfo();
}

void TemplateSettingInfo::initTempateInfo() {
    // The list always has three entries, so first() is the bottom-normal option.
    const QList<TemplateOption> options = getTemplateOptions();
    selectOption = options.first();
    _selectValue = options.first().value;
}

QList<TemplateOption> TemplateSettingInfo::getTemplateOptions() {
    const S& s = S::current();
    return {
        TemplateOption(s.templateBottomNormal(), FrameKeys::templateBottomNormal),
        TemplateOption(s.templateAroundBoder(), FrameKeys::templateAroundBoder),
        TemplateOption(s.templateGaussianBlur(), FrameKeys::templateGaussianBlur),
    };
}

void TemplateSettingInfo::setSelectTemplateValue(const QString& templateKey) {
    // An unknown key is still stored, and selectOption is then left empty.
    _selectValue = templateKey;
    selectOption.reset();
    for (const TemplateOption& option : getTemplateOptions()) {
        if (option.value == templateKey) {
            selectOption = option;
            break;
        }
    }
}

void TemplateSettingInfo::reset() {
    // Only the components are cleared; the template choice and the gauss flags stay.
    textWatermarkList = {};
    logoPaintInfoList = {};
    lineInfoList = {};
}

std::shared_ptr<DrawComponent> TemplateSettingInfo::getDrawComponent() const {
    // Lines are searched before logos and texts; the first flagged item wins and null entries are
    // skipped.
    for (const LineInfoPtr& line : lineInfoList) {
        if (line && line->isSelected)
            return line;
    }
    for (const LogoPaintInfoPtr& logo : logoPaintInfoList) {
        if (logo && logo->isSelected)
            return logo;
    }
    for (const TextWatermarkPtr& text : textWatermarkList) {
        if (text && text->isSelected)
            return text;
    }
    return nullptr;
}

void TemplateSettingInfo::selectDrawComponent(const std::shared_ptr<DrawComponent>& item) {
    for (const LineInfoPtr& line : lineInfoList) {
        if (line)
            line->isSelected = false;
    }
    for (const LogoPaintInfoPtr& logo : logoPaintInfoList) {
        if (logo)
            logo->isSelected = false;
    }
    for (const TextWatermarkPtr& text : textWatermarkList) {
        if (text)
            text->isSelected = false;
    }
    if (item)
        item->isSelected = true;
}
