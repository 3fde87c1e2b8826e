#pragma once

#include "core/frame/DrawComponent.h"
#include "core/frame/FrameStyle.h"
#include "core/i18n/Reason.h"
#include "core/presets/FramePreset.h"
#include "core/util/DropdownOption.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

using TemplateOption = DropdownOption;

// A photo's layout (its "template"), the layout's options and the Frame
// section's choices, and the components the layout placed on its frame.
// Components are shared pointers: the preview and the style editor hold
// them by identity.
class TemplateSettingInfo {
public:
    std::optional<TemplateOption> selectOption;
    // The chosen layout's id (LayoutLibrary).
    QString _selectValue;
    QList<TextWatermarkPtr> textWatermarkList;
    QList<LogoPaintInfoPtr> logoPaintInfoList;
    QList<LineInfoPtr> lineInfoList;
    bool showTemplateTextAndLogo = true;
    // The values the photo gave the layouts' options, by option id; an option
    // not here has its layout's default. They stay when the layout changes,
    // so a photo that comes back to a layout finds its choices.
    QHash<QString, bool> layoutOptions;
    // What the Frame section changed of the layout's frame.
    FrameStyle frameStyle;
    // The name of the preset last applied to this photo (the preset row
    // shows it); empty when none was.
    QString presetName;
    // A preset chosen for this photo: its styles and moved places wait here
    // for the layout that places the components, which applies and drops it.
    std::shared_ptr<const PresetLook> pendingLook;
    // Why the chosen logo could not be drawn at the last layout (the brand
    // text stands in its place); empty when it was, or when the frame has no
    // logo. An export passes it on as a warning.
    Reason logoProblem;

    // The bottom layout, empty component lists, default options.
    TemplateSettingInfo();

    // Chooses the first layout ("templateBottomNormal").
    void initTempateInfo();

    // Every layout in its order, labels in the interface language; built
    // anew on every call so that labels follow the language.
    static QList<TemplateOption> getTemplateOptions();

    // What a layout looks like, one sentence in the interface language
    // (empty for an unknown id).
    static QString templateInfo(const QString& templateKey);

    // The value of a layout's option: the photo's, else the default of the
    // chosen layout, or of the layout that has the option.
    bool option(const QString& id) const;

    // Stores the id; selectOption becomes the matching option, absent when the
    // id is no layout.
    void setSelectTemplateValue(const QString& templateKey);

    // Empties the three component lists and drops a pending preset look;
    // template and flags stay.
    void reset();

    // The marked component (lines, then logos, then texts), or null.
    std::shared_ptr<DrawComponent> getDrawComponent() const;

    // Clears every mark, then marks item when given; at most one component of
    // a photo is ever marked.
    void selectDrawComponent(const std::shared_ptr<DrawComponent>& item = nullptr);
};
