/*
 * A fixed-height bar with two clickable labels and a zoom readout. The bar filters the two labels'
 * mouse events itself: a left-button release inside a label becomes fitClicked or
 * actualSizeClicked. The zoom label's text is only set from outside.
 */
#include "ui/preview/PreviewStatusBar.h"

#include "ui/widgets/CommonColors.h"
#include "ui/widgets/InterfaceTextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kSidePadding = 10;
constexpr int kGap = 10;

} // namespace

PreviewStatusBar::PreviewStatusBar(QWidget* parent)
    : QWidget(parent), _fit(new QLabel(this)), _actualSize(new QLabel(QStringLiteral("1:1"), this)),
      _zoom(new QLabel(this)) {
    setFixedHeight(barHeight);
    auto* row = new QHBoxLayout(this);
    // The top pixel is the black line.
    row->setContentsMargins(kSidePadding, 1, kSidePadding, 0);
    row->setSpacing(0);
    InterfaceTextStyle::smallTextStyle.applyTo(_fit);
    _fit->setCursor(Qt::PointingHandCursor);
    // The bar's event filter makes these plain labels clickable.
    _fit->installEventFilter(this);
    InterfaceTextStyle::smallTextStyle.applyTo(_actualSize);
    _actualSize->setCursor(Qt::PointingHandCursor);
    _actualSize->installEventFilter(this);
    InterfaceTextStyle::detaultButtonTextStyle.applyTo(_zoom);
    row->addWidget(_fit);
    row->addSpacing(kGap);
    row->addWidget(_actualSize);
    row->addSpacing(kGap);
    row->addWidget(_zoom);
    row->addStretch(1);
}

void PreviewStatusBar::setFitText(const QString& text) {
    _fit->setText(text);
}

void PreviewStatusBar::setZoomText(const QString& text) {
    _zoom->setText(text);
}

bool PreviewStatusBar::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    if ((label == _fit || label == _actualSize) &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Other buttons pass through unfiltered and reach the label as usual.
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Taken here, so a click on "Fit" or "1:1" does not also count as a
        // click beside the frame items.
        if (event->type() == QEvent::MouseButtonRelease &&
            label->rect().contains(mouse->position().toPoint())) {
            if (label == _fit)
                Q_EMIT fitClicked();
            else
                Q_EMIT actualSizeClicked();
        }
        // Both the press and the release of the left button are consumed, so neither propagates to
        // the preview beneath.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewStatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), CommonColors::panel);
    // Drawn over the top pixel, which the layout's 1-pixel top margin keeps clear of the labels.
    painter.fillRect(QRect(0, 0, width(), 1), Qt::black);
}
