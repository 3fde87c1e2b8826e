#include "ui/app/WindowPlacement.h"

#include <algorithm>

namespace WindowPlacement {

int displayUnderPointer(const QList<Display>& displays, int primary, QPoint pointer) {
    for (int i = 0; i < displays.size(); ++i) {
        const Display& d = displays.at(i);
        // The hit rectangle starts at the visible position and spans the full size.
        const QPoint origin = d.visible ? d.visible->topLeft() : QPoint(0, 0);
        if (QRect(origin, d.size).contains(pointer))
            return i;
    }
    return primary >= 0 && primary < displays.size() ? primary : 0;
}

QRect workArea(const Display& display) {
    return display.visible ? *display.visible : QRect(QPoint(0, 0), display.size);
}

QPoint centredTopLeft(const QList<Display>& displays, int primary, QPoint pointer, QSize window) {
    if (displays.isEmpty()) {
        return QPoint(0, 0);
    }
    const QRect area = workArea(displays.at(displayUnderPointer(displays, primary, pointer)));
    return QPoint(area.left() + (area.width() - window.width()) / 2,
                  area.top() + (area.height() - window.height()) / 2);
}

QSize startSize(const QRect& area) {
    if (area.width() >= kPreferredSize.width() && area.height() >= kPreferredSize.height())
        return kPreferredSize;
    return area.size().expandedTo(kMinimumSize);
}

Placement place(const QList<Display>& displays, int primary, QPoint pointer,
                const std::optional<Remembered>& remembered) {
    if (displays.isEmpty())
        return {QRect(QPoint(0, 0), remembered ? remembered->geometry.size() : kPreferredSize),
                remembered && remembered->maximized};
    if (remembered && remembered->geometry.isValid()) {
        for (const Display& display : displays) {
            // By name; a platform that names no display has one unnamed.
            if (display.name != remembered->screen)
                continue;
            // Its own display: the size it had, as far as the work area
            // (which may have shrunk, a panel added, a lower resolution)
            // holds it, and moved wholly onto it.
            const QRect area = workArea(display);
            const QSize size = remembered->geometry.size().boundedTo(area.size()).expandedTo(kMinimumSize);
            const int x = std::clamp(remembered->geometry.x(), area.left(),
                                     std::max(area.left(), area.right() + 1 - size.width()));
            const int y = std::clamp(remembered->geometry.y(), area.top(),
                                     std::max(area.top(), area.bottom() + 1 - size.height()));
            return {QRect(QPoint(x, y), size), remembered->maximized};
        }
    }
    // Nothing remembered, or its display is gone: the start size, centred
    // where the user is looking. A maximised window stays maximised. On a
    // screen too small for the start size the window fills the work area
    // maximised: the window manager then keeps its title bar on the screen,
    // which a frame the size of the work area would push off the top.
    const QRect area = workArea(displays.at(displayUnderPointer(displays, primary, pointer)));
    const QSize size = startSize(area);
    const QPoint at(area.left() + (area.width() - size.width()) / 2,
                    area.top() + (area.height() - size.height()) / 2);
    return {QRect(at, size), (remembered && remembered->maximized) || size != kPreferredSize};
}

} // namespace WindowPlacement
