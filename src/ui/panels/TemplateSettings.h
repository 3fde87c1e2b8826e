#pragma once

#include "core/frame/TemplateSettingInfo.h"
#include "core/presets/FramePreset.h"

#include <QHash>

class QResizeEvent;

#include <QHash>
#include <QList>
#include <QWidget>

#include <optional>

class CommonButton;
class FrameSection;
class CommonDropdown;
class CommonTwoCellRow;
class IconWithHoverEffect;
class FrameEditing;
class QAction;
class QCheckBox;
class QMenu;

// The template settings panel: which frame template the current photo uses,
// the template's display options, and applying them to every other photo.
// It keeps no settings of its own: every refresh reads the current photo.
class TemplateSettings : public QWidget {
    Q_OBJECT
public:
    explicit TemplateSettings(FrameEditing& service, QWidget* parent = nullptr);

    CommonDropdown* templateDropdown() const { return _dropdown; }
    IconWithHoverEffect* infoIcon() const { return _infoIcon; }
    CommonTwoCellRow* optionsRow() const { return _optionsRow; }
    QCheckBox* textAndLogoBox() const { return _textAndLogo; }
    // The checkbox of a layout's option (made when a layout first shows it,
    // hidden while the current layout has no such option); null before.
    QCheckBox* optionBox(const QString& id) const { return _optionBoxes.value(id); }
    CommonButton* applyAllButton() const { return _applyAll; }
    FrameSection* frameSection() const { return _frame; }
    CommonDropdown* presetDropdown() const { return _presetDropdown; }
    // The preset menu beside the dropdown and its entries.
    CommonButton* presetMenuButton() const { return _presetMenuButton; }
    QAction* savePresetAction() const { return _savePreset; }
    QAction* renamePresetAction() const { return _renamePreset; }
    QAction* deletePresetAction() const { return _deletePreset; }
    QAction* presetToAllAction() const { return _presetToAll; }
    QAction* newPhotosAction() const { return _newPhotos; }
    // The preset last chosen or saved here; empty before any.
    QString chosenPreset() const { return _chosenPreset; }

    static constexpr int labelWidth = 60;
    static constexpr int dropdownWidth = 150;
    static constexpr int buttonWidth = 80;

Q_SIGNALS:
    // A preset was applied without something its file holds (more custom
    // texts than a frame carries); the page shows it.
    void warned(const Reason& warning);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void chooseTemplate(const QString& value);
    void showChangeTemplateInfo();
    void setShowTextAndLogo(bool checked);
    void setLayoutOption(const QString& id, bool checked);
    // The checkboxes of the current layout's options, in its order; the
    // others hidden.
    void showOptionsOf(const QString& layoutId, const TemplateSettingInfo* settings);
    void applyToAll();
    // The template and options chosen last go to new photos, now and after a
    // restart.
    void rememberChoice();
    // Places the visible checkboxes left to right, wrapping onto further
    // lines when the row is too narrow.
    void wrapOptions();

    // ---- presets
    // Reads the preset files again (after a change made here).
    void reloadPresets();
    std::optional<FramePreset> chosen() const;
    void choosePreset(const QString& name);
    void savePreset();
    void renamePreset();
    void deletePreset();
    void applyPresetToAll();
    void setUseForNewPhotos(bool checked);
    // Asks for a preset name; empty when cancelled.
    QString askName(const QString& suggestion);

    FrameEditing& _service;
    CommonTwoCellRow* _templateRow;
    CommonDropdown* _dropdown;
    IconWithHoverEffect* _infoIcon;
    CommonTwoCellRow* _optionsRow;
    CommonTwoCellRow* _applyRow = nullptr;
    QWidget* _options;
    QCheckBox* _textAndLogo;
    // Never destroyed while the panel lives: one may hold the focus.
    QHash<QString, QCheckBox*> _optionBoxes;
    // The boxes in the order the current layout lists its options.
    QList<QCheckBox*> _shownOptions;
    CommonButton* _applyAll;
    FrameSection* _frame;
    CommonTwoCellRow* _presetRow;
    CommonDropdown* _presetDropdown;
    CommonButton* _presetMenuButton;
    QMenu* _presetMenu;
    QAction* _savePreset;
    QAction* _renamePreset;
    QAction* _deletePreset;
    QAction* _presetToAll;
    QAction* _newPhotos;
    QList<FramePreset> _presets;                   // the user's, as last read
    QHash<QString, QList<Reason>> _presetsLeftOut; // what reading them left out, by name
    QString _chosenPreset;
};
