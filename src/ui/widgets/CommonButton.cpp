/*
 * Builds a fixed-size push button whose look comes entirely from a style sheet, with fills for the
 * normal, hover, pressed and disabled states.
 */
#include "ui/widgets/CommonButton.h"

#include "ui/widgets/CommonColors.h"
#include "ui/widgets/InterfaceTextStyle.h"

CommonButton::CommonButton(const QString& text, int width, QWidget* parent) : QPushButton(text, parent) {
    setFixedSize(width, buttonHeight);
    setFont(InterfaceTextStyle::detaultButtonTextStyle.font());
    setCursor(Qt::PointingHandCursor);
    // %1 is the shared button face and %2 the caption colour; hover, pressed and disabled use
    // literal greys.
    setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: none; border-radius: 5px; padding: 0px;"
                       " color: %2; }"
                       "QPushButton:hover { background: #555555; }"
                       "QPushButton:pressed { background: #626262; }"
                       "QPushButton:disabled { background: #3A3A3A; color: #7A7A7A; }")
            .arg(CommonColors::button.name(), InterfaceTextStyle::detaultButtonTextStyle.color.name()));
}
