/*
 * Paints a fixed set of one-colour icons as vector shapes on a 24 by 24 grid, so they come out
 * sharp at any size and colour. paint() saves the painter, scales the grid to the requested size
 * and passes each icon to a small drawing helper. pixmap() wraps paint() in a transparent pixmap
 * at a given device pixel ratio, and icon() bundles a 1x and a 2x pixmap. Cut-outs are made by
 * subtracting paths, so holes stay transparent over any background.
 */
#include "ui/widgets/CommonIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// Every icon is drawn on a 24 x 24 grid and scaled to the requested size.
constexpr qreal kGrid = 24.0;

// The lens is two quadratic curves between x 1 and x 23. With control points at y -1.5 and 25.5,
// each curve peaks halfway, at y 5.25 and at y 18.75.
QPainterPath eyeOutline() {
    QPainterPath path;
    path.moveTo(1, 12);
    path.quadTo(12, -1.5, 23, 12);
    path.quadTo(12, 25.5, 1, 12);
    path.closeSubpath();
    return path;
}

// Taking a ring of radius 6 out of the outline and adding back a pupil of radius 4.2 leaves a
// transparent band 1.8 wide around the pupil.
void paintEye(QPainter& p, const QColor& color, bool crossed) {
    QPainterPath eye = eyeOutline();
    QPainterPath pupil;
    pupil.addEllipse(QPointF(12, 12), 4.2, 4.2);
    QPainterPath ring;
    ring.addEllipse(QPointF(12, 12), 6.0, 6.0);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Outline with the iris cut out and the pupil filled again.
    p.drawPath(eye.subtracted(ring).united(pupil));
    if (crossed) {
        // Clear erases a 4.5-wide band along the slash, so the 2.0-wide stroke drawn next stands
        // apart from the eye with a gap on each side. This needs a device with an alpha channel,
        // such as the transparent pixmap from pixmap().
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(QPen(Qt::black, 4.5, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(3, 2), QPointF(21, 22));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 2), QPointF(21, 22));
    }
}

void paintGear(QPainter& p, const QColor& color) {
    QPainterPath gear;
    const int teeth = 8;
    const QPointF c(12, 12);
    QPolygonF outline;
    for (int i = 0; i < teeth * 4; ++i) {
        // Each tooth: two points on the outer radius, two on the inner one.
        const qreal angle = (i - 0.5) * 2 * M_PI / (teeth * 4);
        const qreal r = (i % 4 == 0 || i % 4 == 1) ? 11.0 : 8.4;
        outline << c + QPointF(r * qCos(angle), r * qSin(angle));
    }
    gear.addPolygon(outline);
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, 3.4, 3.4);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(gear.subtracted(hole));
}

void paintCutGlyph(QPainter& p, const QColor& color, const QPainterPath& shape, const QPainterPath& cut) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(shape.subtracted(cut));
}

void paintLetter(QPainter& p, const QColor& color, const QString& letter, bool bold, bool italic) {
    // The serif style hint lets Qt pick another serif face if this family is missing. The 20-pixel
    // size is in grid units, so the letter scales with the icon to 20/24 of its size.
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(20);
    font.setBold(bold);
    font.setItalic(italic);
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRectF(0, 0, kGrid, kGrid), Qt::AlignCenter, letter);
}

} // namespace

void CommonIcons::paint(QPainter& p, CommonIcon icon, const QColor& color, qreal size) {
    // Wrapping everything in save() and restore() leaves the caller's pen, brush, transform, hints
    // and composition mode as they were.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Example: for size 12 each grid unit becomes 0.5 pixels, and pen widths shrink with it.
    p.scale(size / kGrid, size / kGrid);
    switch (icon) {
    case CommonIcon::Eye:
        paintEye(p, color, false);
        break;
    case CommonIcon::EyeOff:
        paintEye(p, color, true);
        break;
    case CommonIcon::Settings:
        paintGear(p, color);
        break;
    case CommonIcon::Info: {
        QPainterPath circle;
        circle.addEllipse(QPointF(12, 12), 11, 11);
        QPainterPath cut;
        // A bar from y 10.5 to 18 under a dot at y 7.3, both cut out of a disc of radius 11, form
        // an "i".
        cut.addRect(QRectF(10.8, 10.5, 2.4, 7.5));
        cut.addEllipse(QPointF(12, 7.3), 1.4, 1.4);
        paintCutGlyph(p, color, circle, cut);
        break;
    }
    case CommonIcon::Warning: {
        QPainterPath triangle;
        triangle.addPolygon(QPolygonF({QPointF(12, 1.5), QPointF(23.5, 22), QPointF(0.5, 22)}));
        triangle.closeSubpath();
        QPainterPath cut;
        // Here the bar (8.5 to 16) sits above the dot (18.6), forming "!".
        cut.addRect(QRectF(10.8, 8.5, 2.4, 7.5));
        cut.addEllipse(QPointF(12, 18.6), 1.4, 1.4);
        paintCutGlyph(p, color, triangle, cut);
        break;
    }
    case CommonIcon::Close:
        p.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 5), QPointF(19, 19));
        p.drawLine(QPointF(19, 5), QPointF(5, 19));
        break;
    case CommonIcon::Delete: {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRect(QRectF(4, 4, 16, 2)); // lid
        p.drawRect(QRectF(9, 2, 6, 2));  // handle
        QPainterPath body;
        body.addRoundedRect(QRectF(6, 7.5, 12, 14), 1.5, 1.5);
        QPainterPath slots;
        slots.addRect(QRectF(9, 10, 1.6, 9));
        slots.addRect(QRectF(13.4, 10, 1.6, 9));
        p.drawPath(body.subtracted(slots));
        break;
    }
    case CommonIcon::Add:
        // Square caps extend each 2.4-wide line by 1.2 past its ends, so the plus spans 2.8 to
        // 21.2.
        p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(QPointF(12, 4), QPointF(12, 20));
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        break;
    case CommonIcon::Bold:
        paintLetter(p, color, QStringLiteral("B"), true, false);
        break;
    case CommonIcon::Italic:
        paintLetter(p, color, QStringLiteral("I"), false, true);
        break;
    case CommonIcon::ArrowUp:
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPolygon(QPolygonF({QPointF(2, 17), QPointF(12, 6), QPointF(22, 17)}));
        break;
    case CommonIcon::ArrowDown:
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPolygon(QPolygonF({QPointF(2, 7), QPointF(12, 18), QPointF(22, 7)}));
        break;
    }
    p.restore();
}

QPixmap CommonIcons::pixmap(CommonIcon icon, const QColor& color, int size, qreal devicePixelRatio) {
    // The pixmap holds size times ratio device pixels: size 10 at ratio 2 gives 20 by 20. Setting
    // the ratio keeps painter coordinates logical, so paint() with size 10 fills the whole pixmap.
    QPixmap pm(QSize(size, size) * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paint(p, icon, color, size);
    return pm;
}

QIcon CommonIcons::icon(CommonIcon icon, const QColor& color, int size) {
    QIcon result;
    result.addPixmap(pixmap(icon, color, size, 1.0));
    result.addPixmap(pixmap(icon, color, size, 2.0));
    return result;
}
