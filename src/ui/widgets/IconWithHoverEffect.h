#pragma once

#include "ui/widgets/CommonIcons.h"

#include <QColor>
#include <QWidget>

// A clickable icon whose background turns to the hover colour while the
// pointer is over it. Its only own state is that hover flag.
class IconWithHoverEffect : public QWidget {
    Q_OBJECT
public:
    IconWithHoverEffect(CommonIcon icon, const QColor& color, const QColor& hoverColor, int size,
                        int iconInset, QWidget* parent = nullptr);

    CommonIcon icon() const { return _icon; }
    void setIcon(CommonIcon icon);
    QColor color() const { return _color; }
    void setColor(const QColor& color);
    bool isHovered() const { return _hovered; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // Emitted on a left click (press and release over the icon).
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CommonIcon _icon;
    QColor _color;
    QColor _hoverColor;
    int _size;
    int _inset;
    bool _hovered = false;
    bool _pressed = false;
};
