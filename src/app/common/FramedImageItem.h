#pragma once

#include <QGraphicsItem>
#include <QImage>
#include <QList>
#include <QPixmap>

// The framed image of the preview at its natural size in pixels, origin at
// its top-left corner. A 24-megapixel frame is shown at a small fraction of
// its size, so painting picks a smoothly reduced copy close to the shown
// scale instead of sampling the full picture: the reduced copies are made
// once, when first needed, and kept until the image is replaced.
class FramedImageItem : public QGraphicsItem {
public:
    explicit FramedImageItem(QGraphicsItem* parent = nullptr);

    void setImage(QImage image);
    const QImage& image() const { return _image; }
    QSizeF size() const { return _image.size(); }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    const QPixmap& levelFor(double scale);

    QImage _image;
    // _levels[0] is the full picture, each next one half the size of the one
    // before; null until first needed.
    QList<QPixmap> _levels;
};
