#pragma once

#include "core/frame/DrawComponent.h"

#include <QByteArray>
#include <QColor>
#include <QGraphicsObject>
#include <QPixmap>
#include <QVariantAnimation>

#include <memory>

// One frame component (text, logo or separator line) on the preview, placed
// at the component's position in framed-image pixels. A 1-pixel border shows
// its state: red while selected, cyan while the pointer is over it, none
// otherwise, fading between them.
class CustomMovedWidget : public QGraphicsObject {
    Q_OBJECT
public:
    static inline const QColor selectedBorder{0xFF, 0x00, 0x09};
    static inline const QColor hoverBorder{0x04, 0xE3, 0xF7};

    explicit CustomMovedWidget(std::shared_ptr<DrawComponent> component, QGraphicsItem* parent = nullptr);

    const std::shared_ptr<DrawComponent>& component() const { return _component; }
    // Lines are moved but never selected.
    bool isSelectable() const;
    bool isItemSelected() const { return _selected; }
    bool isHovered() const { return _hovered; }

    // Takes the component's current position, size, look and selection mark.
    void sync();

    // The size used for dragging, in image pixels.
    QSizeF contentSize() const { return _size; }

    QRectF boundingRect() const override;
    // The drawn box (text box, logo box), which presses and hovering hit.
    QPainterPath shape() const override;
    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    QColor targetBorderColor() const;
    void animateBorder();
    const QPixmap& picture();

    std::shared_ptr<DrawComponent> _component;
    bool _selected = false;
    bool _hovered = false;
    QSizeF _size;
    QColor _borderColor = Qt::transparent;
    QVariantAnimation _borderAnimation;
    // The decoded logo or line picture, decoded again only when the bytes
    // change.
    QByteArray _pictureBytes;
    QPixmap _picture;
};
