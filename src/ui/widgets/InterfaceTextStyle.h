#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// One interface text style: the family is always "SourceHanSans" at normal
// weight; sizes are in logical pixels so text keeps its size on every display.
struct InterfaceTextStyle {
    int size = 12;
    QColor color;

    QFont font() const;
    // Sets the font and the foreground colours of the widget's palette.
    void applyTo(QWidget* widget) const;
    // "color: #rrggbb;" for style sheets that must not lose the colour.
    QString colorCss() const;

    static const QString family;

    // Panel titles, dialog titles, dialog messages.
    static const InterfaceTextStyle detaultTextStyle;
    // Button captions, labels, field and dropdown texts.
    static const InterfaceTextStyle detaultButtonTextStyle;
    // Required-field marks.
    static const InterfaceTextStyle redButtonTextStyle;
    // Small captions of the preview.
    static const InterfaceTextStyle smallTextStyle;
};
