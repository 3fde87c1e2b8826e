/*
 * A fixed-size widget that paints a CommonIcons pixmap and fills its background with the hover
 * colour while hovered. A left press followed by a left release inside its rect emits tapped().
 * Enter and leave events set the hover flag and repaint.
 */
#include "ui/widgets/IconWithHoverEffect.h"

#include <QMouseEvent>
#include <QPainter>

IconWithHoverEffect::IconWithHoverEffect(CommonIcon icon, const QColor& color, const QColor& hoverColor,
                                         int size, int iconInset, QWidget* parent)
    : QWidget(parent), _icon(icon), _color(color), _hoverColor(hoverColor), _size(size), _inset(iconInset) {
    // The size plus the inset on each side: size 10 with inset 3 gives 16 by 16.
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_Hover);
}

void IconWithHoverEffect::setIcon(CommonIcon icon) {
    if (_icon == icon)
        return;
    _icon = icon;
    update();
}

void IconWithHoverEffect::setColor(const QColor& color) {
    if (_color == color)
        return;
    _color = color;
    update();
}

QSize IconWithHoverEffect::sizeHint() const {
    return QSize(_size + 2 * _inset, _size + 2 * _inset);
}

void IconWithHoverEffect::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (_hovered)
        p.fillRect(rect(), _hoverColor);
    // The pixmap is rendered on each paint at the widget's device pixel ratio, so it stays sharp
    // on high-density screens.
    p.drawPixmap(_inset, _inset, CommonIcons::pixmap(_icon, _color, _size, devicePixelRatioF()));
}

void IconWithHoverEffect::enterEvent(QEnterEvent*) {
    _hovered = true;
    update();
}

void IconWithHoverEffect::leaveEvent(QEvent*) {
    _hovered = false;
    // Leaving also drops a pending press, so the release that follows emits no tapped().
    _pressed = false;
    update();
}

void IconWithHoverEffect::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        _pressed = true;
        event->accept();
    } else {
        // Other buttons go to the base class, which ignores the event so it can reach the parent.
        QWidget::mousePressEvent(event);
    }
}

void IconWithHoverEffect::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const bool wasPressed = _pressed;
    _pressed = false;
    if (wasPressed && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}
