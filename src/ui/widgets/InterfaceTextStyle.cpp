/*
 * Defines the four shared text styles. Each style can become a QFont, a font and palette applied
 * to a widget, or a colour rule for style sheets.
 */
#include "ui/widgets/InterfaceTextStyle.h"

#include <QPalette>
#include <QWidget>

const QString InterfaceTextStyle::family = QStringLiteral("SourceHanSans");

const InterfaceTextStyle InterfaceTextStyle::detaultTextStyle{14, QColor(0xFF, 0xFF, 0xFF)};
const InterfaceTextStyle InterfaceTextStyle::detaultButtonTextStyle{12, QColor(0xD2, 0xD2, 0xD2)};
const InterfaceTextStyle InterfaceTextStyle::redButtonTextStyle{12, QColor(0xFA, 0x6C, 0x6C)};
const InterfaceTextStyle InterfaceTextStyle::smallTextStyle{10, QColor(0xD2, 0xD2, 0xD2)};

QFont InterfaceTextStyle::font() const {
    QFont f(family);
    // Pixel size rather than point size, so text does not scale with the display's DPI setting.
    f.setPixelSize(size);
    f.setWeight(QFont::Normal);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    return f;
}

void InterfaceTextStyle::applyTo(QWidget* widget) const {
    widget->setFont(font());
    QPalette palette = widget->palette();
    // These three roles cover label, edit and button text. The widget's other palette roles are
    // kept.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, color);
    widget->setPalette(palette);
}

QString InterfaceTextStyle::colorCss() const {
    return QStringLiteral("color: %1;").arg(color.name());
}
