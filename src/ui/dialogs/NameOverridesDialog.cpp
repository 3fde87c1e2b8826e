/*
 * Edits the table of name overrides, pairs of a name in the photo and the name to show on the
 * frame, as a two-column QTableWidget. The table is filled from the saved file when the dialog
 * opens, and the add, delete and defaults buttons only change the table. Confirm runs save, which
 * reads the rows back with entries, drops blank ones and checks the rest. It then writes the file
 * and only after that passes the new table to the apply callback and closes. Cancel rejects
 * without writing.
 */
#include "ui/dialogs/NameOverridesDialog.h"

#include "core/i18n/S.h"
#include "core/presets/NameOverrides.h"
#include "ui/dialogs/DialogHost.h"
#include "ui/widgets/CommonButton.h"
#include "ui/widgets/CommonColors.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QTableWidget>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcNameOverridesDialog, "NameOverridesDialog")

namespace {

// A cell that was never given an item reads as empty, and surrounding spaces are trimmed away
// before checking or saving.
QString cellText(const QTableWidget& table, int row, int column) {
    const QTableWidgetItem* item = table.item(row, column);
    return item ? item->text().trimmed() : QString();
}

} // namespace

NameOverridesDialog::NameOverridesDialog(std::function<void(const NameOverrides&)> apply, QWidget* parent)
    : BaseDialog(
          new QWidget, S::current().nameOverridesTitle(), 1, [this] { save(); }, [this] { reject(); },
          parent),
      _apply(std::move(apply)) {
    box()->setFixedSize(boxWidth, boxHeight);
    if (!parent)
        setFixedSize(boxWidth, boxHeight);
    const S& s = S::current();
    // The table fills the box between the title bar and the button bar.
    content()->setFixedSize(boxWidth - 2 * 6 - 2 * 10, boxHeight - 2 - 30 - 50 - 2 * 10);

    auto* column = new QVBoxLayout(content());
    column->setContentsMargins(10, 10, 10, 0);
    column->setSpacing(8);

    _table = new QTableWidget(0, 2);
    _table->setHorizontalHeaderLabels({s.labelNameInPhoto(), s.labelNameOnFrame()});
    _table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    _table->verticalHeader()->setVisible(false);
    _table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Every edit trigger is on, so moving to a cell, clicking it or typing on it opens its editor.
    _table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The dark panel's colours; the platform's light table would glare here.
    _table->setStyleSheet(
        QStringLiteral("QTableWidget { background: %1; color: %2; gridline-color: %3; border: 1px solid %3;"
                       " selection-background-color: %4; selection-color: %2; }"
                       "QHeaderView::section { background: %5; color: %2; border: none;"
                       " border-bottom: 1px solid %3; padding: 4px; }"
                       "QTableWidget QLineEdit { background: %6; color: %2; border: 1px solid %7; }")
            .arg(CommonColors::panel.name(), CommonColors::lightText.name(), CommonColors::fieldBorder.name(),
                 CommonColors::button.name(), CommonColors::field.name(), CommonColors::field.name(),
                 CommonColors::focusBorder.name()));
    column->addWidget(_table, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    _add = new CommonButton(s.add(), 90);
    _remove = new CommonButton(s.delete_(), 90);
    _defaults = new CommonButton(s.restoreDefaults(), 150);
    buttons->addWidget(_add);
    buttons->addWidget(_remove);
    buttons->addStretch(1);
    buttons->addWidget(_defaults);
    column->addLayout(buttons);

    connect(_add, &QPushButton::clicked, this, &NameOverridesDialog::addRow);
    connect(_remove, &QPushButton::clicked, this, &NameOverridesDialog::removeSelected);
    connect(_defaults, &QPushButton::clicked, this, &NameOverridesDialog::restoreDefaults);

    // The file is the truth: another Quorvel or an earlier import may be behind it.
    fill(NameOverrides::load().entries());
}

void NameOverridesDialog::fill(const QList<NameOverride>& entries) {
    // Clearing first makes fill replace the rows rather than append to them, which restoreDefaults
    // relies on.
    _table->setRowCount(0);
    for (const NameOverride& entry : entries) {
        const int row = _table->rowCount();
        _table->insertRow(row);
        _table->setItem(row, 0, new QTableWidgetItem(entry.from));
        _table->setItem(row, 1, new QTableWidgetItem(entry.to));
    }
}

QList<NameOverride> NameOverridesDialog::entries() const {
    QList<NameOverride> entries;
    for (int row = 0; row < _table->rowCount(); ++row)
        entries.append({cellText(*_table, row, 0), cellText(*_table, row, 1)});
    return entries;
}

void NameOverridesDialog::addRow() {
    const int row = _table->rowCount();
    _table->insertRow(row);
    // Both cells get items at once, so editItem below has one to open, and cellText reads them as
    // empty until the user types.
    _table->setItem(row, 0, new QTableWidgetItem);
    _table->setItem(row, 1, new QTableWidgetItem);
    _table->setCurrentCell(row, 0);
    _table->editItem(_table->item(row, 0));
}

void NameOverridesDialog::removeSelected() {
    QList<int> rows;
    for (const QModelIndex& index : _table->selectionModel()->selectedRows())
        rows.append(index.row());
    // With no whole row selected, the row of the current cell is removed.
    if (rows.isEmpty() && _table->currentRow() >= 0)
        rows.append(_table->currentRow());
    // Removing from the bottom up keeps the remaining indices valid. For rows 1 and 3, row 3 goes
    // first; removing row 1 first would move the other one to 2.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (int row : rows)
        _table->removeRow(row);
}

void NameOverridesDialog::restoreDefaults() {
    // Only the table changes; nothing is written until Confirm.
    fill(NameOverrides::builtIn().entries());
}

void NameOverridesDialog::save() {
    // A row left wholly blank is one the user added and did not use.
    QList<NameOverride> kept;
    for (const NameOverride& entry : entries()) {
        // A row with just one side filled is kept, and the checks below decide about it.
        if (!entry.from.isEmpty() || !entry.to.isEmpty())
            kept.append(entry);
    }
    const S& s = S::current();
    // The checks run in order, incomplete before duplicate. Each failure shows a prompt and keeps
    // the dialog open with the edits intact.
    const NameOverrides::Check check = NameOverrides::check(kept);
    if (check.incomplete) {
        DialogHost::instance().prompt(this, s.messageNameOverrideIncomplete(), PromptIcon::Warning);
        return;
    }
    if (!check.duplicate.isEmpty()) {
        DialogHost::instance().prompt(this, s.messageNameOverrideDuplicate(check.duplicate),
                                      PromptIcon::Warning);
        return;
    }
    const NameOverrides table(kept);
    QString error;
    if (!table.save(&error)) {
        qCWarning(lcNameOverridesDialog).noquote()
            << QStringLiteral("Name overrides not saved: %1").arg(error);
        DialogHost::instance().prompt(this, s.messageNameOverridesNotSaved(error), PromptIcon::Warning);
        return;
    }
    // The callback runs only after the file was written, so it only ever gets a table that was
    // saved.
    _apply(table);
    accept();
}
