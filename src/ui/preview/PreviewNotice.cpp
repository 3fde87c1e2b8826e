/*
 * A warning overlay that collects reasons while it is shown. add appends a reason, restarts the
 * single-shot timer, then places, raises and shows the widget. dismiss runs on a timeout or a
 * press; it stops the timer, hides the widget and clears the list. place sizes the widget to the
 * wrapped text across the parent's width, and paintEvent words the reasons afresh on each paint.
 */
#include "ui/preview/PreviewNotice.h"

#include "ui/widgets/CommonColors.h"
#include "ui/widgets/InterfaceTextStyle.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {
constexpr int kNoticeMargin = 12;
constexpr int kNoticePadding = 10;
constexpr int kNoticeTextSize = 13;
} // namespace

PreviewNotice::PreviewNotice(QWidget* parent) : QWidget(parent), _timer(new QTimer(this)) {
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::PointingHandCursor);
    _timer->setSingleShot(true);
    _timer->setInterval(shownMs);
    connect(_timer, &QTimer::timeout, this, &PreviewNotice::dismiss);
    hide();
}

void PreviewNotice::add(const Reason& reason) {
    if (reason.isEmpty())
        return;
    // A hidden notice starts a fresh list, while one still on screen keeps its reasons and adds
    // this one under them.
    if (isHidden())
        _reasons.clear();
    _reasons.append(reason);
    // Restarting the timer means each new reason keeps the notice up for the full shownMs from
    // now.
    _timer->start();
    place();
    raise();
    show();
    update();
}

QString PreviewNotice::text() const {
    return isHidden() ? QString() : wording();
}

QString PreviewNotice::wording() const {
    QStringList lines;
    for (const Reason& reason : _reasons)
        lines << reason.text();
    return lines.join(QLatin1Char('\n'));
}

void PreviewNotice::place() {
    if (!parentWidget())
        return;
    // Clamped at zero, so a parent narrower than both margins gives a zero width rather than a
    // negative one.
    const int width = std::max(0, parentWidget()->width() - 2 * kNoticeMargin);
    const QFontMetrics metrics(InterfaceTextStyle{kNoticeTextSize, CommonColors::lightText}.font());
    // The height of 100000 is an unbounded box for the wrapped measurement. A single space keeps
    // the height of one line when there are no reasons.
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, std::max(1, width - 2 * kNoticePadding), 100000), Qt::TextWordWrap,
                             _reasons.isEmpty() ? QStringLiteral(" ") : wording());
    setGeometry(kNoticeMargin, kNoticeMargin, width, needed.height() + 2 * kNoticePadding);
}

QRectF PreviewNotice::textArea() const {
    return QRectF(rect()).adjusted(kNoticePadding, kNoticePadding, -kNoticePadding, -kNoticePadding);
}

void PreviewNotice::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = CommonColors::field;
    fill.setAlpha(230);
    p.setPen(QPen(CommonColors::warning, 2));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    p.setFont(InterfaceTextStyle{kNoticeTextSize, CommonColors::lightText}.font());
    p.setPen(CommonColors::warning);
    p.drawText(textArea(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, wording());
}

void PreviewNotice::mousePressEvent(QMouseEvent* event) {
    event->accept();
    dismiss();
}

void PreviewNotice::dismiss() {
    _timer->stop();
    hide();
    // Cleared after hiding, so text() and the next add both see an empty list.
    _reasons.clear();
}
