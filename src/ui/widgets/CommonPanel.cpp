#include "ui/widgets/CommonPanel.h"

#include "ui/widgets/CommonColors.h"
#include "ui/widgets/InterfaceTextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The title bar paints its two separator lines itself: a 0.5 line at the top
// edge and a 1.5 line at the bottom edge.
class TitleBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(QRectF(0, 0, width(), 0.5), CommonColors::field);
        p.fillRect(QRectF(0, height() - 1.5, width(), 1.5), CommonColors::field);
    }
};

} // namespace

CommonPanel::CommonPanel(const QString& title, QWidget* child, const QList<QWidget*>& titleBarItems,
                         int titleAlign, Qt::Alignment titleRowAlignment, QWidget* parent)
    : QWidget(parent) {
    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);

    _titleBar = new TitleBar(this);
    _titleBar->setFixedHeight(titleBarHeight);
    auto* row = new QHBoxLayout(_titleBar);
    row->setContentsMargins(5, 0, 5, 0);
    row->setSpacing(0);

    _titleLabel = new QLabel(title, _titleBar);
    InterfaceTextStyle::detaultTextStyle.applyTo(_titleLabel);

    // A flexible gap among the items takes all free room; otherwise the row
    // is placed by its alignment.
    const bool hasGap = titleBarItems.contains(nullptr);
    const Qt::Alignment horizontal =
        hasGap ? Qt::Alignment() : (titleRowAlignment & Qt::AlignHorizontal_Mask);
    if (horizontal & (Qt::AlignRight | Qt::AlignHCenter))
        row->addStretch(1);
    auto addItems = [&] {
        for (QWidget* item : titleBarItems) {
            if (item)
                row->addWidget(item, 0, Qt::AlignVCenter);
            else
                row->addStretch(1);
        }
    };
    if (titleAlign == 1) {
        row->addWidget(_titleLabel, 0, Qt::AlignVCenter);
        addItems();
    } else {
        addItems();
        row->addWidget(_titleLabel, 0, Qt::AlignVCenter);
    }
    if (!hasGap && !(horizontal & Qt::AlignRight))
        row->addStretch(1);

    _layout->addWidget(_titleBar);
    setChild(child);
}

QString CommonPanel::title() const {
    return _titleLabel->text();
}

void CommonPanel::setTitle(const QString& title) {
    if (_titleLabel->text() != title)
        _titleLabel->setText(title);
}

void CommonPanel::setChild(QWidget* child) {
    if (child == _child)
        return;
    if (_child) {
        _layout->removeWidget(_child);
        delete _child;
    }
    // An empty panel still keeps its title bar at the top.
    _child = child ? child : new QWidget(this);
    _layout->addWidget(_child, 1);
}

void CommonPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), CommonColors::panel);
}
