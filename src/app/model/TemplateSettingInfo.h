#pragma once

#include "DrawComponent.h"
#include "DropdownOption.h"

#include <QList>
#include <QString>

#include <optional>

using TemplateOption = DropdownOption;

// A photo's template choice, its options, and the components the layout placed
// on its frame. Components are shared pointers: the preview and the style
// editor hold them by identity.
class TemplateSettingInfo {
public:
    std::optional<TemplateOption> selectOption;
    QString _selectValue = QStringLiteral("templateBottomNormal");
    QList<TextWatermarkPtr> textWatermarkList;
    QList<LogoPaintInfoPtr> logoPaintInfoList;
    QList<LineInfoPtr> lineInfoList;
    bool gaussOptionIsShootDateTime = false;
    bool gaussOptionIsDisplayLensParameters = true;
    bool showTemplateTextAndLogo = true;
};
