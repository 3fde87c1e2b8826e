#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include "ui/widgets/ColorPickerPopover.h"

// A 35 x 22 swatch of the colour (5 away from what stands left of it). A
// click opens a colour picker popover above it; every change in the picker is
// reported through changed() at once. The swatch shows color(), which the
// caller sets back with setColor() when it refreshes.
class ColorPickerWidget : public QWidget {
    Q_OBJECT
public:
    explicit ColorPickerWidget(const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return _color; }
    void setColor(const QColor& color);
    // The open popover, if any (for tests and callers that close it).
    ColorPickerPopover* popover() const { return _popover; }
    void openPicker();

    static constexpr int swatchWidth = 35;
    static constexpr int swatchHeight = 22;
    static constexpr int leftGap = 5;

Q_SIGNALS:
    void changed(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor _color;
    QPointer<ColorPickerPopover> _popover;
};
