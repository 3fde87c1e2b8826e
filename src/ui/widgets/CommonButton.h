#pragma once

#include <QPushButton>

// The push button of the dark look: 22 high, rounded face, caption in the
// light grey button style. Use clicked() for the action; a button without an
// action is shown disabled (setEnabled(false)).
class CommonButton : public QPushButton {
    Q_OBJECT
public:
    CommonButton(const QString& text, int width, QWidget* parent = nullptr);

    static constexpr int buttonHeight = 22;
};
