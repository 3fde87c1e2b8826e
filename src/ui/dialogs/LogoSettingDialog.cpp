/*
 * Edits the store of custom logos through a list on the left and a preview and form on the right.
 * The state is _selected (-1 while a new entry is being added), _imageFile and _imageChanged. Each
 * action changes that state or calls the CustomLogoStore, then calls refreshContent, which redraws
 * texts, list rows and preview from it. Store writes call the catalogChanged callback and go
 * through report. List rows are plain labels whose hover and click arrive through this dialog's
 * eventFilter, and the preview is read asynchronously with a generation counter so only the latest
 * read is shown.
 */
#include "ui/dialogs/LogoSettingDialog.h"

#include "core/i18n/S.h"
#include "core/imagebridge/ImageUtils.h"
#include "ui/dialogs/DialogHost.h"
#include "ui/widgets/CommonButton.h"
#include "ui/widgets/CommonColors.h"
#include "ui/widgets/CommonIcons.h"
#include "ui/widgets/CommonTextField.h"
#include "ui/widgets/CommonTwoCellRow.h"
#include "ui/widgets/InterfaceTextStyle.h"
#include "ui/widgets/ScrollWidget.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPixmap>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcLogoSettingDialog, "LogoSettingDialog")

namespace {

// A dynamic property that marks a label as a list row and holds its index; eventFilter passes on
// any object without it.
const char* const rowIndexProperty = "logoRowIndex";
constexpr int rowHeight = 30;
constexpr int previewWidth = 240;
constexpr int previewHeight = 72;

QString required() {
    return QStringLiteral("(") + S::current().labelRequired() + QStringLiteral(")");
}

} // namespace

// No confirm or cancel callbacks go to BaseDialog; the two buttons are connected to save and
// reject further down instead.
LogoSettingDialog::LogoSettingDialog(std::function<void()> catalogChanged, QWidget* parent)
    : BaseDialog(new QWidget, S::current().customLogo(), 1, {}, {}, parent),
      _catalogChanged(std::move(catalogChanged)) {
    box()->setFixedSize(boxWidth, boxHeight);
    if (!parent)
        setFixedSize(boxWidth, boxHeight);

    QWidget* body = content();
    // 800 - 12 - 20 = 768 by 500 - 30 - 50 - 2 - 20 = 398 pixels for the body.
    body->setFixedSize(boxWidth - 2 * 6 - 2 * 10, boxHeight - 30 - 50 - 2 - 2 * 10);
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(10);

    // ---- left column: the list bar and the list
    auto* left = new QWidget(body);
    left->setFixedWidth(230);
    left->setObjectName(QStringLiteral("logoListColumn"));
    left->setStyleSheet(
        QStringLiteral("QWidget#logoListColumn { background: %1; }").arg(CommonColors::panel.name()));
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    auto* bar = new QWidget(left);
    bar->setFixedHeight(30);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 4, 0, 4);
    barLayout->setSpacing(2);
    // Two 114-pixel buttons plus 2 pixels of spacing make 230, the column's fixed width.
    _add = new CommonButton(QString(), 114, bar);
    _add->setIcon(CommonIcons::icon(CommonIcon::Add, CommonColors::lightText, 14));
    _delete = new CommonButton(QString(), 114, bar);
    _delete->setIcon(CommonIcons::icon(CommonIcon::Delete, CommonColors::lightText, 14));
    barLayout->addWidget(_add);
    barLayout->addWidget(_delete);
    barLayout->addStretch(1);
    leftLayout->addWidget(bar);
    connect(_add, &QPushButton::clicked, this, &LogoSettingDialog::startAdding);
    connect(_delete, &QPushButton::clicked, this, &LogoSettingDialog::deleteSelected);

    _listHolder = new QWidget;
    _listLayout = new QVBoxLayout(_listHolder);
    _listLayout->setContentsMargins(0, 0, 0, 0);
    _listLayout->setSpacing(0);
    // The stretch stays last: refreshList inserts rows at indices 0 to n-1 ahead of it, so they
    // stack at the top.
    _listLayout->addStretch(1);
    leftLayout->addWidget(new ScrollWidget(_listHolder, Qt::Vertical, false, left), 1);
    bodyLayout->addWidget(left);

    // ---- right part: preview and form
    auto* form = new QWidget;
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(10);

    _preview = new QLabel(form);
    _preview->setFixedSize(previewWidth, previewHeight);
    _preview->setAlignment(Qt::AlignCenter);
    _preview->setStyleSheet(QStringLiteral("background: #FFFFFF; color: #808080;"));
    _preview->setFont(InterfaceTextStyle::detaultButtonTextStyle.font());
    formLayout->addWidget(_preview, 0, Qt::AlignLeft);

    _selectImage = new CommonButton(QString(), 80, form);
    connect(_selectImage, &QPushButton::clicked, this, &LogoSettingDialog::chooseImage);
    _pngNote = new QLabel(form);
    InterfaceTextStyle::detaultButtonTextStyle.applyTo(_pngNote);
    _pngNote->setContentsMargins(10, 3, 0, 0);
    _imageRow = new CommonTwoCellRow(QString(), 160, {}, form, 3);
    // The button starts where the text boxes below start.
    _imageRow->addSpacing(10);
    _imageRow->addWidget(_selectImage);
    _imageRow->addWidget(_pngNote);
    formLayout->addWidget(_imageRow);

    _name = new CommonTextField(form, 220);
    _nameRequired = new QLabel(form);
    InterfaceTextStyle::redButtonTextStyle.applyTo(_nameRequired);
    _nameRequired->setContentsMargins(0, 5, 0, 0);
    _nameRow = new CommonTwoCellRow(QString(), 160, {_name, _nameRequired}, form);
    formLayout->addWidget(_nameRow);

    _value = new CommonTextField(form, 220);
    _valueRequired = new QLabel(form);
    InterfaceTextStyle::redButtonTextStyle.applyTo(_valueRequired);
    _valueRequired->setContentsMargins(0, 5, 0, 0);
    _valueRow = new CommonTwoCellRow(QString(), 160, {_value, _valueRequired}, form);
    formLayout->addWidget(_valueRow);
    formLayout->addStretch(1);
    bodyLayout->addWidget(new ScrollWidget(form, Qt::Vertical, false, body), 1);

    // ---- button bar: the save button (Add or Modify), then Cancel
    confirmButton()->setEnabled(true);
    cancelButton()->setEnabled(true);
    connect(confirmButton(), &QPushButton::clicked, this, &LogoSettingDialog::save);
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);

    // Starts in add mode, with no selection, empty fields and the no-picture preview.
    refreshContent();
}

void LogoSettingDialog::resetContent() {
    // Only the state is cleared; callers follow with refreshContent to redraw.
    _selected = -1;
    _imageFile.clear();
    _imageChanged = false;
    _name->setText(QString());
    _value->setText(QString());
}

// All texts are fetched from S::current() on each call, so they follow a language change the next
// time this runs.
void LogoSettingDialog::refreshContent() {
    const S& s = S::current();
    titleLabel()->setText(s.customLogo());
    _add->setText(s.add());
    _delete->setText(s.delete_());
    // The delete button appears only for a selected entry, and the save button then shows the
    // modify text instead of the add text.
    _delete->setVisible(_selected >= 0);
    _selectImage->setText(s.selectImage());
    _pngNote->setText(s.messageOnlySupportPng());
    _imageRow->setLabel(rowLabel(s.labelLogoImageSelection()));
    _nameRow->setLabel(rowLabel(s.labelName()));
    _valueRow->setLabel(rowLabel(s.labelValue()));
    _nameRequired->setText(required());
    _valueRequired->setText(required());
    confirmButton()->setText(_selected >= 0 ? s.modify() : s.add());
    cancelButton()->setText(s.cancel());
    refreshList();
    refreshPreview();
}

void LogoSettingDialog::refreshList() {
    // Rows are plain labels (never focused), made anew when the list changes.
    // The old ones may be delivering the click that changed it, so they go
    // later.
    QStringList labels;
    for (const CammeraLogo& logo : std::as_const(logos()))
        labels << logo.label;
    QStringList shown;
    for (QLabel* row : std::as_const(_rows))
        shown << row->text();
    // The list is rebuilt only when the labels differ. A click that changes only the selection
    // therefore keeps every row, including the one delivering the click.
    if (labels != shown) {
        for (QLabel* row : std::as_const(_rows)) {
            _listLayout->removeWidget(row);
            row->hide();
            // Removing the filter stops a row that is waiting for deletion from feeding hover or
            // clicks with a stale index into eventFilter.
            row->removeEventFilter(this);
            row->deleteLater();
        }
        _rows.clear();
        for (int i = 0; i < labels.size(); ++i) {
            auto* row = new QLabel(labels.at(i), _listHolder);
            row->setProperty(rowIndexProperty, i);
            row->setFixedHeight(rowHeight);
            row->setCursor(Qt::PointingHandCursor);
            row->setContentsMargins(10, 0, 10, 0);
            row->setFont(InterfaceTextStyle::detaultButtonTextStyle.font());
            row->installEventFilter(this);
            _listLayout->insertWidget(i, row);
            _rows.append(row);
        }
    }
    restyleRows();
}

void LogoSettingDialog::restyleRows() {
    // Rows are matched to the selection by display value, and the selected colour wins over the
    // hover colour: with _selected 2 and the pointer on row 2, that row stays focusBorder.
    const QString selectedValue = _selected >= 0 ? logos().at(_selected).value : QString();
    for (int i = 0; i < _rows.size(); ++i) {
        QString background = QStringLiteral("transparent");
        if (_selected >= 0 && logos().at(i).value == selectedValue)
            background = CommonColors::focusBorder.name();
        else if (i == _hovered)
            background = CommonColors::fieldBorder.name();
        _rows.at(i)->setStyleSheet(
            QStringLiteral("background: %1; %2")
                .arg(background, InterfaceTextStyle::detaultButtonTextStyle.colorCss()));
    }
}

void LogoSettingDialog::refreshPreview() {
    // Read whole each time, off the UI thread (the file may have changed
    // since it was chosen); only the answer of the newest read is shown.
    const quint64 generation = ++_pictureGeneration;
    // The counter is raised even here, so a read still pending for an earlier file cannot
    // overwrite the empty preview.
    if (_imageFile.isEmpty()) {
        showPicture(QImage());
        return;
    }
    ImageUtils::loadPictureFile(_imageFile).then(this, [this, generation](const LoadedPicture& loaded) {
        // Example: picking a.png starts read 5 and picking b.png starts read 6. When a.png's
        // answer arrives, 5 differs from 6 and it is dropped.
        if (generation == _pictureGeneration)
            showPicture(loaded.image);
    });
}

void LogoSettingDialog::showPicture(const QImage& image) {
    if (image.isNull()) {
        _preview->setPixmap(QPixmap());
        _preview->setText(S::current().labelNoPicture());
        return;
    }
    const qreal ratio = _preview->devicePixelRatioF();
    QPixmap picture = QPixmap::fromImage(image);
    QSize room = QSize(previewWidth, previewHeight) * ratio;
    // Only larger pictures are shrunk, measured in device pixels. At ratio 2 the room is 480 by
    // 144, so a 1000 by 100 image becomes 480 by 48 and shows as 240 by 24. Smaller ones are never
    // enlarged.
    if (picture.width() > room.width() || picture.height() > room.height())
        picture = picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    _preview->setText(QString());
    _preview->setPixmap(picture);
}

bool LogoSettingDialog::eventFilter(QObject* watched, QEvent* event) {
    const QVariant index = watched->property(rowIndexProperty);
    if (index.isValid()) {
        switch (event->type()) {
        case QEvent::Enter:
            _hovered = index.toInt();
            restyleRows();
            // Enter and Leave return false, so the label still receives them.
            return false;
        case QEvent::Leave:
            // Only the row that holds the hover clears it, so a late Leave from the previous row
            // cannot undo the next row's Enter.
            if (_hovered == index.toInt()) {
                _hovered = -1;
                restyleRows();
            }
            return false;
        case QEvent::MouseButtonRelease:
            selectEntry(index.toInt());
            return true;
        default:
            break;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void LogoSettingDialog::selectEntry(int index) {
    // Out-of-range indices are ignored, and the form stays as it was.
    if (index < 0 || index >= logos().size())
        return;
    _selected = index;
    const CammeraLogo& entry = logos().at(index);
    _imageFile.clear();
    // An entry without an image, or whose image file is gone, leaves _imageFile empty, so the
    // preview shows no picture. A missing file is also logged.
    if (!entry.assetPath.isEmpty()) {
        if (QFileInfo::exists(entry.assetPath))
            _imageFile = entry.assetPath;
        else
            qCCritical(lcLogoSettingDialog) << "The select LogoFile is not exists!";
    }
    _name->setText(entry.label);
    _value->setText(entry.value);
    refreshContent();
    qCDebug(lcLogoSettingDialog).noquote() << QStringLiteral("Clicked ") + entry.label;
}

void LogoSettingDialog::startAdding() {
    resetContent();
    refreshContent();
}

void LogoSettingDialog::chooseImage() {
    const QStringList files =
        DialogHost::instance().openFiles(this, S::current().selectImage(), {QStringLiteral("png")});
    // Cancelling the picker keeps the image chosen before.
    if (files.isEmpty()) {
        qCDebug(lcLogoSettingDialog) << "No logo file has been selected!";
        return;
    }
    // Only the first file is used, and _imageChanged makes save hand this path to the store.
    _imageFile = files.first();
    _imageChanged = true;
    refreshPreview();
}

bool LogoSettingDialog::report(const LogoStoreResult& result, const QString& value) {
    const S& s = S::current();
    switch (result.error) {
    case LogoStoreError::none:
        return true;
    case LogoStoreError::missingText:
        DialogHost::instance().prompt(this, s.messageLabelAndValueMust(), PromptIcon::Info, 2);
        return false;
    case LogoStoreError::duplicateValue:
        DialogHost::instance().prompt(this, s.messageDisplayValueInfo(value), PromptIcon::Info, 2);
        return false;
    // A missing entry gets no prompt; the change is just not reported as made.
    case LogoStoreError::noSuchEntry:
        return false;
    case LogoStoreError::imageNotCopied:
    case LogoStoreError::listNotWritten:
        qCDebug(lcLogoSettingDialog).noquote() << QStringLiteral("Error: ") + result.detail;
        DialogHost::instance().prompt(this, s.messageFailed() + QStringLiteral(" error:") + result.detail,
                                      PromptIcon::Warning, 2);
        return false;
    }
    // Reached only for an error value that the switch does not list.
    return false;
}

void LogoSettingDialog::save() {
    qCDebug(lcLogoSettingDialog) << "Clicked confirm button";
    const QString name = _name->text();
    const QString value = _value->text();
    const bool adding = _selected < 0;
    // _imageChanged is set by chooseImage and cleared by resetContent or a successful modify.
    // While it is clear, the store gets an empty path instead of _imageFile.
    const QString image = _imageChanged ? _imageFile : QString();
    const LogoStoreResult result =
        adding ? _store.add(name, value, image) : _store.modify(_selected, name, value, image);
    // The callback runs whenever the store touched the list, even when report below then shows an
    // error, so the catalogue is reloaded after a partial write too.
    if (result.listTouched())
        _catalogChanged();
    if (!report(result, value))
        return;

    // After adding, the form returns to add mode for the next logo. After modifying, the entry
    // stays selected, and a second save will not resend the same image.
    if (adding)
        resetContent();
    else
        _imageChanged = false;
    refreshContent();
    // The success prompt comes after the refresh, so the list already shows the change behind it.
    DialogHost::instance().prompt(
        this, adding ? S::current().messageAddSuccess() : S::current().messageUpdateSuccess(),
        PromptIcon::Info, 2);
}

void LogoSettingDialog::deleteSelected() {
    if (_selected < 0 || _selected >= logos().size())
        return;
    // Nothing is removed unless the user presses Confirm; any other way of closing gives false.
    if (!DialogHost::instance().confirm(this, S::current().messageConfirmDelete(), PromptIcon::Warning))
        return;
    const LogoStoreResult result = _store.remove(_selected);
    if (result.listTouched())
        _catalogChanged();
    if (!report(result, QString()))
        return;
    // The removed index no longer names this entry, so the form goes back to add mode.
    resetContent();
    refreshContent();
}
