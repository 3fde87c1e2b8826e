/*
 * Shows the drop hint over its parent widget. showFor chooses the message and tone from the
 * counts, stretches the hint over the parent and brings it to the front. paintEvent darkens the
 * area and draws a dashed rounded panel, purple when the drop would import photos and in the
 * warning colour otherwise, with the message centred.
 */
#include "ui/preview/DropHint.h"

#include "core/i18n/S.h"
#include "ui/widgets/CommonColors.h"
#include "ui/widgets/InterfaceTextStyle.h"

#include <QPainter>

namespace {
const QColor kAccept{0x67, 0x3A, 0xB7}; // the theme's deep purple
} // namespace

DropHint::DropHint(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void DropHint::showFor(int photoCount, int alreadyThere) {
    // Any new photo makes the drop accepting, even with duplicates: 2 new and 3 present shows the
    // import text for 2.
    _accepting = photoCount > 0;
    if (_accepting)
        _text = S::current().dropToImport(photoCount);
    else if (alreadyThere > 0)
        _text = S::current().dropAlreadyThere();
    else
        _text = S::current().dropNotPhotos();
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    // Raised so that siblings added after it cannot cover it.
    raise();
    show();
    update();
}

void DropHint::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tone = _accepting ? kAccept : CommonColors::warning;
    QColor fill = tone;
    fill.setAlpha(60);
    p.fillRect(rect(), QColor(0, 0, 0, 120));
    QPen pen(tone, 3, Qt::DashLine);
    p.setPen(pen);
    p.setBrush(fill);
    const QRectF area = QRectF(rect()).adjusted(12, 12, -12, -12);
    p.drawRoundedRect(area, 10, 10);

    p.setFont(InterfaceTextStyle{20, CommonColors::lightText}.font());
    p.setPen(CommonColors::lightText);
    p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, _text);
}
