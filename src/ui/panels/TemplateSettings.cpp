/*
 * Runs the template panel: a template dropdown with an info icon, a row of checkboxes
 * (text-and-logo plus each option of the chosen layout), the FrameSection, an apply-to-all button,
 * and a preset dropdown with an action menu. User actions go to FrameEditing, FramePresets or
 * AppSettings; refresh(), run on the service's changed signal and on every resize, rewrites texts,
 * values, enabled states and visibility without recreating controls. reloadPresets() fills
 * _presets and records per-preset warnings in _presetsLeftOut, which are emitted through warned()
 * when that preset is applied. Choices that shape new photos go to AppSettings and are passed on
 * with setNewPhotoPreset.
 */
#include "ui/panels/TemplateSettings.h"

#include "core/frame/TemplateSettingInfo.h"
#include "core/i18n/S.h"
#include "core/layouts/LayoutLibrary.h"
#include "core/photos/FrameEditing.h"
#include "core/presets/FramePresets.h"
#include "core/settings/AppSettings.h"
#include "ui/dialogs/DialogHost.h"
#include "ui/panels/FrameSection.h"
#include "ui/widgets/CommonButton.h"
#include "ui/widgets/CommonColors.h"
#include "ui/widgets/CommonDropdown.h"
#include "ui/widgets/CommonTwoCellRow.h"
#include "ui/widgets/IconWithHoverEffect.h"

#include <QCheckBox>
#include <QEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>

Q_LOGGING_CATEGORY(lcTemplateSettings, "TemplateSettings")

namespace {
// Spacing between rows and the panel's top, right and bottom margins; the left margin is 0.
constexpr int rowSpacing = 10;
// Horizontal gap between checkboxes on one line; optionSpacingY is the gap between wrapped lines,
// both used by wrapOptions.
constexpr int optionSpacingX = 12;
constexpr int optionSpacingY = 6;
// The label cell lines its text up with a 22-high control beside it.
constexpr int labelTopInset = 5;
// Offset of the first checkbox line from the top of the options area.
constexpr int optionsTopInset = 3;

// The checkbox captions take the look of the row labels (the button text
// style); the interface text style cannot be named beside the model's frame
// text style of the same name.
QCheckBox* makeOptionBox(QWidget* parent, const QLabel* styleSource) {
    auto* box = new QCheckBox(parent);
    // The font and palette are copied from the label when the box is made.
    box->setFont(styleSource->font());
    box->setPalette(styleSource->palette());
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

} // namespace

TemplateSettings::TemplateSettings(FrameEditing& service, QWidget* parent)
    : QWidget(parent), _service(service) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, rowSpacing, rowSpacing, rowSpacing);
    column->setSpacing(rowSpacing);

    // Created without options or value; refresh() fills both.
    _dropdown = new CommonDropdown({}, {}, dropdownWidth, this);
    _infoIcon = new IconWithHoverEffect(CommonIcon::Info, CommonColors::greyIcon, CommonColors::fieldBorder,
                                        16, 3, this);
    _infoIcon->setCursor(Qt::PointingHandCursor);
    // The labels of every row start empty and are set by refresh(), so they follow the current
    // language.
    _templateRow = new CommonTwoCellRow({}, labelWidth, {}, this, labelTopInset);
    _templateRow->addWidget(_dropdown);
    _templateRow->addSpacing(5);
    _templateRow->addWidget(_infoIcon);
    column->addWidget(_templateRow);

    _optionsRow = new CommonTwoCellRow({}, labelWidth, {}, this, labelTopInset);
    _options = new QWidget(this);
    // The filter re-wraps the checkboxes whenever the options area changes size.
    _options->installEventFilter(this);
    // The box is a child of _options without a layout, so only wrapOptions places it.
    _textAndLogo = makeOptionBox(_options, _optionsRow->labelWidget());
    _optionsRow->addSpacing(5);
    _optionsRow->addWidget(_options);
    // The checkboxes take all the width of the row and wrap inside it.
    if (auto* rowLayout = qobject_cast<QBoxLayout*>(_optionsRow->layout()))
        rowLayout->setStretchFactor(_options, 1000);
    column->addWidget(_optionsRow);
    // The frame as the photographer shapes it: colour, border width, facts,
    // date format.
    _frame = new FrameSection(_service, this);
    column->addWidget(_frame);

    _applyAll = new CommonButton({}, buttonWidth, this);
    _applyRow = new CommonTwoCellRow({}, labelWidth, {}, this, labelTopInset);
    _applyRow->addSpacing(5);
    _applyRow->addWidget(_applyAll);
    column->addWidget(_applyRow);
    // Presets: choose one (applied to the current photo at once), keep the
    // current frame as one, rename, delete, give it to every photo or to
    // the photos imported from now on.
    _presetDropdown = new CommonDropdown({}, {}, dropdownWidth, this);
    _presetRow = new CommonTwoCellRow({}, labelWidth, {}, this, labelTopInset);
    _presetRow->addWidget(_presetDropdown);
    // The panel is one row short of room for buttons: the preset's actions
    // live in a menu beside the dropdown.
    _presetMenuButton = new CommonButton(QStringLiteral("…"), 30, this);
    _presetMenu = new QMenu(this);
    // The dark panel's colours; a disabled entry must read as disabled.
    _presetMenu->setStyleSheet(
        QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; }"
                       "QMenu::item { padding: 4px 20px 4px 20px; }"
                       "QMenu::item:selected { background: %4; }"
                       "QMenu::item:disabled { color: %5; }"
                       "QMenu::separator { height: 1px; background: %3; margin: 3px 6px; }")
            .arg(CommonColors::field.name(), CommonColors::lightText.name(), CommonColors::fieldBorder.name(),
                 CommonColors::button.name(), CommonColors::focusBorder.name()));
    // The actions start without text; refresh() sets it along with their enabled states.
    _savePreset = _presetMenu->addAction(QString());
    _renamePreset = _presetMenu->addAction(QString());
    _deletePreset = _presetMenu->addAction(QString());
    _presetMenu->addSeparator();
    _presetToAll = _presetMenu->addAction(QString());
    _newPhotos = _presetMenu->addAction(QString());
    // Checkable, so triggered passes the new checked state to setUseForNewPhotos.
    _newPhotos->setCheckable(true);
    _presetRow->addSpacing(5);
    _presetRow->addWidget(_presetMenuButton);
    column->addWidget(_presetRow);
    column->addStretch(1);
    connect(_presetDropdown, &CommonDropdown::changed, this, &TemplateSettings::choosePreset);
    connect(_presetMenuButton, &QPushButton::clicked, this, [this] {
        // The menu opens under the button's bottom-left corner.
        _presetMenu->popup(_presetMenuButton->mapToGlobal(QPoint(0, _presetMenuButton->height())));
    });
    connect(_savePreset, &QAction::triggered, this, &TemplateSettings::savePreset);
    connect(_renamePreset, &QAction::triggered, this, &TemplateSettings::renamePreset);
    connect(_deletePreset, &QAction::triggered, this, &TemplateSettings::deletePreset);
    connect(_presetToAll, &QAction::triggered, this, &TemplateSettings::applyPresetToAll);
    connect(_newPhotos, &QAction::triggered, this, &TemplateSettings::setUseForNewPhotos);
    // reloadPresets() also runs refresh(), so the preset dropdown has its entries before the
    // remaining connections are made.
    reloadPresets();

    connect(_dropdown, &CommonDropdown::changed, this, &TemplateSettings::chooseTemplate);
    connect(_infoIcon, &IconWithHoverEffect::tapped, this, &TemplateSettings::showChangeTemplateInfo);
    // clicked() comes from the user only, never from a refresh setting the state.
    connect(_textAndLogo, &QCheckBox::clicked, this, &TemplateSettings::setShowTextAndLogo);
    connect(_applyAll, &QPushButton::clicked, this, &TemplateSettings::applyToAll);
    connect(&_service, &FrameEditing::changed, this, &TemplateSettings::refresh);

    refresh();
}

// Sets texts, choices and visibility from the current photo; the controls
// themselves stay, so an open dropdown or a focused checkbox is not lost.
void TemplateSettings::resizeEvent(QResizeEvent* event) {
    // The base handler runs first; the refresh then sizes the template dropdown from the new
    // width.
    QWidget::resizeEvent(event);
    refresh();
}

void TemplateSettings::refresh() {
    const S& s = S::current();
    const ImageDetailInfoPtr photo = _service.getSelectItem();

    _templateRow->setLabel(rowLabel(s.labelTemplte()));
    const QList<TemplateOption> templates = TemplateSettingInfo::getTemplateOptions();
    _dropdown->setOptions(templates);
    // Before the first import the panel is greyed and shows the template a
    // new photo gets.
    const bool empty = !photo && _service.imageList().isEmpty();
    setEnabled(!empty);
    const TemplateSettingInfo defaults;
    // Three cases: a current photo shows its template, an empty set shows the default template,
    // and photos without a current one leave the dropdown without a value.
    _dropdown->setValue(photo ? photo->templateSettingInfo._selectValue
                              : (empty ? defaults._selectValue : QString()));
    // What each template looks like, on its entry and on the closed dropdown.
    for (int i = 0; i < templates.size(); ++i)
        _dropdown->setItemData(i, TemplateSettingInfo::templateInfo(templates.at(i).value), Qt::ToolTipRole);
    _dropdown->setToolTip(TemplateSettingInfo::templateInfo(_dropdown->value()));

    _optionsRow->setLabel(rowLabel(s.labelTemplateSettings()));
    _presetRow->setLabel(rowLabel(s.labelPreset()));
    // "Template options:" needs a little more than 100 pixels in English.
    CommonTwoCellRow::fitLabelColumn({_templateRow, _optionsRow, _applyRow, _presetRow}, labelWidth, 110);
    // The closed box shows the whole template name while the row has room.
    const int room = width() - _templateRow->labelWidget()->width() - 5 - 14 - 30;
    _dropdown->setFixedWidth(
        std::max(dropdownWidth, std::min(_dropdown->widthForLongestLabel(), std::max(room, dropdownWidth))));
    // Hidden when photos exist but none is current; the checkboxes then keep their last state
    // unseen.
    _optionsRow->setVisible(photo != nullptr || empty);
    _textAndLogo->setText(s.labelShowTextAndLogo());
    if (empty) {
        _textAndLogo->setChecked(defaults.showTemplateTextAndLogo);
        showOptionsOf(QString(), nullptr);
    } else if (photo) {
        const TemplateSettingInfo& settings = photo->templateSettingInfo;
        _textAndLogo->setChecked(settings.showTemplateTextAndLogo);
        showOptionsOf(settings._selectValue, &settings);
    }
    // Runs after showOptionsOf so that only the boxes now shown are placed.
    wrapOptions();

    _applyAll->setText(s.applyAll());

    // The preset row names the preset the current photo was given, not the
    // one chosen last on another photo.
    _chosenPreset = photo ? photo->templateSettingInfo.presetName : QString();
    // The default preset is always the first entry, with its name as both label and value; the
    // loaded presets follow in load order.
    QList<DropdownOption> presetOptions{{FramePreset::defaultName(), FramePreset::defaultName()}};
    for (const FramePreset& preset : std::as_const(_presets))
        presetOptions.append({preset.name, preset.name});
    _presetDropdown->setOptions(presetOptions);
    _presetDropdown->setValue(_chosenPreset);
    _savePreset->setText(s.savePreset());
    _renamePreset->setText(s.renamePreset());
    _deletePreset->setText(s.delete_());
    _presetToAll->setText(s.applyAll());
    _newPhotos->setText(s.useForNewPhotos());
    // Only a non-empty, non-reserved name counts as the user's own preset, and only that can be
    // renamed or deleted.
    const bool own = !_chosenPreset.isEmpty() && !FramePresets::isReserved(_chosenPreset);
    _presetDropdown->setEnabled(photo != nullptr);
    _savePreset->setEnabled(photo != nullptr);
    _renamePreset->setEnabled(own);
    _deletePreset->setEnabled(own);
    _presetToAll->setEnabled(photo != nullptr && !_chosenPreset.isEmpty());
    _newPhotos->setEnabled(!_chosenPreset.isEmpty());
    // Checked only when the preset new photos get is this photo's preset.
    _newPhotos->setChecked(!_chosenPreset.isEmpty() && AppSettings::newPhotoPreset() == _chosenPreset);
}

void TemplateSettings::reloadPresets() {
    // Cleared first because loadAll only adds the warnings of this load.
    _presetsLeftOut.clear();
    _presets = FramePresets::loadAll(&_presetsLeftOut);
    refresh();
}

std::optional<FramePreset> TemplateSettings::chosen() const {
    // Any reserved name maps to the built-in default; any other name is looked up among the loaded
    // presets, and a name matching none gives nullopt.
    if (FramePresets::isReserved(_chosenPreset))
        return FramePresets::builtInDefault();
    for (const FramePreset& preset : _presets) {
        if (preset.name == _chosenPreset)
            return preset;
    }
    return std::nullopt;
}

void TemplateSettings::choosePreset(const QString& name) {
    // Set before chosen() because the lookup reads it; the closing refresh() resets it from the
    // photo's preset name.
    _chosenPreset = name;
    if (const std::optional<FramePreset> preset = chosen()) {
        _service.applyPreset(*preset);
        qCDebug(lcTemplateSettings).noquote() << QStringLiteral("Applied the preset %1.").arg(name);
        // Warnings recorded for this preset when the presets were loaded are reported each time it
        // is applied.
        for (const Reason& warning : _presetsLeftOut.value(preset->name))
            Q_EMIT warned(warning);
    }
    refresh();
}

QString TemplateSettings::askName(const QString& suggestion) {
    QInputDialog dialog(window());
    dialog.setWindowTitle(S::current().labelPreset());
    dialog.setLabelText(S::current().presetName());
    dialog.setTextValue(suggestion);
    dialog.setOkButtonText(S::current().confirm());
    dialog.setCancelButtonText(S::current().cancel());
    // Cancel gives an empty string, and so does a name of only spaces after trimming; callers
    // treat both as no answer.
    if (DialogHost::instance().exec(dialog) != QDialog::Accepted)
        return {};
    return dialog.textValue().trimmed();
}

void TemplateSettings::savePreset() {
    const ImageDetailInfoPtr photo = _service.getSelectItem();
    if (!photo)
        return;
    const S& s = S::current();
    // The current preset's name is suggested unless it is reserved, so saving again over one's own
    // preset needs only Enter.
    const QString name = askName(FramePresets::isReserved(_chosenPreset) ? QString() : _chosenPreset);
    if (name.isEmpty())
        return;
    if (FramePresets::isReserved(name)) {
        DialogHost::instance().prompt(window(), s.messagePresetNameReserved(name), PromptIcon::Warning, 2);
        return;
    }
    // Overwriting asks first, only when a preset of that name already exists.
    if (FramePresets::find(name) && !DialogHost::instance().confirm(window(), s.messagePresetExists(name)))
        return;
    QString error;
    // The preset is captured from the current photo under the new name; on failure nothing else
    // changes.
    if (!FramePresets::save(FramePresets::capture(*photo, name), &error)) {
        DialogHost::instance().prompt(window(), s.messagePresetNotSaved(error), PromptIcon::Warning, 2);
        return;
    }
    // The photo's frame is the preset now.
    photo->templateSettingInfo.presetName = name;
    // When new photos use a preset of this name, the service is handed the starting preset again
    // so it picks up the saved contents.
    if (AppSettings::newPhotoPreset() == name)
        _service.setNewPhotoPreset(AppSettings::startingPreset());
    reloadPresets();
}

void TemplateSettings::renamePreset() {
    const QString from = _chosenPreset;
    if (from.isEmpty() || FramePresets::isReserved(from))
        return;
    const S& s = S::current();
    const QString to = askName(from);
    // An unchanged name does nothing.
    if (to.isEmpty() || to == from)
        return;
    if (FramePresets::isReserved(to)) {
        DialogHost::instance().prompt(window(), s.messagePresetNameReserved(to), PromptIcon::Warning, 2);
        return;
    }
    QString error;
    if (!FramePresets::rename(from, to, &error)) {
        // On failure a name clash reads as "already exists"; any other failure shows the error
        // text.
        const QString message =
            FramePresets::find(to) ? s.messagePresetExists(to) : s.messagePresetNotSaved(error);
        DialogHost::instance().prompt(window(), message, PromptIcon::Warning, 2);
        return;
    }
    // The new-photo setting follows the rename so new photos keep getting the same preset.
    if (AppSettings::newPhotoPreset() == from)
        AppSettings::setNewPhotoPreset(to);
    // The photos that were given it keep it under its new name.
    for (const ImageDetailInfoPtr& photo : _service.imageList()) {
        if (photo->templateSettingInfo.presetName == from)
            photo->templateSettingInfo.presetName = to;
    }
    reloadPresets();
}

void TemplateSettings::deletePreset() {
    const QString name = _chosenPreset;
    if (name.isEmpty() || FramePresets::isReserved(name))
        return;
    // Deleting always asks first.
    if (!DialogHost::instance().confirm(window(), S::current().messageConfirmDeletePreset(name),
                                        PromptIcon::Warning))
        return;
    QString error;
    if (!FramePresets::remove(name, &error)) {
        DialogHost::instance().prompt(window(), S::current().messagePresetNotSaved(error),
                                      PromptIcon::Warning, 2);
        return;
    }
    // When the deleted preset was the one for new photos, the setting is cleared and the service
    // gets whatever starting preset AppSettings gives then.
    if (AppSettings::newPhotoPreset() == name) {
        AppSettings::setNewPhotoPreset({});
        _service.setNewPhotoPreset(AppSettings::startingPreset());
    }
    reloadPresets();
}

void TemplateSettings::applyPresetToAll() {
    const std::optional<FramePreset> preset = chosen();
    // Needs a preset the name resolves to and a current photo.
    if (!preset || !_service.getSelectItem())
        return;
    if (!DialogHost::instance().confirm(window(), S::current().messageApplyPresetToAll(preset->name)))
        return;
    _service.applyPresetToAll(*preset);
    // Warnings come after the preset has been applied to every photo.
    for (const Reason& warning : _presetsLeftOut.value(preset->name))
        Q_EMIT warned(warning);
}

void TemplateSettings::setUseForNewPhotos(bool checked) {
    if (_chosenPreset.isEmpty())
        return;
    // Unchecking stores an empty name; in both cases the service gets the resulting starting
    // preset.
    AppSettings::setNewPhotoPreset(checked ? _chosenPreset : QString());
    _service.setNewPhotoPreset(AppSettings::startingPreset());
    refresh();
}

void TemplateSettings::chooseTemplate(const QString& value) {
    // An empty value stands for the library's default layout id.
    const QString key = value.isEmpty() ? LayoutLibrary::defaultId() : value;
    const ImageDetailInfoPtr photo = _service.getSelectItem();
    // Choosing the template the current photo already has does nothing.
    if (photo && photo->templateSettingInfo._selectValue == key)
        return;
    _service.changeTemplate(key);
    // Called after the change, so it stores the photo's updated settings.
    rememberChoice();
    qCDebug(lcTemplateSettings).noquote() << QStringLiteral("Selected %1 template.").arg(key);
    // The blur options appear or go at once, not only when the render ends.
    refresh();
}

void TemplateSettings::showChangeTemplateInfo() {
    DialogHost::instance().prompt(window(), S::current().messageChangeTemplateInfo(), PromptIcon::None, 2);
}

void TemplateSettings::setShowTextAndLogo(bool checked) {
    qCDebug(lcTemplateSettings).noquote() << QStringLiteral("设置showTemplateTextAndLogo为") +
                                                 (checked ? QStringLiteral("true") : QStringLiteral("false"));
    _service.setShowTemplateTextAndLogo(checked);
    rememberChoice();
}

void TemplateSettings::setLayoutOption(const QString& id, bool checked) {
    _service.setLayoutOption(id, checked);
    rememberChoice();
}

void TemplateSettings::showOptionsOf(const QString& layoutId, const TemplateSettingInfo* settings) {
    // _shownOptions is rebuilt in the order of the layout's options; wrapOptions places the boxes
    // in that order.
    _shownOptions.clear();
    QSet<QCheckBox*> shown;
    // Without settings no layout option is shown, and every existing box is hidden below.
    if (settings) {
        const Layout layout = LayoutLibrary::find(layoutId);
        const QString locale = S::defaultLocaleName();
        for (const LayoutOption& option : layout.options) {
            // A reference into the map: the first lookup of an id inserts a null pointer, which is
            // filled in place. Boxes are kept across layouts, so one id always has one box.
            QCheckBox*& box = _optionBoxes[option.id];
            if (!box) {
                box = makeOptionBox(_options, _optionsRow->labelWidget());
                // The id is copied for the lambda because option refers into a layout that only
                // lives for this call.
                const QString id = option.id;
                // clicked() comes from the user only, never from a refresh.
                connect(box, &QCheckBox::clicked, this,
                        [this, id](bool checked) { setLayoutOption(id, checked); });
            }
            box->setText(Layout::localized(option.label, option.labels, locale));
            // setChecked does not emit clicked, so setting the state here causes no change in the
            // service.
            box->setChecked(settings->option(option.id));
            _shownOptions.append(box);
            shown.insert(box);
        }
    }
    // Every box ever made is walked, so those of the previous layout are hidden.
    for (QCheckBox* box : std::as_const(_optionBoxes))
        box->setVisible(shown.contains(box));
}

void TemplateSettings::rememberChoice() {
    const ImageDetailInfoPtr photo = _service.getSelectItem();
    // With no current photo nothing is stored.
    if (!photo)
        return;
    const TemplateSettingInfo& settings = photo->templateSettingInfo;
    // The current photo's template, text-and-logo flag and layout options become the stored
    // choice, and the service is then handed the resulting starting preset.
    AppSettings::setTemplateChoice(
        {settings._selectValue, settings.showTemplateTextAndLogo, settings.layoutOptions});
    _service.setNewPhotoPreset(AppSettings::startingPreset());
}

void TemplateSettings::applyToAll() {
    const DialogHost::Answer answer =
        DialogHost::instance().prompt(window(), S::current().messageApplyToAll(), PromptIcon::None, 1);
    // Only an explicit confirmation applies the template to every photo.
    if (answer != DialogHost::Answer::Confirmed)
        return;
    _service.applyTemplateToAll();
}

bool TemplateSettings::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _options && event->type() == QEvent::Resize)
        wrapOptions();
    return QWidget::eventFilter(watched, event);
}

// A flow layout by hand: boxes go left to right and wrap when the next would pass the right edge.
// Example: 300 wide with boxes 120, 140 and 100 wide and 20 high, the first goes at x 0, the
// second at 132, and the third (284 + 100 > 300) starts a new line at y 29, giving a height of 49.
void TemplateSettings::wrapOptions() {
    const int width = _options->width();
    int x = 0;
    int y = optionsTopInset;
    int lineHeight = 0;
    QList<QCheckBox*> boxes{_textAndLogo};
    boxes += _shownOptions;
    for (QCheckBox* box : std::as_const(boxes)) {
        // Hidden boxes take no room.
        if (box->isHidden())
            continue;
        const QSize size = box->sizeHint();
        // x > 0 lets a box wider than the row start a line by itself instead of leaving an empty
        // line before it.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += lineHeight + optionSpacingY;
            lineHeight = 0;
        }
        box->setGeometry(x, y, size.width(), size.height());
        x += size.width() + optionSpacingX;
        lineHeight = qMax(lineHeight, size.height());
    }
    const int height = y + lineHeight;
    // setFixedHeight sets the minimum and maximum alike, so minimumHeight is the height last set;
    // an equal height is not set again.
    if (_options->minimumHeight() != height)
        _options->setFixedHeight(height);
}
