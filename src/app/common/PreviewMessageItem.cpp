/*
 * A plain text item for preview messages, in white 12-pixel text of the shared font family.
 */
#include "common/PreviewMessageItem.h"

#include "common/TextStyle.h"

#include <QBrush>

PreviewMessageItem::PreviewMessageItem(QGraphicsItem* parent) : QGraphicsSimpleTextItem(parent) {
    const TextStyle style{12, Qt::white};
    setFont(style.font());
    setBrush(style.color);
}
