#include "ui/widgets/ColorPickerPopover.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

ColorPickerPopover::ColorPickerPopover(const QColor& color, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(popoverWidth, popoverHeight + arrowHeight);

    _picker = new QColorDialog(this);
    _picker->setWindowFlags(Qt::Widget);
    _picker->setOptions(QColorDialog::NoButtons | QColorDialog::ShowAlphaChannel |
                        QColorDialog::DontUseNativeDialog);
    _picker->setCurrentColor(color);
    _lastColor = _picker->currentColor();
    // The popover is white; the picker's texts and editors follow a light palette.
    QPalette light = QGuiApplication::palette();
    light.setColor(QPalette::Window, Qt::white);
    light.setColor(QPalette::WindowText, QColor(0x30, 0x30, 0x30));
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, QColor(0x30, 0x30, 0x30));
    light.setColor(QPalette::Button, QColor(0xF0, 0xF0, 0xF0));
    light.setColor(QPalette::ButtonText, QColor(0x30, 0x30, 0x30));
    _picker->setPalette(light);
    // Below a style sheet (the editor's scroll area has one) Qt recomputes
    // every child's palette from the style sheet's cascade, which drops the
    // palette above: the same colours as rules of the picker's own reach its
    // labels and editors wherever the swatch sits.
    _picker->setStyleSheet(QStringLiteral("QLabel { color: #303030; background: transparent; }"
                                          "QSpinBox, QLineEdit { color: #303030; background: white;"
                                          " selection-color: white; selection-background-color: %1; }")
                               .arg(QGuiApplication::palette().color(QPalette::Highlight).name()));
    _picker->setAutoFillBackground(false);
    fitPickerToPortrait();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(_picker);
    // Escape in one of the picker's fields rejects the embedded dialog, which
    // would hide itself and leave the empty white frame standing: the whole
    // popover goes instead, as it does for a click outside.
    connect(_picker, &QDialog::finished, this, &QWidget::close);
    // The picker may announce one edit in steps (colour, then alpha); each
    // distinct colour is passed on once.
    connect(_picker, &QColorDialog::currentColorChanged, this, [this](const QColor& changed) {
        if (changed == _lastColor)
            return;
        _lastColor = changed;
        Q_EMIT colorChanged(changed);
    });
}

// The stock picker is laid out in landscape with palettes of basic and custom
// colours on its left. The popover is narrow: keep the picking area with its
// value slider and put the readouts under it in two columns.
void ColorPickerPopover::fitPickerToPortrait() {
    const QList<QWidget*> direct = _picker->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QWidget* shower = nullptr;
    for (QWidget* w : direct) {
        const QByteArray name = w->metaObject()->className();
        if (name == "QColorShower")
            shower = w;
        else if (name == "QColorPicker")
            w->setFixedSize(pickingAreaWidth, qRound(pickingAreaWidth * 0.7)); // 0.7 times as high as wide
        else if (name == "QColorLuminancePicker")
            w->setFixedWidth(22);
        else
            w->hide(); // basic and custom colour wells, their labels and buttons
    }
    if (!shower)
        return;
    auto* grid = qobject_cast<QGridLayout*>(shower->layout());
    if (!grid)
        return;
    QWidget* swatch = nullptr;
    QList<QLabel*> labels;
    for (QObject* o : shower->children()) {
        if (auto* label = qobject_cast<QLabel*>(o)) {
            if (label->buddy())
                labels << label;
            else if (QByteArray(o->metaObject()->className()) == "QColorShowLabel")
                swatch = label;
        } else if (QByteArray(o->metaObject()->className()) == "QColorShowLabel") {
            swatch = static_cast<QWidget*>(o);
        }
    }
    if (labels.size() < 8)
        return;
    auto move = [grid](QWidget* w, int row, int column, int rowSpan = 1, int columnSpan = 1) {
        grid->removeWidget(w);
        grid->addWidget(w, row, column, rowSpan, columnSpan);
    };
    // Created in the order hue, saturation, value, red, green, blue, alpha, hexadecimal.
    for (QWidget* w : {static_cast<QWidget*>(swatch)})
        if (w)
            move(w, 0, 0, 1, 4);
    for (int i = 0; i < 3; ++i) {
        move(labels[i], i + 1, 0);
        move(labels[i]->buddy(), i + 1, 1);
        move(labels[i + 3], i + 1, 2);
        move(labels[i + 3]->buddy(), i + 1, 3);
    }
    move(labels[6], 4, 0, 1, 3);
    move(labels[6]->buddy(), 4, 3);
    move(labels[7], 5, 0);
    move(labels[7]->buddy(), 5, 1, 1, 3);
    if (swatch)
        swatch->setFixedHeight(22);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int c = 0; c < grid->columnCount(); ++c)
        grid->setColumnStretch(c, 0);
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->setRowStretch(r, 0);
    for (QSpinBox* spin : shower->findChildren<QSpinBox*>())
        spin->setFixedWidth(52);
    labels[7]->buddy()->setFixedWidth(110);
    for (QLabel* label : labels)
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The nested rows of the stock layout keep only small gaps, so the
    // picking area and its value slider fit the narrow frame side by side.
    for (QLayout* nested : _picker->findChildren<QLayout*>()) {
        if (nested == grid)
            continue;
        nested->setContentsMargins(0, 0, 0, 0);
        nested->setSpacing(4);
    }
    if (QLayout* top = _picker->layout()) {
        top->setContentsMargins(6, 6, 6, 6);
        top->setSpacing(6);
    }
}

QPainterPath ColorPickerPopover::outline() const {
    const qreal top = _arrowAtBottom ? 0 : arrowHeight;
    QPainterPath body;
    body.addRoundedRect(QRectF(0, top, popoverWidth, popoverHeight), cornerRadius, cornerRadius);
    QPainterPath arrow;
    if (_arrowAtBottom) {
        const qreal y = popoverHeight;
        arrow.addPolygon(
            QPolygonF({QPointF(_arrowX - arrowHeight, y - 1), QPointF(_arrowX + arrowHeight, y - 1),
                       QPointF(_arrowX, y + arrowHeight)}));
    } else {
        arrow.addPolygon(QPolygonF({QPointF(_arrowX - arrowHeight, arrowHeight + 1),
                                    QPointF(_arrowX + arrowHeight, arrowHeight + 1), QPointF(_arrowX, 0)}));
    }
    return body.united(arrow);
}

void ColorPickerPopover::showAbove(QWidget* anchor) {
    const QPoint anchorTop = anchor->mapToGlobal(QPoint(anchor->width() / 2, 0));
    const QPoint anchorBottom = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
    QScreen* screen = QGuiApplication::screenAt(anchorTop);
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), QSize(100000, 100000));

    int x = std::clamp(anchorTop.x() - popoverWidth / 2, area.left(),
                       std::max(area.left(), area.right() - popoverWidth));
    int y = anchorTop.y() - height();
    _arrowAtBottom = y >= area.top();
    if (!_arrowAtBottom)
        y = anchorBottom.y();
    _arrowX =
        std::clamp(anchorTop.x() - x, cornerRadius + arrowHeight, popoverWidth - cornerRadius - arrowHeight);
    layout()->setContentsMargins(4, _arrowAtBottom ? 4 : 4 + arrowHeight, 4,
                                 _arrowAtBottom ? 4 + arrowHeight : 4);
    move(x, y);
    setMask(outline().toFillPolygon().toPolygon());

    setWindowOpacity(0.0);
    show();
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(200);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void ColorPickerPopover::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(outline(), Qt::white);
}

void ColorPickerPopover::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setMask(outline().toFillPolygon().toPolygon());
}
