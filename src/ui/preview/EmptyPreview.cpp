#include "ui/preview/EmptyPreview.h"

#include "core/i18n/S.h"
#include "ui/widgets/CommonButton.h"
#include "ui/widgets/CommonColors.h"
#include "ui/widgets/InterfaceTextStyle.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <iterator>

namespace {

// The outline drawing: a photo (a landscape line and a sun) inside a frame
// whose wider bottom band carries two text lines and a logo dot, the way a
// framed photo comes out of the program.
class FrameDrawing : public QWidget {
public:
    explicit FrameDrawing(QWidget* parent) : QWidget(parent) {
        setFixedSize(EmptyPreview::drawingWidth, EmptyPreview::drawingHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(CommonColors::greyIcon, 2);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);

        const QRectF frame = QRectF(rect()).adjusted(2, 2, -2, -2);
        p.drawRoundedRect(frame, 4, 4);
        const QRectF photo(frame.left() + 10, frame.top() + 10, frame.width() - 20, frame.height() - 50);
        p.drawRect(photo);

        // Mountains and a sun inside the photo.
        const QPointF peaks[] = {
            {photo.left() + 8, photo.bottom() - 8},
            {photo.left() + photo.width() * 0.35, photo.top() + photo.height() * 0.40},
            {photo.left() + photo.width() * 0.55, photo.bottom() - photo.height() * 0.30},
            {photo.left() + photo.width() * 0.72, photo.top() + photo.height() * 0.50},
            {photo.right() - 8, photo.bottom() - 8},
        };
        p.drawPolyline(peaks, int(std::size(peaks)));
        p.drawEllipse(QPointF(photo.right() - 28, photo.top() + 22), 9, 9);

        // The bottom band: two text lines at the left, the logo at the right.
        const double band = photo.bottom() + 20;
        p.drawLine(QPointF(frame.left() + 12, band - 4), QPointF(frame.left() + 80, band - 4));
        p.drawLine(QPointF(frame.left() + 12, band + 6), QPointF(frame.left() + 56, band + 6));
        p.drawEllipse(QPointF(frame.right() - 22, band + 1), 7, 7);
    }
};

} // namespace

EmptyPreview::EmptyPreview(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    column->addStretch(1);

    _drawing = new FrameDrawing(this);
    column->addWidget(_drawing, 0, Qt::AlignHCenter);

    _hint = new QLabel(this);
    _hint->setAlignment(Qt::AlignCenter);
    _hint->setWordWrap(true);
    InterfaceTextStyle{14, CommonColors::lightText}.applyTo(_hint);
    column->addWidget(_hint);

    _select = new CommonButton(QString(), 120, this);
    // Its face is the preview's own grey: an outline makes it a button.
    _select->setStyleSheet(
        _select->styleSheet() +
        QStringLiteral("QPushButton { border: 1px solid %1; }").arg(CommonColors::greyIcon.name()));
    connect(_select, &QPushButton::clicked, this, &EmptyPreview::selectPhotoClicked);
    column->addWidget(_select, 0, Qt::AlignHCenter);
    column->addStretch(1);

    retranslate();
}

void EmptyPreview::retranslate() {
    const S& s = S::current();
    _hint->setText(s.emptyPreviewHint());
    _select->setText(s.selectPhoto());
}

void EmptyPreview::paintEvent(QPaintEvent*) {
    // The preview's black border, as round a shown photo.
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
