/*
 * Sets the white, size-12 interface font; the owner supplies the text and visibility.
 */
#include "ui/preview/PreviewMessageItem.h"

#include "ui/widgets/InterfaceTextStyle.h"

#include <QBrush>

PreviewMessageItem::PreviewMessageItem(QGraphicsItem* parent) : QGraphicsSimpleTextItem(parent) {
    const InterfaceTextStyle style{12, Qt::white};
    setFont(style.font());
    setBrush(style.color);
}
