/*
 * Keeps the chosen option as a value string and finds its index by matching option values. A
 * user's choice updates that value and emits changed(). setValue() and setOptions() set the index
 * again with signals blocked, so they report nothing. The closed box is painted by hand as an
 * elided label with an arrow. The popup list gets its own styling, is widened to its longest
 * label, and wheel events pass up to the parent.
 */
#include "ui/widgets/CommonDropdown.h"

#include "ui/widgets/CommonColors.h"
#include "ui/widgets/CommonIcons.h"
#include "ui/widgets/InterfaceTextStyle.h"

#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QWheelEvent>

CommonDropdown::CommonDropdown(const QList<DropdownOption>& options, const QString& value, int width,
                               QWidget* parent)
    : QComboBox(parent), _value(value) {
    setFixedSize(width, entryHeight);
    setFont(InterfaceTextStyle::detaultButtonTextStyle.font());
    setFocusPolicy(Qt::StrongFocus);
    // Integer division: 200 / 22 shows 9 entries before the list scrolls.
    setMaxVisibleItems(maxListHeight / entryHeight);

    auto* view = new QListView(this);
    view->setFont(InterfaceTextStyle::detaultButtonTextStyle.font());
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The combo's own style sheet does not reach the list's bar inside its
    // popup: the bar carries its look itself, thumb always drawn.
    view->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: %1; width: 6px; margin: 0px; }"
                       "QScrollBar::handle:vertical { background: %2; border-radius: 3px; min-height: 20px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { height: 0px; width: 0px; }"
                       "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
            .arg(CommonColors::panel.name(), CommonColors::scrollThumbActive.name()));
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setView(view);
    const QString text = InterfaceTextStyle::detaultButtonTextStyle.color.name();
    // Arguments fill in order: %1 text, %2 list background (panel), %3 hover and selection
    // (field), %4 entry height, %5 scroll thumb.
    setStyleSheet(
        QStringLiteral(
            "QComboBox { combobox-popup: 0; background: transparent; border: none; padding: 2px 10px; color: "
            "%1; }"
            "QComboBox QAbstractItemView { background: %2; border: none; outline: 0px; color: %1;"
            " selection-background-color: %3; selection-color: %1; }"
            "QComboBox QAbstractItemView::item { min-height: %4px; max-height: %4px; padding: 0px 14px;"
            " background: transparent; border: none; }"
            "QComboBox QAbstractItemView::item:hover, QComboBox QAbstractItemView::item:selected"
            " { background: %3; }"
            "QComboBox QScrollBar:vertical { background: transparent; width: 6px; margin: 0px; }"
            "QComboBox QScrollBar::handle:vertical { background: %5; border-radius: 3px; min-height: 20px; }"
            "QComboBox QScrollBar::add-line, QComboBox QScrollBar::sub-line { height: 0px; width: 0px; }"
            "QComboBox QScrollBar::add-page, QComboBox QScrollBar::sub-page { background: none; }")
            .arg(text, CommonColors::panel.name(), CommonColors::field.name())
            .arg(entryHeight)
            .arg(CommonColors::scrollThumb.name()));

    // The stock combo delegate ignores the style sheet's entry height and
    // insets; set after the style sheet, which would replace it otherwise.
    setItemDelegate(new QStyledItemDelegate(this));

    setOptions(options);
    // activated comes only from the user and also fires for the entry already shown, so
    // re-choosing the same value still emits changed(); the bounds check guards against an index
    // with no option.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= _options.size())
            return;
        _value = _options.at(index).value;
        Q_EMIT changed(_value);
    });
}

void CommonDropdown::setOptions(const QList<DropdownOption>& options) {
    // Equal options and an equal item count leave the items alone. Clearing them would shut an
    // open list. The count also catches items changed on the combo directly.
    if (options == _options && count() == options.size()) {
        syncIndex();
        return;
    }
    _options = options;
    // Clearing and refilling would otherwise emit index-change signals for every step.
    const QSignalBlocker blocker(this);
    clear();
    for (const DropdownOption& option : _options)
        addItem(option.label, option.value);
    // A list longer than the popup always shows where in it the user is.
    view()->setVerticalScrollBarPolicy(_options.size() > maxVisibleItems() ? Qt::ScrollBarAlwaysOn
                                                                           : Qt::ScrollBarAsNeeded);
    syncIndex();
}

int CommonDropdown::widthForLongestLabel() const {
    const QFontMetrics metrics(font());
    int widest = 0;
    // Example: a widest label of 60 gives 60 + 10 + 12 + 2 + 10 + 2 = 96. That covers the left
    // inset of 10 and the 24 right inset of paintEvent's text area.
    for (const DropdownOption& option : _options)
        widest = std::max(widest, metrics.horizontalAdvance(option.label));
    // The text insets and the arrow of paintEvent.
    return widest + 10 + 12 + 2 + 10 + 2;
}

void CommonDropdown::showPopup() {
    // The list is as wide as its longest entry (entry insets and the bar
    // included), never narrower than the box.
    const QFontMetrics metrics(view()->font());
    int widest = 0;
    for (const DropdownOption& option : _options)
        widest = std::max(widest, metrics.horizontalAdvance(option.label));
    // 2 * 14 is the item padding on both sides and 6 the bar width. Example: widest 100 gives 138,
    // so a 120-wide box opens a 138-wide list.
    view()->setMinimumWidth(std::max(width(), widest + 2 * 14 + 6 + 4));
    QComboBox::showPopup();
}

void CommonDropdown::setValue(const QString& value) {
    _value = value;
    syncIndex();
}

void CommonDropdown::syncIndex() {
    // No match leaves -1, which clears the selection and paints an empty label; with duplicate
    // values the first one wins.
    int index = -1;
    for (int i = 0; i < _options.size(); ++i) {
        if (_options.at(i).value == _value) {
            index = i;
            break;
        }
    }
    if (currentIndex() != index) {
        // Blocked so a programmatic change is not reported as a user's choice.
        const QSignalBlocker blocker(this);
        setCurrentIndex(index);
    }
    // Repaints even when the index is unchanged, since the label at that index may have changed.
    update();
}

void CommonDropdown::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Hover or keyboard focus shows a filled background; otherwise the box is transparent.
    if (underMouse() || hasFocus())
        p.fillRect(rect(), CommonColors::fieldBorder);
    constexpr int arrowSize = 12;
    // The right inset of 24 leaves room for the 12 arrow, its 10 margin and a 2 gap.
    const QRect textRect = rect().adjusted(10, 2, -(10 + arrowSize + 2), -2);
    p.setFont(font());
    p.setPen(InterfaceTextStyle::detaultButtonTextStyle.color);
    // This relies on the items matching _options one for one, which setOptions keeps.
    const QString label = currentIndex() >= 0 ? _options.at(currentIndex()).label : QString();
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(label, Qt::ElideRight, textRect.width()));
    // The arrow sits 10 from the right edge, centred vertically, and is drawn at the screen's
    // pixel ratio.
    p.drawPixmap(width() - 10 - arrowSize, (height() - arrowSize) / 2,
                 CommonIcons::pixmap(CommonIcon::ArrowDown, InterfaceTextStyle::detaultButtonTextStyle.color,
                                     arrowSize, devicePixelRatioF()));
}

void CommonDropdown::wheelEvent(QWheelEvent* event) {
    // The ignored event goes on to the parent, so a scroll area holding the dropdown still
    // scrolls.
    event->ignore();
}
