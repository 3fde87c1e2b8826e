/*
 * Builds the custom-text type chooser on BaseDialog: a fixed box holding one row of two radio
 * buttons with plain labels, plus the base's Confirm and Cancel buttons. The chosen type lives in
 * _type, and setCustomTextType mirrors it into both buttons. Confirm accepts the dialog, and
 * answer() reports the type only for an accepted result.
 */
#include "ui/dialogs/AddCustomTextDialog.h"

#include "core/i18n/S.h"
#include "ui/widgets/CommonButton.h"
#include "ui/widgets/CommonColors.h"
#include "ui/widgets/CommonTwoCellRow.h"
#include "ui/widgets/InterfaceTextStyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QRadioButton>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcAddCustomTextDialog, "AddCustomTextDialog")

namespace {
const QString commonType = QStringLiteral("common");
const QString addressType = QStringLiteral("address");
} // namespace

AddCustomTextDialog::AddCustomTextDialog(QWidget* parent)
    : BaseDialog(new QFrame, S::current().labelTitleAddCustomText(), 1, {}, {}, parent) {
    box()->setFixedSize(boxWidth, boxHeight);
    // As its own window the dialog takes the box's size; as an overlay the base makes it cover the
    // parent's window instead.
    if (!parent)
        setFixedSize(boxWidth, boxHeight);

    // The body: a lighter box with one row of two choices.
    auto* body = static_cast<QFrame*>(content());
    body->setObjectName(QStringLiteral("addCustomTextBody"));
    body->setStyleSheet(QStringLiteral("QFrame#addCustomTextBody { background: %1; border: 1px solid %2; }")
                            .arg(CommonColors::panel.name(), CommonColors::fieldBorder.name()));
    // The middle of the box, less its own insets of 10 on every side.
    body->setFixedSize(boxWidth - 2 * 6 - 2 * 10, boxHeight - 30 - 50 - 2 - 10 - 5);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);

    _common = new QRadioButton;
    _address = new QRadioButton;
    // The stock indicator is drawn from the light-theme palette (dark ring,
    // dark dot), which vanishes on this dark body: a light ring and dot.
    const QString indicator =
        QStringLiteral(
            "QRadioButton::indicator { width: 12px; height: 12px; border: 1px solid %1;"
            " border-radius: 7px; background: %2; }"
            "QRadioButton::indicator:checked { background: qradialgradient(cx: 0.5, cy: 0.5,"
            " radius: 0.5, fx: 0.5, fy: 0.5, stop: 0 %1, stop: 0.5 %1, stop: 0.6 %2, stop: 1 %2); }")
            .arg(CommonColors::lightText.name(), CommonColors::field.name());
    _common->setStyleSheet(indicator);
    _address->setStyleSheet(indicator);
    _commonLabel = new QLabel(S::current().radioLabelCommon());
    _addressLabel = new QLabel(S::current().radioLabelAddress());
    InterfaceTextStyle::detaultTextStyle.applyTo(_commonLabel);
    InterfaceTextStyle::detaultTextStyle.applyTo(_addressLabel);
    // The texts beside the buttons are plain labels; the buttons alone choose.
    _row = new CommonTwoCellRow(S::current().labelCustomTextType() + QStringLiteral(":"), 120, {}, body, 0);
    _row->labelWidget()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _row->addWidget(_common);
    _row->addWidget(_commonLabel);
    _row->addSpacing(10);
    _row->addWidget(_address);
    _row->addWidget(_addressLabel);
    // Each item is centred vertically only when the row's layout really is a QHBoxLayout;
    // otherwise the items keep their own alignment.
    if (auto* rowLayout = qobject_cast<QHBoxLayout*>(_row->layout())) {
        for (int i = 0; i < rowLayout->count(); ++i)
            rowLayout->setAlignment(rowLayout->itemAt(i)->widget(), Qt::AlignVCenter);
    }
    bodyLayout->addWidget(_row, 0, Qt::AlignVCenter);

    // clicked fires only on user clicks, not on the setChecked calls in setCustomTextType, so
    // setting the type does not loop back here.
    connect(_common, &QRadioButton::clicked, this, [this] { setCustomTextType(commonType); });
    connect(_address, &QRadioButton::clicked, this, [this] { setCustomTextType(addressType); });
    setCustomTextType(commonType);

    // Needed because the base disables any button it was given no action for.
    confirmButton()->setEnabled(true);
    cancelButton()->setEnabled(true);
    connect(confirmButton(), &QPushButton::clicked, this, &AddCustomTextDialog::confirmType);
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
}

void AddCustomTextDialog::setCustomTextType(const QString& type) {
    // Any value other than "address", an empty string included, becomes "common", so _type always
    // holds one of the two.
    _type = type == addressType ? addressType : commonType;
    _common->setChecked(_type == commonType);
    _address->setChecked(_type == addressType);
}

void AddCustomTextDialog::confirmType() {
    qCDebug(lcAddCustomTextDialog) << "Clicked confirm button";
    accept();
}

std::optional<QString> AddCustomTextDialog::answer() const {
    // Covers every way of closing except Confirm, since each of them ends in reject().
    if (result() != QDialog::Accepted)
        return std::nullopt;
    return _type;
}
