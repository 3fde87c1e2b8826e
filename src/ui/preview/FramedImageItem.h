#pragma once

#include <QGraphicsItem>
#include <QImage>
#include <QList>
#include <QPixmap>

// The framed image of the preview at its natural size in pixels, origin at
// its top-left corner. A 24-megapixel frame is shown at a small fraction of
// its size, so painting picks a smoothly reduced copy close to the shown
// scale instead of sampling the full picture: the reduced copies are made
// once, when first needed, and kept until the image is replaced. The picture
// may hold fewer pixels than the frame it shows (a frame beyond the decoder's
// memory limit is decoded smaller); it is always drawn over the frame's
// natural size, so item coordinates stay frame pixels.
class FramedImageItem : public QGraphicsItem {
public:
    explicit FramedImageItem(QGraphicsItem* parent = nullptr);

    // An invalid natural size means the picture's own size.
    void setImage(QImage image, QSize naturalSize = QSize());
    const QImage& image() const { return _image; }
    // The frame's size in pixels; empty without a picture.
    QSizeF size() const { return _natural; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    const QPixmap& levelFor(double scale);

    QImage _image;
    QSize _natural;
    // _levels[0] is the full picture, each next one half the size of the one
    // before; null until first needed.
    QList<QPixmap> _levels;
};
