#pragma once

#include "core/photos/FrameState.h"
#include "core/photos/ImageDetailInfo.h"

#include <QHash>
#include <QString>
#include <QWidget>

class CustomMovedWidget;
class EmptyPreview;
class DrawComponent;
class FramedImageItem;
class FrameEditing;
class QGraphicsRectItem;
class PreviewMessageItem;
class PreviewStatusBar;
class QLabel;
class ZoomableImageWidget;

// The main preview: the selected photo's framed image with its texts, logo and
// separator line as items the user selects and drags, in a zoomable view with
// a status bar ("Fit" and the zoom percentage). Refreshes in place from the
// photo service on every notification and on every redraw counter change.
class PhotoEditor : public QWidget {
    Q_OBJECT
public:
    explicit PhotoEditor(FrameEditing& service, QWidget* parent = nullptr);
    ~PhotoEditor() override;

    static constexpr int imageMargin = 20;

    ZoomableImageWidget* view() const { return _view; }
    PreviewStatusBar* statusBar() const { return _statusBar; }
    // Shown instead of the preview until the first photo is imported.
    EmptyPreview* emptyPreview() const { return _empty; }
    QLabel* fitLabel() const;
    QLabel* actualSizeLabel() const;
    QLabel* zoomLabel() const;
    // The item showing a component, or null when it is not shown.
    CustomMovedWidget* itemFor(const DrawComponent* component) const { return _items.value(component); }
    QList<CustomMovedWidget*> items() const { return _items.values(); }
    // The shown image's size in pixels; empty while no image is shown.
    QSizeF imageSize() const;
    // The message shown in place of a picture; empty while none is shown.
    QString message() const;

    // "Fit", "1:1" (one photo pixel on one screen pixel) and the zoom steps,
    // also reached from the keyboard.
    void fit();
    void actualSize();
    void zoomIn() { zoomStep(false); }
    void zoomOut() { zoomStep(true); }
    // Moves the selected text or logo by `delta` frame pixels, kept on the
    // image as a drag is; a run of moves of one item is one undo step. False
    // when nothing that moves is selected.
    bool nudgeSelected(QPointF delta);
    // Clears the selection of a text or logo (as a click beside the items).
    void clearSelection() { select(nullptr); }

Q_SIGNALS:
    // The empty preview's "Select Photo" button.
    void selectPhotoRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void updateImage(const ImageDetailInfoPtr& photo);
    void updateItems(const ImageDetailInfoPtr& photo);
    void select(CustomMovedWidget* item);
    void drag(CustomMovedWidget* item, QPointF imageDelta);
    void finishDrag();
    void zoomStep(bool out);
    // Tells the renderer how many pixels the view shows the frame with.
    void reportViewScale();
    void setZoomText(const QString& text);

    FrameEditing& _service;
    QWidget* _body = nullptr;
    EmptyPreview* _empty = nullptr;
    ZoomableImageWidget* _view = nullptr;
    PreviewStatusBar* _statusBar = nullptr;

    FramedImageItem* _image = nullptr;
    QGraphicsRectItem* _clip = nullptr;
    PreviewMessageItem* _noFile = nullptr;
    QHash<const DrawComponent*, CustomMovedWidget*> _items;
    // The frame as it was when the current drag began: a drag is one undo step.
    std::optional<FrameState> _dragStart;

    // The picture the image item shows (QImage::cacheKey), so that a refresh
    // hands the item only a new one.
    qint64 _shownPicture = 0;
};
