#include "ui/preview/FramedImageItem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

FramedImageItem::FramedImageItem(QGraphicsItem* parent) : QGraphicsItem(parent) {}

void FramedImageItem::setImage(QImage image, QSize naturalSize) {
    prepareGeometryChange();
    _image = std::move(image);
    _natural = _image.isNull() ? QSize() : (naturalSize.isValid() ? naturalSize : _image.size());
    _levels.clear();
    update();
}

QRectF FramedImageItem::boundingRect() const {
    return QRectF(QPointF(0, 0), QSizeF(_natural));
}

const QPixmap& FramedImageItem::levelFor(double scale) {
    // The copy whose size is the smallest that is still at least the shown
    // size; a copy is never more than twice as large as what it stands for.
    int level = 0;
    while (scale > 0 && scale * std::pow(2.0, level + 1) <= 1.0 && (_image.width() >> (level + 1)) >= 1 &&
           (_image.height() >> (level + 1)) >= 1)
        ++level;
    if (_levels.size() <= level)
        _levels.resize(level + 1);
    if (_levels[level].isNull()) {
        if (level == 0) {
            _levels[0] = QPixmap::fromImage(_image);
        } else {
            const QSize size(std::max(1, _image.width() >> level), std::max(1, _image.height() >> level));
            _levels[level] =
                QPixmap::fromImage(_image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
    }
    return _levels[level];
}

void FramedImageItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    if (_image.isNull())
        return;
    // Scale from the picture's own pixels to the screen.
    const double scale = option->levelOfDetailFromTransform(painter->worldTransform()) * _natural.width() /
                         std::max(1, _image.width());
    const QPixmap& pixmap = levelFor(scale);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(boundingRect(), pixmap, QRectF(pixmap.rect()));
}
