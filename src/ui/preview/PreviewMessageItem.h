#pragma once

#include <QGraphicsSimpleTextItem>

// A message shown in the preview's image area in place of a picture, in the
// interface font, white, size 12.
class PreviewMessageItem : public QGraphicsSimpleTextItem {
public:
    explicit PreviewMessageItem(QGraphicsItem* parent = nullptr);
};
