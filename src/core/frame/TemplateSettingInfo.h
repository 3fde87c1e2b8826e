#pragma once

#include "core/frame/DrawComponent.h"
#include "core/frame/FrameKeys.h"
#include "core/presets/FramePreset.h"
#include "core/util/DropdownOption.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

using TemplateOption = DropdownOption;

// A photo's template choice, its options, and the components the layout placed
// on its frame. Components are shared pointers: the preview and the style
// editor hold them by identity.
class TemplateSettingInfo {
public:
    std::optional<TemplateOption> selectOption;
    QString _selectValue = FrameKeys::templateBottomNormal;
    QList<TextWatermarkPtr> textWatermarkList;
    QList<LogoPaintInfoPtr> logoPaintInfoList;
    QList<LineInfoPtr> lineInfoList;
    bool gaussOptionIsShootDateTime = false;
    bool gaussOptionIsDisplayLensParameters = true;
    bool showTemplateTextAndLogo = true;
    // On-photo template only: the dark shade along the bottom edge that keeps
    // the white texts readable on a light photo.
    bool overlayOptionShowShade = true;
    // Instant film template only: the maker's logo in the bottom border.
    bool instantOptionShowLogo = false;
    // The name of the preset last applied to this photo (the preset row
    // shows it); empty when none was.
    QString presetName;
    // A preset chosen for this photo: its styles and moved places wait here
    // for the layout that places the components, which applies and drops it.
    std::shared_ptr<const PresetLook> pendingLook;
    // Why the chosen logo could not be drawn at the last layout (the brand
    // text stands in its place); empty when it was, or when the frame has no
    // logo. An export passes it on as a warning.
    QString logoProblem;

    // The bottom template, empty component lists, default flags.
    TemplateSettingInfo();

    // Chooses the first template ("templateBottomNormal").
    void initTempateInfo();

    // Every template in its fixed order, labels in the interface language;
    // built anew on every call so that labels follow the language.
    static QList<TemplateOption> getTemplateOptions();

    // What a template looks like, one sentence in the interface language
    // (empty for an unknown key).
    static QString templateInfo(const QString& templateKey);

    // Stores the key; selectOption becomes the matching option, absent when the
    // key is not a template.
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
