/*
 * Holds a photo's chosen layout, its option values and the components the layout placed, and
 * answers which component is selected. Layout names and descriptions come from LayoutLibrary in
 * the default locale on each call. Selection lives in each component's isSelected flag, so
 * selectDrawComponent clears all three lists before marking one.
 */
#include "core/frame/TemplateSettingInfo.h"

#include "core/i18n/S.h"
#include "core/layouts/LayoutLibrary.h"

TemplateSettingInfo::TemplateSettingInfo() {
    initTempateInfo();
}

void TemplateSettingInfo::initTempateInfo() {
    setSelectTemplateValue(LayoutLibrary::defaultId());
}

QList<TemplateOption> TemplateSettingInfo::getTemplateOptions() {
    const QString locale = S::defaultLocaleName();
    QList<TemplateOption> options;
    for (const Layout& layout : *LayoutLibrary::all())
        options.append(TemplateOption(layout.displayName(locale), layout.id));
    return options;
}

QString TemplateSettingInfo::templateInfo(const QString& templateKey) {
    if (!LayoutLibrary::contains(templateKey))
        return {};
    return LayoutLibrary::find(templateKey).displayDescription(S::defaultLocaleName());
}

bool TemplateSettingInfo::option(const QString& id) const {
    // The lookup order is the photo's stored value, then the chosen layout's default, then the
    // first layout that offers the option, else false.
    if (const auto chosen = layoutOptions.constFind(id); chosen != layoutOptions.cend())
        return *chosen;
    // The chosen layout's default; an option of another layout has the
    // default that layout gives it, what the photo gets when it goes there.
    const Layout chosenLayout = LayoutLibrary::find(_selectValue);
    if (chosenLayout.hasOption(id))
        return chosenLayout.optionDefault(id);
    // Example: an option that only another layout has, with default true, reads true here until
    // the photo stores its own value.
    for (const Layout& layout : *LayoutLibrary::all()) {
        if (layout.hasOption(id))
            return layout.optionDefault(id);
    }
    return false;
}

void TemplateSettingInfo::setSelectTemplateValue(const QString& templateKey) {
    _selectValue = templateKey;
    selectOption.reset();
    // An unknown id is still stored in _selectValue; only selectOption stays empty.
    const auto layouts = LayoutLibrary::all();
    for (const Layout& layout : *layouts) {
        if (layout.id == templateKey) {
            selectOption = TemplateOption(layout.displayName(S::defaultLocaleName()), layout.id);
            break;
        }
    }
}

void TemplateSettingInfo::reset() {
    textWatermarkList = {};
    logoPaintInfoList = {};
    lineInfoList = {};
    pendingLook.reset();
    // layoutOptions, frameStyle, presetName and the selected template stay.
    logoProblem.clear();
}

std::shared_ptr<DrawComponent> TemplateSettingInfo::getDrawComponent() const {
    // Lines are searched first, so when more than one component is marked a line wins over a logo
    // or a text.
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
    // The item need not be in any list; it is marked regardless.
    if (item)
        item->isSelected = true;
}
