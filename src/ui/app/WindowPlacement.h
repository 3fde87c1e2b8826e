#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// Where the main window goes: centred in the work area of the display under the
// mouse pointer, or of the primary display when the pointer is on none.
namespace WindowPlacement {

struct Display {
    QSize size;                   // the display's full size
    std::optional<QRect> visible; // its work area, when the platform reports one
};

// displays in the platform's order; primary is an index into them.
QPoint centredTopLeft(const QList<Display>& displays, int primary, QPoint pointer, QSize window);

} // namespace WindowPlacement
