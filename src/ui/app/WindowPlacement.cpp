#include "ui/app/WindowPlacement.h"

namespace WindowPlacement {

QPoint centredTopLeft(const QList<Display>& displays, int primary, QPoint pointer, QSize window) {
    if (displays.isEmpty()) {
        return QPoint(0, 0);
    }
    const Display* target = nullptr;
    for (const Display& d : displays) {
        // The hit rectangle starts at the visible position and spans the full size.
        const QPoint origin = d.visible ? d.visible->topLeft() : QPoint(0, 0);
        if (QRect(origin, d.size).contains(pointer)) {
            target = &d;
            break;
        }
    }
    if (!target) {
        target = &displays.at(primary >= 0 && primary < displays.size() ? primary : 0);
    }
    const QRect area = target->visible ? *target->visible : QRect(QPoint(0, 0), target->size);
    return QPoint(area.left() + (area.width() - window.width()) / 2,
                  area.top() + (area.height() - window.height()) / 2);
}

} // namespace WindowPlacement
