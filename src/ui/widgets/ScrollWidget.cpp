/*
 * Places a scroll area next to a separate, styled scroll bar and hides the area's built-in bars.
 * The area's hidden bar in the scrolling direction, the driver, holds the real offset.
 * syncBarRange() copies its range to the visible bar, and the two values follow each other both
 * ways. Wheel events on the viewport, the area, the bar and the widget itself all go to
 * scrollByWheel(), which moves the offset by pixels.
 */
#include "ui/widgets/ScrollWidget.h"

#include "ui/widgets/CommonColors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcScrollWidget, "ScrollWidget")

namespace {

QString barStyle(Qt::Orientation direction) {
    const bool vertical = direction == Qt::Vertical;
    const QString o = vertical ? QStringLiteral("vertical") : QStringLiteral("horizontal");
    // The arg() calls fill placeholders in order: %1 and %2, then barSpace into %3, then %4 to %8.
    // The empty property hides the thumb, and the zero-sized line parts remove the arrow buttons.
    return QStringLiteral(
               "QScrollBar:%1 { background: transparent; border: none; %2: %3px; margin: 0px; }"
               "QScrollBar::handle:%1 { background: %4; border-radius: 3px; %5: 20px; margin: %6; }"
               "QScrollBar::handle:%1:hover, QScrollBar::handle:%1:pressed { background: %7; }"
               "QScrollBar[empty=\"true\"]::handle:%1 { background: transparent; }"
               "QScrollBar::add-line:%1, QScrollBar::sub-line:%1 { border: none; background: none; %2: 0px;"
               " %8: 0px; }"
               "QScrollBar::add-page:%1, QScrollBar::sub-page:%1 { background: none; }")
        .arg(o, vertical ? QStringLiteral("width") : QStringLiteral("height"))
        .arg(ScrollWidget::barSpace)
        .arg(CommonColors::scrollThumb.name(),
             vertical ? QStringLiteral("min-height") : QStringLiteral("min-width"),
             vertical ? QStringLiteral("0px 2px") : QStringLiteral("2px 0px"),
             CommonColors::scrollThumbActive.name(),
             vertical ? QStringLiteral("height") : QStringLiteral("width"));
}

} // namespace

ScrollWidget::ScrollWidget(QWidget* child, Qt::Orientation direction, bool selfScrolling, QWidget* parent)
    : QWidget(parent), _child(child), _direction(direction) {
    const bool vertical = direction == Qt::Vertical;
    // A vertical control puts the bar to the right of the area; a horizontal one puts it below.
    auto* layout = new QBoxLayout(vertical ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* selfArea = selfScrolling ? qobject_cast<QAbstractScrollArea*>(child) : nullptr;
    if (selfScrolling && !selfArea)
        qCWarning(lcScrollWidget) << "A self-scrolling child must be a scroll area; wrapping it instead.";
    if (selfArea) {
        _area = selfArea;
        if (auto* itemView = qobject_cast<QAbstractItemView*>(selfArea)) {
            // Offsets are pixels, as the wheel moves by pixels.
            itemView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
            itemView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        }
    } else {
        auto* scrollArea = new QScrollArea(this);
        scrollArea->setFrameShape(QFrame::NoFrame);
        // The child is resized to fill the viewport. setWidget() also reparents it into the scroll
        // area.
        scrollArea->setWidgetResizable(true);
        scrollArea->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        scrollArea->viewport()->setAutoFillBackground(false);
        if (child) {
            scrollArea->setWidget(child);
            // setWidget() turns background filling on; the panel colour must show through.
            child->setAutoFillBackground(false);
        }
        _area = scrollArea;
    }
    // Only this control's bar is drawn.
    _area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only the bar for the scrolling direction is mirrored; the other direction has no visible
    // bar.
    _driver = vertical ? _area->verticalScrollBar() : _area->horizontalScrollBar();
    layout->addWidget(_area, 1);

    _bar = new QScrollBar(direction, this);
    _bar->setStyleSheet(barStyle(direction));
    if (vertical)
        _bar->setFixedWidth(barSpace);
    else
        _bar->setFixedHeight(barSpace);
    layout->addWidget(_bar);

    connect(_driver, &QScrollBar::rangeChanged, this, &ScrollWidget::syncBarRange);
    // setValue() emits valueChanged only when the value actually changes, so the two-way link
    // settles after one round.
    connect(_driver, &QScrollBar::valueChanged, _bar, &QScrollBar::setValue);
    connect(_bar, &QScrollBar::valueChanged, _driver, &QScrollBar::setValue);
    syncBarRange();

    // The wheel is ours wherever it turns over the control.
    _area->viewport()->installEventFilter(this);
    _area->installEventFilter(this);
    _bar->installEventFilter(this);
}

int ScrollWidget::offset() const {
    return _driver ? _driver->value() : 0;
}

void ScrollWidget::setOffset(int offset) {
    // Example: with maximum 400, an offset of 500 becomes 400 and -20 becomes 0.
    if (_driver)
        _driver->setValue(std::clamp(offset, 0, _driver->maximum()));
}

int ScrollWidget::maxExtent() const {
    return _driver ? _driver->maximum() : 0;
}

int ScrollWidget::pixelsPerNotch() {
    // Three lines of about 33 pixels: a notch moves 100 pixels.
    return std::max(1, QApplication::wheelScrollLines()) * 100 / 3;
}

double ScrollWidget::wheelDelta(const QWheelEvent* event) {
    // Wheel up (positive angle) moves back towards the start.
    if (!event->pixelDelta().isNull())
        return -event->pixelDelta().y();
    // Touchpads supply pixel deltas, which are used as they are. Otherwise angle deltas count 120
    // per notch, so at the default 120 gives -100 and -240 gives 200. Only the y part is read,
    // even for a horizontal control.
    return -event->angleDelta().y() / 120.0 * pixelsPerNotch();
}

void ScrollWidget::syncBarRange() {
    if (!_driver)
        return;
    _bar->setRange(_driver->minimum(), _driver->maximum());
    _bar->setPageStep(_driver->pageStep());
    _bar->setSingleStep(_driver->singleStep());
    _bar->setValue(_driver->value());
    const bool empty = _driver->maximum() <= _driver->minimum();
    // Runs only when the flag changes or has never been set. A style sheet re-reads the property
    // selector only after unpolish and polish.
    if (_bar->property("empty").toBool() != empty || !_bar->property("empty").isValid()) {
        _bar->setProperty("empty", empty);
        _bar->style()->unpolish(_bar);
        _bar->style()->polish(_bar);
        _bar->update();
    }
}

void ScrollWidget::scrollByWheel(QWheelEvent* event) {
    // The event is accepted even when nothing moves, so the wheel never scrolls a parent.
    event->accept();
    const double delta = wheelDelta(event);
    if (delta == 0 || !_driver)
        return;
    // Example: offset 350 with delta -100 gives 250, while from 50 the result -50 is clamped to 0.
    setOffset(static_cast<int>(std::lround(_driver->value() + delta)));
}

bool ScrollWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        scrollByWheel(static_cast<QWheelEvent*>(event));
        // Returning true consumes the wheel event, so the bar's and the area's own wheel handling
        // never run.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ScrollWidget::wheelEvent(QWheelEvent* event) {
    // Handles wheel turns over parts of the control that lie outside the watched objects.
    scrollByWheel(event);
}
