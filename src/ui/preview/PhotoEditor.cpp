#include "ui/preview/PhotoEditor.h"

#include "core/i18n/S.h"
#include "core/photos/FrameEditing.h"
#include "core/render/PreviewRenderer.h"
#include "ui/preview/CustomMovedWidget.h"
#include "ui/preview/EmptyPreview.h"
#include "ui/preview/FramedImageItem.h"
#include "ui/preview/PreviewGeometry.h"
#include "ui/preview/PreviewMessageItem.h"
#include "ui/preview/PreviewStatusBar.h"
#include "ui/preview/ZoomableImageWidget.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcPhotoEditor, "PhotoEditor")

namespace {

constexpr int kZoomAreaPadding = 5;

} // namespace

PhotoEditor::PhotoEditor(FrameEditing& service, QWidget* parent) : QWidget(parent), _service(service) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The body holds everything; with no photo selected the preview shows
    // nothing at all, and before the first import it shows how to begin.
    _body = new QWidget(this);
    outer->addWidget(_body);
    _empty = new EmptyPreview(this);
    outer->addWidget(_empty);
    connect(_empty, &EmptyPreview::selectPhotoClicked, this, &PhotoEditor::selectPhotoRequested);
    auto* column = new QVBoxLayout(_body);
    column->setContentsMargins(1, 1, 1, 1); // inside the black border
    column->setSpacing(0);

    auto* zoomArea = new QWidget(_body);
    auto* zoomLayout = new QVBoxLayout(zoomArea);
    zoomLayout->setContentsMargins(kZoomAreaPadding, kZoomAreaPadding, kZoomAreaPadding, kZoomAreaPadding);
    _view = new ZoomableImageWidget(zoomArea);
    zoomLayout->addWidget(_view);
    column->addWidget(zoomArea, 1);

    _statusBar = new PreviewStatusBar(_body);
    connect(_statusBar, &PreviewStatusBar::fitClicked, this, &PhotoEditor::fit);
    connect(_statusBar, &PreviewStatusBar::actualSizeClicked, this, &PhotoEditor::actualSize);
    column->addWidget(_statusBar);

    // The image group: the picture at (0, 0) in its own pixels, and over it a
    // box of the picture's size that clips the frame items.
    QGraphicsScene* scene = _view->scene();
    _image = new FramedImageItem();
    scene->addItem(_image);
    _clip = new QGraphicsRectItem();
    _clip->setPen(Qt::NoPen);
    _clip->setBrush(Qt::NoBrush);
    _clip->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    _clip->setFlag(QGraphicsItem::ItemHasNoContents);
    _clip->setZValue(1);
    scene->addItem(_clip);
    _noFile = new PreviewMessageItem();
    _noFile->setVisible(false);
    scene->addItem(_noFile);

    _view->setOuterSizeProvider([this] { return QSizeF(size()); });
    connect(_view, &ZoomableImageWidget::clicked, this, &PhotoEditor::select);
    connect(_view, &ZoomableImageWidget::itemDragged, this, &PhotoEditor::drag);
    connect(_view, &ZoomableImageWidget::itemDragFinished, this, &PhotoEditor::finishDrag);
    connect(_view, &ZoomableImageWidget::transformChanged, this, &PhotoEditor::reportViewScale);

    connect(&_service, &FrameEditing::changed, this, &PhotoEditor::refresh);
    connect(&_service, &FrameEditing::refreshCounterChanged, this, &PhotoEditor::refresh);
    refresh();
}

PhotoEditor::~PhotoEditor() = default;

QSizeF PhotoEditor::imageSize() const {
    return _image->size();
}

QString PhotoEditor::message() const {
    return _body->isVisible() && _noFile->isVisible() ? _noFile->text() : QString();
}

void PhotoEditor::refresh() {
    _statusBar->setFitText(S::current().fit());

    _empty->retranslate();
    _empty->setVisible(_service.imageList().isEmpty());

    const ImageDetailInfoPtr photo = _service.getSelectItem();
    _body->setVisible(photo != nullptr);
    update();
    if (!photo) {
        updateItems(nullptr);
        return;
    }
    updateImage(photo);
    updateItems(photo);
}

void PhotoEditor::updateImage(const ImageDetailInfoPtr& photo) {
    // The renderer hands a decoded picture; nothing is read or decoded here,
    // so selecting a large photo never holds the window.
    const std::optional<PreviewImage>& preview = _service.previewImage;
    if (photo->thumbnail.unreadable() || !preview) {
        if (_shownPicture != 0) {
            _shownPicture = 0;
            _image->setImage(QImage(), QSize());
        }
    } else if (preview->image.cacheKey() != _shownPicture) {
        _shownPicture = preview->image.cacheKey();
        _image->setImage(preview->image, preview->canvasSize);
    }

    const QSizeF size = _image->size();
    const bool hasImage = !size.isEmpty();
    // With the import's reason (too large, not a regular file, damaged), as
    // the photo's tile gives it.
    const QString unreadable = S::current().messagePhotoUnreadable();
    _noFile->setText(photo->thumbnail.unreadable()
                         ? unreadable + QLatin1Char('\n') + photo->thumbnail.error.text()
                         : unreadable);
    // A photo is selected, so an empty picture once no render is under way
    // is one that could not be read.
    _noFile->setVisible(!hasImage && (photo->thumbnail.unreadable() || !_service.rendering()));
    // With a canvas ratio the frame sits centred on a larger canvas; the
    // items keep the frame's own coordinates inside the box.
    const bool framed = hasImage && preview && !photo->thumbnail.unreadable();
    const QRectF frame = framed ? QRectF(preview->frameAt, preview->frameSize) : QRectF(QPointF(0, 0), size);
    _clip->setPos(frame.topLeft());
    _clip->setRect(QRectF(QPointF(0, 0), frame.size()));
    const QRectF shown = hasImage ? QRectF(QPointF(0, 0), size) : _noFile->boundingRect();
    _view->setContentRect(shown.adjusted(-imageMargin, -imageMargin, imageMargin, imageMargin));
}

void PhotoEditor::updateItems(const ImageDetailInfoPtr& photo) {
    // In drawing order, later ones on top.
    QList<std::shared_ptr<DrawComponent>> components;
    if (photo && photo->templateSettingInfo.showTemplateTextAndLogo && !_image->size().isEmpty()) {
        const TemplateSettingInfo& settings = photo->templateSettingInfo;
        for (const auto& text : settings.textWatermarkList)
            components << text;
        for (const auto& logo : settings.logoPaintInfoList)
            components << logo;
        for (const auto& line : settings.lineInfoList)
            components << line;
    }

    QHash<const DrawComponent*, CustomMovedWidget*> kept;
    for (int i = 0; i < components.size(); ++i) {
        const DrawComponent* key = components[i].get();
        if (!key || kept.contains(key))
            continue;
        CustomMovedWidget* item = _items.take(key);
        if (!item)
            item = new CustomMovedWidget(components[i], _clip);
        else
            item->sync();
        item->setZValue(i);
        kept.insert(key, item);
    }
    // Components that left the lists take their items with them.
    qDeleteAll(_items);
    _items = kept;
}

void PhotoEditor::select(CustomMovedWidget* item) {
    const ImageDetailInfoPtr photo = _service.getSelectItem();
    if (!photo)
        return;
    TemplateSettingInfo& settings = photo->templateSettingInfo;
    if (item && item->isSelectable()) {
        settings.selectDrawComponent(item->component());
    } else {
        settings.selectDrawComponent();
        qCDebug(lcPhotoEditor) << "Clear selected DrawComponent";
    }
    _service.notifyListeners();
}

void PhotoEditor::drag(CustomMovedWidget* item, QPointF imageDelta) {
    // Before the image is laid out there is nothing to bound the move by.
    const QSizeF image = _image->size().isEmpty() ? QSizeF() : _clip->rect().size();
    if (!item || image.isEmpty())
        return;
    if (!_dragStart)
        _dragStart = _service.captureFrame();
    const std::shared_ptr<DrawComponent>& component = item->component();
    component->position =
        PreviewGeometry::boundedDragPosition(component->position, item->contentSize(), image, imageDelta);
    // Only the preview follows a drag; nobody else is told.
    item->sync();
}

void PhotoEditor::finishDrag() {
    if (_dragStart)
        _service.recordFrameChange(*_dragStart, QStringLiteral("Move"));
    _dragStart.reset();
}

bool PhotoEditor::nudgeSelected(QPointF delta) {
    const ImageDetailInfoPtr photo = _service.getSelectItem();
    const QSizeF image = _image->size().isEmpty() ? QSizeF() : _clip->rect().size();
    if (!photo || image.isEmpty())
        return false;
    const std::shared_ptr<DrawComponent> component = photo->templateSettingInfo.getDrawComponent();
    CustomMovedWidget* item = component ? itemFor(component.get()) : nullptr;
    if (!item || !item->isSelectable())
        return false;
    // Held keys repeat: the moves of one item until another edit are one step.
    _service.recordFrameEdit(
        QStringLiteral("Move"),
        [&] {
            component->position =
                PreviewGeometry::boundedDragPosition(component->position, item->contentSize(), image, delta);
        },
        QStringLiteral("nudge:%1").arg(quintptr(component.get())));
    item->sync();
    return true;
}

void PhotoEditor::reportViewScale() {
    const double ratio = _view->devicePixelRatioF();
    _service.previewRenderer().setViewPixels(QSizeF(_view->viewport()->size()) * ratio);
    if (!_image->size().isEmpty())
        _service.previewRenderer().showScale(_view->pixelScale());
    // The label counts photo pixels per screen pixel, whatever the fit: it
    // follows every zoom, pan and resize.
    setZoomText(_image->size().isEmpty() ? QString() : PreviewGeometry::zoomPercentText(_view->pixelScale()));
}

void PhotoEditor::zoomStep(bool out) {
    _view->zoomStep(out);
}

void PhotoEditor::fit() {
    _view->resetViewTransform();
}

void PhotoEditor::actualSize() {
    _view->zoomToPixelScale(1.0);
}

void PhotoEditor::setZoomText(const QString& text) {
    _statusBar->setZoomText(text);
}

void PhotoEditor::mousePressEvent(QMouseEvent* event) {
    event->setAccepted(event->button() == Qt::LeftButton);
}

void PhotoEditor::mouseReleaseEvent(QMouseEvent* event) {
    // A click on the preview outside the view (padding, status bar) clears
    // the selection like a click beside the items.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        select(nullptr);
}

void PhotoEditor::paintEvent(QPaintEvent*) {
    if (!_body->isVisible())
        return;
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const QRect r = rect();
    painter.drawRect(QRect(0, 0, r.width(), 1));
    painter.drawRect(QRect(0, r.height() - 1, r.width(), 1));
    painter.drawRect(QRect(0, 0, 1, r.height()));
    painter.drawRect(QRect(r.width() - 1, 0, 1, r.height()));
}

QLabel* PhotoEditor::fitLabel() const {
    return _statusBar->fitLabel();
}

QLabel* PhotoEditor::actualSizeLabel() const {
    return _statusBar->actualSizeLabel();
}

QLabel* PhotoEditor::zoomLabel() const {
    return _statusBar->zoomLabel();
}
