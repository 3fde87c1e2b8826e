#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

// Where the main window goes and how large it is, as free functions of the
// screens, so that the rules can be checked with tables of screens.
namespace WindowPlacement {

// The size the panels were laid out for, taken whenever the screen has room.
inline constexpr QSize kPreferredSize{1270, 950};
// The smallest the window may get: the side panels scroll below their own
// height, and the photo strip stays on screen even on a 1366 x 768 laptop
// or a 2560 x 1440 screen at a scale factor of 2 (1280 x 720 logical).
inline constexpr QSize kMinimumSize{960, 600};

struct Display {
    QSize size;                   // the display's full size
    std::optional<QRect> visible; // its work area, when the platform reports one
    QString name;                 // how the platform names it (a connector, "HDMI-1")
};

// The window as it was when the program last ended.
struct Remembered {
    QString screen; // the display it was on
    QRect geometry; // its normal (not maximised) size and position
    bool maximized = false;
};

struct Placement {
    QRect geometry; // the normal size and position to give the window
    bool maximized = false;
};

// displays in the platform's order; primary is an index into them. The
// display under the pointer, else the primary one.
int displayUnderPointer(const QList<Display>& displays, int primary, QPoint pointer);

// The work area of a display (its full size at the origin when the platform
// reports none).
QRect workArea(const Display& display);

// Centred in the work area of the display under the mouse pointer, or of the
// primary display when the pointer is on none.
QPoint centredTopLeft(const QList<Display>& displays, int primary, QPoint pointer, QSize window);

// The size a window opens at on a work area: the preferred size when it fits,
// else the whole work area (never below the minimum size).
QSize startSize(const QRect& workArea);

// Where the window opens: as remembered on the display it was on (its size
// kept within that display's work area, and moved onto it should it hang
// out), maximised again if it was; when that display is gone or nothing was
// remembered, at its start size centred on the display under the pointer.
Placement place(const QList<Display>& displays, int primary, QPoint pointer,
                const std::optional<Remembered>& remembered);

} // namespace WindowPlacement
