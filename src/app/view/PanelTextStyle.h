#pragma once

#include <QColor>
#include <QFont>

class QWidget;

// The interface text styles for panels whose files also see the frame
// records: the frame text style of the model and the interface TextStyle
// share a name, so such files reach the interface styles through here.
class PanelTextStyle {
public:
    // Panel titles, dialog messages (14, white).
    static void applyDetaultTextStyle(QWidget* widget);
    // Labels, captions, field texts (12, light grey).
    static void applyDetaultButtonTextStyle(QWidget* widget);
    // Any size and colour in the interface family.
    static void apply(QWidget* widget, int size, const QColor& color);
    static QFont font(int size);
};
