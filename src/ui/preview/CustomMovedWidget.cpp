#include "ui/preview/CustomMovedWidget.h"

#include "core/render/WatermarkPainter.h"

#include <QCursor>
#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

namespace {

constexpr int kBorderAnimationMs = 200;

} // namespace

CustomMovedWidget::CustomMovedWidget(std::shared_ptr<DrawComponent> component, QGraphicsItem* parent)
    : QGraphicsObject(parent), _component(std::move(component)) {
    setAcceptHoverEvents(true);
    setCursor(Qt::SizeAllCursor);
    _borderAnimation.setDuration(kBorderAnimationMs);
    connect(&_borderAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _borderColor = value.value<QColor>();
        update();
    });
    sync();
    _borderColor = targetBorderColor();
}

bool CustomMovedWidget::isSelectable() const {
    return _component->type() != WaterMarkerTypeEnum::line;
}

void CustomMovedWidget::sync() {
    QSizeF size;
    switch (_component->type()) {
    case WaterMarkerTypeEnum::text: {
        const auto& text = static_cast<const TextWatermark&>(*_component);
        size = WatermarkPainter::measureText(WatermarkPainter::shownText(text), text.textStyle);
        break;
    }
    case WaterMarkerTypeEnum::image: {
        const auto& logo = static_cast<const LogoPaintInfo&>(*_component);
        size = QSizeF(logo.width, logo.height);
        break;
    }
    case WaterMarkerTypeEnum::line: {
        const auto& line = static_cast<const LineInfo&>(*_component);
        size = QSizeF(line.width, line.height);
        break;
    }
    }
    if (size != _size) {
        prepareGeometryChange();
        _size = size;
    }
    setPos(_component->position);
    const bool selected = isSelectable() && _component->isSelected;
    if (selected != _selected) {
        _selected = selected;
        animateBorder();
    }
    update();
}

QRectF CustomMovedWidget::boundingRect() const {
    // Glyphs may reach past the measured line box (italics, tall accents), so
    // the painted area is wider than the box used for dragging.
    const double slack = std::max(32.0, _size.height() / 2);
    return QRectF(QPointF(0, 0), _size).adjusted(-slack, -slack, slack, slack);
}

QPainterPath CustomMovedWidget::shape() const {
    QPainterPath path;
    path.addRect(QRectF(QPointF(0, 0), _size).adjusted(-1, -1, 1, 1));
    return path;
}

bool CustomMovedWidget::contains(const QPointF& point) const {
    // Qt tests an item inside the clipping image box against its clip path,
    // which starts from the painted area above (32 image pixels or more round
    // the text): on a small frame that reaches over the neighbouring texts.
    // Only the drawn box counts, still within the image box.
    return shape().contains(point) && (!isClipped() || clipPath().contains(point));
}

const QPixmap& CustomMovedWidget::picture() {
    const QByteArray& bytes = _component->type() == WaterMarkerTypeEnum::image
                                  ? static_cast<const LogoPaintInfo&>(*_component).bytes
                                  : static_cast<const LineInfo&>(*_component).bytes;
    if (bytes.constData() != _pictureBytes.constData() || bytes.size() != _pictureBytes.size()) {
        _pictureBytes = bytes;
        _picture = QPixmap::fromImage(QImage::fromData(bytes));
    }
    return _picture;
}

void CustomMovedWidget::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    switch (_component->type()) {
    case WaterMarkerTypeEnum::text: {
        // The export's own text routine, so the preview shows what is written.
        const auto& text = static_cast<const TextWatermark&>(*_component);
        WatermarkPainter::paintText(*painter, WatermarkPainter::shownText(text), text.textStyle,
                                    QPointF(0, 0));
        break;
    }
    case WaterMarkerTypeEnum::image: {
        const QPixmap& pixmap = picture();
        if (!pixmap.isNull() && !_size.isEmpty()) {
            // Fitted into the logo's box, keeping its proportions.
            QSizeF drawn = pixmap.size().toSizeF().scaled(_size, Qt::KeepAspectRatio);
            const QRectF target(
                QPointF((_size.width() - drawn.width()) / 2, (_size.height() - drawn.height()) / 2), drawn);
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawPixmap(target, pixmap, QRectF(pixmap.rect()));
        }
        break;
    }
    case WaterMarkerTypeEnum::line: {
        const QPixmap& pixmap = picture();
        if (!pixmap.isNull()) {
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawPixmap(QPointF(0, 0), pixmap);
        }
        break;
    }
    }

    if (_borderColor.alpha() > 0) {
        // One image pixel, but never thinner than a screen pixel: a large
        // frame is shown at a small fraction of its size.
        const double scale = option->levelOfDetailFromTransform(painter->worldTransform());
        const double width = scale > 0 ? std::max(1.0, 1.0 / scale) : 1.0;
        QPen pen(_borderColor);
        pen.setWidthF(width);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(
            QRectF(QPointF(0, 0), _size).adjusted(-width / 2, -width / 2, width / 2, width / 2));
    }
}

QColor CustomMovedWidget::targetBorderColor() const {
    if (_selected)
        return selectedBorder;
    if (_hovered)
        return hoverBorder;
    return QColor(0, 0, 0, 0);
}

void CustomMovedWidget::animateBorder() {
    _borderAnimation.stop();
    _borderAnimation.setStartValue(_borderColor.isValid() ? _borderColor : QColor(0, 0, 0, 0));
    _borderAnimation.setEndValue(targetBorderColor());
    _borderAnimation.start();
}

void CustomMovedWidget::hoverEnterEvent(QGraphicsSceneHoverEvent*) {
    _hovered = true;
    animateBorder();
}

void CustomMovedWidget::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {
    _hovered = false;
    animateBorder();
}
