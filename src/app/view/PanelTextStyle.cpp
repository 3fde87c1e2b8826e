/*
 * Forwards each panel style call to the interface TextStyle: either one of its two preset styles,
 * or a TextStyle built from the given size and colour.
 */
#include "view/PanelTextStyle.h"

#include "common/TextStyle.h"

void PanelTextStyle::applyDetaultTextStyle(QWidget* widget) {
    TextStyle::detaultTextStyle.applyTo(widget);
}

void PanelTextStyle::applyDetaultButtonTextStyle(QWidget* widget) {
    TextStyle::detaultButtonTextStyle.applyTo(widget);
}

void PanelTextStyle::apply(QWidget* widget, int size, const QColor& color) {
    TextStyle{size, color}.applyTo(widget);
}

QFont PanelTextStyle::font(int size) {
    return TextStyle{size, QColor()}.font();
}
