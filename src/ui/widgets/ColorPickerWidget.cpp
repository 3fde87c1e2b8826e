/*
 * Draws a bordered colour swatch that opens a ColorPickerPopover, seeded with the current colour,
 * when the left button is released over it. The popover's colorChanged both repaints the swatch
 * and is passed on as changed(). Only one popover is tracked, and opening another closes the
 * previous one.
 */
#include "ui/widgets/ColorPickerWidget.h"

#include "ui/widgets/ColorPickerPopover.h"
#include "ui/widgets/CommonColors.h"

#include <QMouseEvent>
#include <QPainter>

ColorPickerWidget::ColorPickerWidget(const QColor& color, QWidget* parent) : QWidget(parent), _color(color) {
    // The widget is wider than the swatch by leftGap, which paintEvent leaves blank: 5 + 35 = 40
    // wide, 22 high.
    setFixedSize(leftGap + swatchWidth, swatchHeight);
    setCursor(Qt::PointingHandCursor);
}

void ColorPickerWidget::setColor(const QColor& color) {
    // An equal colour changes nothing and causes no repaint.
    if (_color == color)
        return;
    _color = color;
    update();
}

void ColorPickerWidget::openPicker() {
    // The QPointer is null once an earlier popover has closed and been deleted (it deletes itself
    // on close), so only a live one is closed here.
    if (_popover)
        _popover->close();
    _popover = new ColorPickerPopover(_color, this);
    connect(_popover, &ColorPickerPopover::colorChanged, this, [this](const QColor& color) {
        // The swatch follows the picker at once; the caller gets every change.
        setColor(color);
        Q_EMIT changed(color);
    });
    _popover->showAbove(this);
}

void ColorPickerWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect frame(leftGap, 0, swatchWidth, swatchHeight);
    p.setPen(CommonColors::focusBorder);
    p.setBrush(Qt::NoBrush);
    // The 1-pixel pen draws a rectangle one pixel wider and higher than asked, so the frame is
    // shrunk by one to stay within 35 x 22.
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    // 1 of border and 2 of inner space around the colour.
    const QRect fill = frame.adjusted(3, 3, -3, -3);
    // The fill is 29 x 16; cells alternate by their index, so the cell 4 right of the corner
    // (index 1) is grey and the corner cell is white.
    if (_color.alpha() < 255) {
        // A checkerboard under a translucent colour shows its opacity.
        for (int y = fill.top(); y <= fill.bottom(); y += 4)
            for (int x = fill.left(); x <= fill.right(); x += 4)
                p.fillRect(QRect(x, y, 4, 4).intersected(fill),
                           ((x - fill.left()) / 4 + (y - fill.top()) / 4) % 2 ? QColor(0xC8, 0xC8, 0xC8)
                                                                              : Qt::white);
    }
    p.fillRect(fill, _color);
}

void ColorPickerWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release inside the widget counts, so pressing and dragging off cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        openPicker();
}
