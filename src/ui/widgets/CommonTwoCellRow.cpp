/*
 * Lays out a label cell and the row's controls in one horizontal box whose last item is always a
 * stretch. Every add method inserts just before that stretch. The static helpers measure a set of
 * labels in one font and give every row the same clamped label width, so the rows of a panel line
 * up.
 */
#include "ui/widgets/CommonTwoCellRow.h"

#include "ui/widgets/InterfaceTextStyle.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

CommonTwoCellRow::CommonTwoCellRow(const QString& label, int labelWidth, const QList<QWidget*>& children,
                                   QWidget* parent, int labelTopInset)
    : QWidget(parent) {
    _layout = new QHBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);

    _label = new QLabel(label, this);
    InterfaceTextStyle::detaultButtonTextStyle.applyTo(_label);
    _label->setFixedWidth(labelWidth);
    _label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // A label longer than its cell wraps onto further lines instead of being cut.
    _label->setWordWrap(true);
    // The top inset, 5 by default, moves the label's text down inside its top-aligned cell.
    _label->setContentsMargins(0, labelTopInset, 0, 0);
    _layout->addWidget(_label, 0, Qt::AlignTop);
    _layout->addStretch(1);
    for (QWidget* child : children)
        addWidget(child);
}

QString CommonTwoCellRow::label() const {
    return _label->text();
}

void CommonTwoCellRow::setLabel(const QString& label) {
    if (_label->text() != label)
        _label->setText(label);
}

// Children go before the trailing stretch so the row stays packed to the left.
void CommonTwoCellRow::addWidget(QWidget* widget) {
    // Right after construction the layout holds the label and the stretch (count 2), so the first
    // child goes in at index 1.
    _layout->insertWidget(_layout->count() - 1, widget, 0, Qt::AlignTop);
}

void CommonTwoCellRow::addSpacing(int size) {
    _layout->insertSpacing(_layout->count() - 1, size);
}

void CommonTwoCellRow::addStretch() {
    // Example: with the trailing stretch also at factor 1, free room is split evenly between the
    // two stretches.
    _layout->insertStretch(_layout->count() - 1, 1);
}

void CommonTwoCellRow::setLabelWidth(int width) {
    // setFixedWidth() is skipped when both the width and the minimum width already match.
    if (_label->width() != width || _label->minimumWidth() != width)
        _label->setFixedWidth(width);
}

int CommonTwoCellRow::labelColumnWidth(const QFont& font, const QStringList& labels, int minimum,
                                       int maximum) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& label : labels) {
        QString text = label;
        // Zero-width spaces are removed before measuring, and 2 pixels are added to each label. An
        // empty list leaves widest at 0, which clamps to minimum.
        widest = std::max(widest, metrics.horizontalAdvance(text.remove(QChar(0x200B))) + 2);
    }
    // std::clamp requires minimum to be no greater than maximum. Example: 89 with bounds 60 and
    // 120 stays 89, while 150 becomes 120.
    return std::clamp(widest, minimum, maximum);
}

void CommonTwoCellRow::fitLabelColumn(const QList<CommonTwoCellRow*>& rows, int minimum, int maximum) {
    if (rows.isEmpty())
        return;
    QStringList labels;
    for (const CommonTwoCellRow* row : rows)
        labels << row->label();
    // The first row's label font is used to measure every label.
    const int width = labelColumnWidth(rows.first()->labelWidget()->font(), labels, minimum, maximum);
    for (CommonTwoCellRow* row : rows)
        row->setLabelWidth(width);
}
