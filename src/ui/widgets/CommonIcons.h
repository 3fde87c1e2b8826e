#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

class QPainter;

// The few icons of the interface, painted in one colour so that they take any
// colour the caller asks for and stay sharp at every size.
enum class CommonIcon {
    Eye,
    EyeOff,
    Settings,
    Info,
    Warning,
    Close,
    Delete,
    Add,
    Bold,
    Italic,
    ArrowUp,
    ArrowDown,
};

class CommonIcons {
public:
    // A transparent pixmap of size x size logical pixels at the given device pixel ratio.
    static QPixmap pixmap(CommonIcon icon, const QColor& color, int size, qreal devicePixelRatio = 1.0);
    static QIcon icon(CommonIcon icon, const QColor& color, int size);
    // Paints the icon into a square of the given size at the painter's origin.
    static void paint(QPainter& painter, CommonIcon icon, const QColor& color, qreal size);
};
