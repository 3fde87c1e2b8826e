#include "core/frame/TemplateSettingInfo.h"

#include "core/frame/FrameKeys.h"
#include "core/i18n/S.h"

#include <QHash>

TemplateSettingInfo::TemplateSettingInfo() {
    initTempateInfo();
}

void TemplateSettingInfo::initTempateInfo() {
    const QList<TemplateOption> options = getTemplateOptions();
    selectOption = options.first();
    _selectValue = options.first().value;
}

namespace {

struct TemplateTexts {
    QString (S::*name)() const;
    QString (S::*info)() const;
};

// The catalog texts of each template key.
const QHash<QString, TemplateTexts>& templateTexts() {
    static const QHash<QString, TemplateTexts> texts{
        {FrameKeys::templateBottomNormal, {&S::templateBottomNormal, &S::templateBottomNormalInfo}},
        {FrameKeys::templateAroundBoder, {&S::templateAroundBoder, &S::templateAroundBoderInfo}},
        {FrameKeys::templateGaussianBlur, {&S::templateGaussianBlur, &S::templateGaussianBlurInfo}},
        {FrameKeys::templateCenter, {&S::templateCenter, &S::templateCenterInfo}},
        {FrameKeys::templateOverlay, {&S::templateOverlay, &S::templateOverlayInfo}},
        {FrameKeys::templateInstant, {&S::templateInstant, &S::templateInstantInfo}},
    };
    return texts;
}

} // namespace

QList<TemplateOption> TemplateSettingInfo::getTemplateOptions() {
    const S& s = S::current();
    QList<TemplateOption> options;
    for (const QString& key : FrameKeys::allTemplates) {
        const auto texts = templateTexts().constFind(key);
        // A key without catalog texts shows as itself rather than vanish.
        options.append(TemplateOption(texts == templateTexts().cend() ? key : (s.*(texts->name))(), key));
    }
    return options;
}

QString TemplateSettingInfo::templateInfo(const QString& templateKey) {
    const auto texts = templateTexts().constFind(templateKey);
    return texts == templateTexts().cend() ? QString() : (S::current().*(texts->info))();
}

void TemplateSettingInfo::setSelectTemplateValue(const QString& templateKey) {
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
    textWatermarkList = {};
    logoPaintInfoList = {};
    lineInfoList = {};
    pendingLook.reset();
    logoProblem.clear();
}

std::shared_ptr<DrawComponent> TemplateSettingInfo::getDrawComponent() const {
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
