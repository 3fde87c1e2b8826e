/*
 * Edits the selected photo's frame: a logo dropdown with a preview, eight fixed text rows, a pool
 * of custom text rows, the style editor, and add and revert buttons. Each edit goes straight to
 * the FrameEditing service, and the service's change signal runs refresh, which reads the photo's
 * border settings back into the widgets that already exist. refresh has three outcomes: a disabled
 * empty form before any import, hidden content while no photo is selected or its settings are not
 * ready, and the enabled form. The logo preview loads asynchronously and drops stale answers by
 * key, and dialogs run modally through DialogHost.
 */
#include "ui/panels/BorderSettings.h"

#include "core/frame/FrameKeys.h"
#include "core/i18n/S.h"
#include "core/imagebridge/ImageUtils.h"
#include "core/photos/FrameEditing.h"
#include "ui/dialogs/AddCustomTextDialog.h"
#include "ui/dialogs/DialogHost.h"
#include "ui/dialogs/LogoSettingDialog.h"
#include "ui/dialogs/NameOverridesDialog.h"
#include "ui/panels/DrawComponentEditor.h"
#include "ui/widgets/CommonButton.h"
#include "ui/widgets/CommonColors.h"
#include "ui/widgets/CommonDropdown.h"
#include "ui/widgets/CommonTextField.h"
#include "ui/widgets/CommonTwoCellRow.h"
#include "ui/widgets/IconWithHoverEffect.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcBorderSettings, "BorderSettings")

namespace {

constexpr int labelWidth = 90;
constexpr int fieldWidth = 180;
constexpr int logoBoxWidth = 200;
constexpr int logoBoxHeight = 60;

// "Custom(Address):" is one word too wide for the label column: a zero-width
// space before the parenthesis lets it wrap there instead of being cut.
QString wrappable(const QString& label) {
    QString text = label;
    // The copy is changed, not the caller's string; every "(" gets the space, so
    // "Custom(Address):" can break just before "(Address):".
    return text.replace(QStringLiteral("("), QStringLiteral("\u200B("));
}

// Built again on each refresh, so logos added in the logo settings dialog reach the dropdown.
QList<DropdownOption> logoOptions() {
    QList<DropdownOption> options;
    for (const CammeraLogo& logo : BorderSettingInfo::cameraLogoOptions())
        options.append(DropdownOption(logo.label, logo.value));
    return options;
}

} // namespace

BorderSettings::~BorderSettings() {
    // disconnect(this) removes every connection from the line edit to this panel, the
    // editingFinished lambdas included, since they use this as their context.
    for (const auto& row : _textRows)
        row.field->lineEdit()->disconnect(this);
}

BorderSettings::BorderSettings(FrameEditing& service, QWidget* parent) : QWidget(parent), _service(service) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    _content = new QWidget(this);
    outer->addWidget(_content);
    outer->addStretch(1);

    auto* column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(4);

    // ---- logo preview: a white box with the chosen logo centred in it
    _logoPreview = new QLabel(_content);
    _logoPreview->setFixedSize(logoBoxWidth, logoBoxHeight);
    _logoPreview->setAlignment(Qt::AlignCenter);
    _logoPreview->setStyleSheet(QStringLiteral("background: #FFFFFF;"));
    column->addWidget(_logoPreview, 0, Qt::AlignHCenter);

    // ---- logo dropdown and the way to the user's own logos
    _logoDropdown = new CommonDropdown(logoOptions(), _chosenLogo, fieldWidth);
    _logoSettings = new IconWithHoverEffect(CommonIcon::Settings, CommonColors::greyIcon,
                                            CommonColors::fieldBorder, 16, 3);
    _logoSettings->setCursor(Qt::PointingHandCursor);
    // Row labels start empty and are filled by retranslate on every refresh.
    _logoRow = new CommonTwoCellRow(QString(), labelWidth, {}, _content);
    // The dropdown sits where the text fields' boxes sit.
    auto* dropdownHolder = new QWidget;
    auto* dropdownLayout = new QHBoxLayout(dropdownHolder);
    dropdownLayout->setContentsMargins(10, 2, 5, 2);
    dropdownLayout->addWidget(_logoDropdown);
    _logoRow->addWidget(dropdownHolder);
    _logoRow->addWidget(_logoSettings);
    column->addWidget(_logoRow);
    connect(_logoDropdown, &CommonDropdown::changed, this, &BorderSettings::chooseLogo);
    connect(_logoSettings, &IconWithHoverEffect::tapped, this, &BorderSettings::openLogoSettings);

    // ---- the eight frame texts
    for (const QString& key :
         {FrameKeys::cameraBrand, FrameKeys::cameraModel, FrameKeys::focalLength, FrameKeys::lensModel,
          FrameKeys::isoSpeed, FrameKeys::exposureTime, FrameKeys::fNumber, FrameKeys::shootDateTime}) {
        TextRow row;
        row.key = key;
        row.field = new CommonTextField(nullptr, fieldWidth);
        row.row = new CommonTwoCellRow(QString(), labelWidth, {row.field}, _content);
        if (key == FrameKeys::cameraBrand || key == FrameKeys::cameraModel || key == FrameKeys::lensModel) {
            row.names = new IconWithHoverEffect(CommonIcon::Settings, CommonColors::greyIcon,
                                                CommonColors::fieldBorder, 16, 3);
            row.names->setCursor(Qt::PointingHandCursor);
            row.row->addWidget(row.names);
            connect(row.names, &IconWithHoverEffect::tapped, this, &BorderSettings::openNameOverrides);
        }
        column->addWidget(row.row);
        // Each lambda captures its own key, so a field only writes its own frame text; the brand
        // row also logs the chosen logo with its text.
        connect(row.field, &CommonTextField::changed, this, [this, key](const QString& text) {
            if (key == FrameKeys::cameraBrand) {
                qCDebug(lcBorderSettings).noquote()
                    << QStringLiteral("You selected %1 camera logo. brandController.txt=%2")
                           .arg(_chosenLogo, text);
            }
            _service.setBorderText(key, text);
        });
        // Leaving the field (or Enter) ends its edit: the next keystrokes
        // there are a new undo step.
        connect(row.field->lineEdit(), &QLineEdit::editingFinished, this, [this] { _service.endEditStep(); });
        _textRows.append(row);
    }

    // ---- custom texts
    _customHolder = new QWidget(_content);
    _customLayout = new QVBoxLayout(_customHolder);
    _customLayout->setContentsMargins(0, 0, 0, 0);
    _customLayout->setSpacing(4);
    column->addWidget(_customHolder);

    // ---- style editor of the item selected on the preview
    _editor = new DrawComponentEditor(_service, _content);
    column->addWidget(_editor);

    // ---- buttons
    _addButton = new CommonButton(QString(), 120);
    _revertButton = new CommonButton(QString(), 80);
    auto* buttons = new CommonTwoCellRow(QString(), labelWidth, {}, _content);
    buttons->addSpacing(10);
    buttons->addWidget(_addButton);
    buttons->addSpacing(10);
    buttons->addWidget(_revertButton);
    column->addSpacing(10);
    column->addWidget(buttons);
    connect(_addButton, &QPushButton::clicked, this, &BorderSettings::addCustomText);
    connect(_revertButton, &QPushButton::clicked, this, &BorderSettings::revert);

    // Every service notice runs refresh, including those caused by this panel's own edits.
    connect(&_service, &FrameEditing::changed, this, &BorderSettings::refresh);
    refresh();
}

bool BorderSettings::showsContent() const {
    return !_content->isHidden();
}

IconWithHoverEffect* BorderSettings::nameOverridesIcon(const QString& key) const {
    // A linear search over the eight rows; an unknown key or a row without a gear gives null.
    for (const TextRow& row : _textRows) {
        if (row.key == key)
            return row.names;
    }
    return nullptr;
}

CommonTextField* BorderSettings::textField(const QString& key) const {
    for (const TextRow& row : _textRows) {
        if (row.key == key)
            return row.field;
    }
    return nullptr;
}

CommonTextField* BorderSettings::customTextField(qint64 id) const {
    // Custom rows are keyed by the decimal id, so id 42 is looked up as "42".
    const auto it = _customRows.constFind(QString::number(id));
    return it == _customRows.cend() ? nullptr : it->field;
}

QList<CommonTwoCellRow*> BorderSettings::visibleCustomRows() const {
    QList<CommonTwoCellRow*> rows;
    // Walks the layout in order, so the result follows the on-screen order, and skips the hidden
    // rows kept for other photos.
    for (int i = 0; i < _customLayout->count(); ++i) {
        auto* row = qobject_cast<CommonTwoCellRow*>(_customLayout->itemAt(i)->widget());
        if (row && !row->isHidden())
            rows.append(row);
    }
    return rows;
}

void BorderSettings::retranslate() {
    const S& s = S::current();
    _logoRow->setLabel(rowLabel(s.cameraLogo()));
    // The focal length label does not go through rowLabel; its unit is written into the text as "
    // (mm):".
    const QHash<QString, QString> labels{
        {FrameKeys::cameraBrand, rowLabel(s.cameraBrand())},
        {FrameKeys::cameraModel, rowLabel(s.cameraModel())},
        {FrameKeys::focalLength, s.focalLength() + QStringLiteral(" (mm):")},
        {FrameKeys::lensModel, rowLabel(s.lensModel())},
        {FrameKeys::isoSpeed, rowLabel(s.isoSpeed())},
        {FrameKeys::exposureTime, rowLabel(s.exposureTime())},
        {FrameKeys::fNumber, rowLabel(s.fNumber())},
        {FrameKeys::shootDateTime, rowLabel(s.shootingDate())},
    };
    QList<CommonTwoCellRow*> rows{_logoRow};
    for (const TextRow& row : _textRows) {
        row.row->setLabel(labels.value(row.key));
        if (row.names)
            row.names->setToolTip(s.nameOverridesTitle());
        rows << row.row;
    }
    // Only the logo row and the eight text rows share the fitted label column; custom rows keep
    // labelWidth.
    CommonTwoCellRow::fitLabelColumn(rows, labelWidth, 120);
    _addButton->setText(s.labelAddCustomText());
    _revertButton->setText(s.labelRevert());
}

void BorderSettings::refresh() {
    const ImageDetailInfoPtr photo = _service.getSelectItem();
    // Before the first import, the dropdown keeps _chosenLogo, which is the default or the last
    // photo's logo.
    if (!photo && _service.imageList().isEmpty()) {
        // Before the first import the panel shows what it will offer, greyed.
        retranslate();
        for (const TextRow& row : _textRows)
            row.field->setText(QString());
        for (const CustomRow& row : std::as_const(_customRows))
            row.row->hide();
        _logoDropdown->setOptions(logoOptions());
        _logoDropdown->setValue(_chosenLogo);
        _content->setEnabled(false);
        _content->show();
        return;
    }
    // Photos exist, but none is selected or its border settings are not initialized yet: the whole
    // form is hidden.
    if (!photo || !photo->borderSettingInfo.initialized) {
        _content->hide();
        return;
    }
    _content->setEnabled(true);
    retranslate();
    // This must run before the dropdown and preview are updated, because it sets _chosenLogo and
    // _chosenEntry, which both read.
    setDefaultData();
    _logoDropdown->setOptions(logoOptions());
    _logoDropdown->setValue(_chosenLogo);
    refreshLogoPreview();
    refreshCustomRows();
    _content->show();
}

void BorderSettings::setDefaultData() {
    // Only called from refresh after the selected photo has been checked to be non-null.
    const BorderSettingInfo& border = _service.getSelectItem()->borderSettingInfo;
    // An empty selectLogo leaves the previous logo and entry in place.
    if (!border.selectLogo.isEmpty()) {
        _chosenLogo = border.selectLogo;
        _chosenEntry = _service.setBorderSettingInfoLogo(border.selectLogo);
    }
    const QHash<QString, QString> texts{
        {FrameKeys::cameraBrand, border.cameraBrand}, {FrameKeys::cameraModel, border.cameraModel},
        {FrameKeys::focalLength, border.focalLength}, {FrameKeys::lensModel, border.lensModel},
        {FrameKeys::isoSpeed, border.isoSpeed},       {FrameKeys::exposureTime, border.exposureTime},
        {FrameKeys::fNumber, border.fNumber},         {FrameKeys::shootDateTime, border.shootDateTime},
    };
    // setText changes nothing when the text is the same, so the field being
    // typed in keeps its cursor.
    for (const TextRow& row : _textRows)
        row.field->setText(texts.value(row.key));
}

void BorderSettings::refreshLogoPreview() {
    // The key joins the logo value, its asset path and the counter: value "v", path "p" and
    // counter 3 give "v|p|3"; with no entry it is just "3".
    const QString key = _chosenEntry ? QStringLiteral("%1|%2|%3")
                                           .arg(_chosenEntry->value, _chosenEntry->assetPath)
                                           .arg(_logoPreviewCounter)
                                     : QString::number(_logoPreviewCounter);
    // Refreshes that do not change the logo or the counter start no new load.
    if (key == _shownLogoKey)
        return;
    _shownLogoKey = key;
    if (!_chosenEntry) {
        _logoPreview->setPixmap(QPixmap());
        return;
    }
    // Read and decoded off the UI thread; only the answer for the logo still
    // chosen is shown.
    ImageUtils::loadLogoPicture(*_chosenEntry).then(this, [this, key](const QImage& image) {
        // The answer belongs to an earlier choice that has since been replaced, so it is dropped.
        if (key != _shownLogoKey)
            return;
        if (image.isNull()) {
            _logoPreview->setPixmap(QPixmap());
            return;
        }
        // Scaling at the device pixel ratio keeps the logo sharp: at ratio 2 the image fits 400 by
        // 120 pixels and shows at 200 by 60.
        const qreal ratio = devicePixelRatioF();
        QPixmap picture = QPixmap::fromImage(image.scaled(QSize(logoBoxWidth, logoBoxHeight) * ratio,
                                                          Qt::KeepAspectRatio, Qt::SmoothTransformation));
        picture.setDevicePixelRatio(ratio);
        _logoPreview->setPixmap(picture);
    });
}

void BorderSettings::refreshCustomRows() {
    const ImageDetailInfoPtr photo = _service.getSelectItem();
    // A copy of the list, so the loop does not depend on the photo's settings changing during it.
    const QList<CustomText> texts = photo->borderSettingInfo.customTextList;
    QList<CommonTwoCellRow*> wanted;
    for (const CustomText& text : texts) {
        const QString key = QString::number(text.id);
        auto it = _customRows.find(key);
        if (it == _customRows.end())
            it = _customRows.insert(key, createCustomRow(text.id));
        CustomRow& row = it.value();
        // The label is set on every refresh, so a language change reaches custom rows too; address
        // texts get their own label and every other type gets the common one.
        row.row->setLabel(
            wrappable(rowLabel(text.type == CustomText::addressType ? S::current().labelCustomAddress()
                                                                    : S::current().labelCustomCommon())));
        row.field->setText(text.text);
        wanted.append(row.row);
    }

    // Rows of other photos' custom texts stay made but out of sight.
    for (const CustomRow& row : std::as_const(_customRows)) {
        if (!wanted.contains(row.row))
            row.row->hide();
    }
    // Reorder only when the order differs, so a focused field is not moved.
    bool sameOrder = true;
    // Only the first wanted.size() layout items are compared, since hidden rows of other photos
    // may follow them.
    for (int i = 0; i < wanted.size(); ++i) {
        QLayoutItem* item = _customLayout->itemAt(i);
        if (!item || item->widget() != wanted.at(i)) {
            sameOrder = false;
            break;
        }
    }
    if (!sameOrder) {
        // Moving each wanted row to index i puts them in the list's order at the top, with the
        // hidden rows after them.
        for (int i = 0; i < wanted.size(); ++i) {
            _customLayout->removeWidget(wanted.at(i));
            _customLayout->insertWidget(i, wanted.at(i));
        }
    }
    for (CommonTwoCellRow* row : wanted)
        row->show();
}

BorderSettings::CustomRow BorderSettings::createCustomRow(qint64 id) {
    CustomRow row;
    row.field = new CommonTextField(nullptr, fieldWidth);
    row.remove =
        new IconWithHoverEffect(CommonIcon::Delete, CommonColors::greyIcon, CommonColors::fieldBorder, 16, 3);
    row.remove->setCursor(Qt::PointingHandCursor);
    // The row is parented to _customHolder and appended at the end of _customLayout.
    row.row = new CommonTwoCellRow(QString(), labelWidth, {row.field, row.remove}, _customHolder);
    _customLayout->addWidget(row.row);
    // The id is captured so edits and removal always address this text, whatever position the row
    // ends up at.
    connect(row.field, &CommonTextField::changed, this,
            [this, id](const QString& value) { _service.editCustomText(id, value); });
    connect(row.field->lineEdit(), &QLineEdit::editingFinished, this, [this] { _service.endEditStep(); });
    connect(row.remove, &IconWithHoverEffect::tapped, this, [this, id] { deleteCustomText(id); });
    return row;
}

void BorderSettings::chooseLogo(const QString& value) {
    // An empty choice falls back to the "others" logo.
    const QString chosen = value.isEmpty() ? FrameKeys::othersLogo : value;
    _chosenLogo = chosen;
    _chosenEntry = _service.chooseLogo(chosen);
    // Raising the counter changes the preview key, so choosing the same logo again still reloads
    // its picture.
    ++_logoPreviewCounter;
    qCDebug(lcBorderSettings).noquote() << QStringLiteral("You selected %1 camera logo.").arg(chosen);
    refresh();
}

void BorderSettings::openLogoSettings() {
    qCDebug(lcBorderSettings) << "Clicked config logo";
    // The dialog reloads the logo options itself after every save.
    LogoSettingDialog dialog([this] { _service.reloadLogoOptions(); }, window());
    DialogHost::instance().exec(dialog);
}

void BorderSettings::openNameOverrides() {
    // A saved table reaches every imported photo's frame texts through the
    // service; the fields follow on its change notice.
    NameOverridesDialog dialog([this](const NameOverrides& table) { _service.setNameOverrides(table); },
                               window());
    DialogHost::instance().exec(dialog);
}

void BorderSettings::addCustomText() {
    // The dialog lives in its own block, so it is destroyed before the service adds the text and
    // before any warning prompt opens.
    std::optional<QString> type;
    {
        AddCustomTextDialog dialog(window());
        DialogHost::instance().exec(dialog);
        type = dialog.answer();
    }
    if (!type)
        return;
    // Only the limit result is answered here, with a warning prompt; any other result gives no
    // message.
    if (_service.addCustomText(*type) == FrameEditing::AddCustomTextResult::LimitReached)
        DialogHost::instance().prompt(this, S::current().messageCustomTextCountNotValid(),
                                      PromptIcon::Warning, 2);
}

void BorderSettings::deleteCustomText(qint64 id) {
    // Nothing happens unless the user confirms.
    if (!DialogHost::instance().confirm(this, S::current().messageConfirmDeleteCustomText(),
                                        PromptIcon::Warning))
        return;
    // When the service does not delete the text, its row is kept.
    if (!_service.deleteCustomText(id))
        return;
    // The row goes with its text; an undo makes a new one.
    const CustomRow row = _customRows.take(QString::number(id));
    if (row.row) {
        _customLayout->removeWidget(row.row);
        row.row->hide();
        // deleteLater rather than delete, since this call can come from the tapped signal of this
        // row's own remove icon.
        row.row->deleteLater();
    }
}

void BorderSettings::revert() {
    // The fields follow through refresh on the service's change notice.
    _service.revertBorderSettings();
}
