/*
 * Defines the shared text styles, each a pixel size and a colour, and turns one into a plain font
 * of the single family or applies it to a widget's font and palette.
 */
#include "common/TextStyle.h"

#include <QPalette>
#include <QWidget>

const QString TextStyle::family = QStringLiteral("SourceHanSans");

const TextStyle TextStyle::detaultTextStyle{14, QColor(0xFF, 0xFF, 0xFF)};
const TextStyle TextStyle::detaultButtonTextStyle{12, QColor(0xD2, 0xD2, 0xD2)};
const TextStyle TextStyle::redButtonTextStyle{12, QColor(0xFA, 0x6C, 0x6C)};
const TextStyle TextStyle::smallTextStyle{10, QColor(0xD2, 0xD2, 0xD2)};

QFont TextStyle::font() const {
    QFont f(family);
    f.setPixelSize(size);
    f.setWeight(QFont::Normal);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    return f;
}

void TextStyle::applyTo(QWidget* widget) const {
    widget->setFont(font());
    QPalette palette = widget->palette();
    // Set on all three roles, so labels, text fields and buttons show the same colour.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, color);
    widget->setPalette(palette);
}

QString TextStyle::colorCss() const {
    // name() gives the #rrggbb form, so white yields "color: #ffffff;".
    return QStringLiteral("color: %1;").arg(color.name());
}
