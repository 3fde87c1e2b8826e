/*
 * Wraps a styled QLineEdit in a fixed-size widget whose layout margins surround the box. The total
 * size is width plus the side margins, by 22 plus the top and bottom margins. User edits are
 * forwarded as changed(), while setText() and setValidator() pass straight through to the edit.
 */
#include "ui/widgets/CommonTextField.h"

#include "ui/widgets/CommonColors.h"
#include "ui/widgets/InterfaceTextStyle.h"

#include <QHBoxLayout>
#include <QLineEdit>

CommonTextField::CommonTextField(QWidget* parent, int width, QMargins margin) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(margin);
    layout->setSpacing(0);
    _edit = new QLineEdit(this);
    _edit->setFixedSize(width, fieldHeight);
    _edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    _edit->setFont(InterfaceTextStyle::detaultButtonTextStyle.font());
    // Placeholder %4 fills both the selection background and the focused border.
    _edit->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 0px;"
                       " color: %3; padding: 0px 5px; selection-background-color: %4; }"
                       "QLineEdit:focus { border-color: %4; }")
            .arg(CommonColors::field.name(), CommonColors::fieldBorder.name(),
                 InterfaceTextStyle::detaultButtonTextStyle.color.name(), CommonColors::focusBorder.name()));
    layout->addWidget(_edit);
    // Giving focus to the wrapper moves it into the edit.
    setFocusProxy(_edit);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // textEdited fires only for user edits, so setText() never emits changed().
    connect(_edit, &QLineEdit::textEdited, this, &CommonTextField::changed);
}

QString CommonTextField::text() const {
    return _edit->text();
}

void CommonTextField::setText(const QString& text) {
    if (_edit->text() != text)
        _edit->setText(text);
}

void CommonTextField::setValidator(const QValidator* validator) {
    _edit->setValidator(validator);
}
