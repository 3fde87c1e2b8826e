#pragma once

#include <QColor>
#include <QPainterPath>
#include <QWidget>

class QColorDialog;

// A popup frame holding an embedded colour picker (hue-saturation-value area,
// hue and alpha controls, RGB/HSV readouts, hexadecimal entry). Every change
// is reported at once; there is no confirm step. A click outside closes it.
class ColorPickerPopover : public QWidget {
    Q_OBJECT
public:
    explicit ColorPickerPopover(const QColor& color, QWidget* parent = nullptr);

    QColorDialog* picker() const { return _picker; }
    // Shows the popover above the anchor with its arrow pointing at it (below
    // when there is no room above), fading in.
    void showAbove(QWidget* anchor);

    static constexpr int popoverWidth = 260;
    static constexpr int popoverHeight = 395;
    static constexpr int arrowHeight = 8;
    static constexpr int cornerRadius = 8;
    static constexpr int pickingAreaWidth = 200;

Q_SIGNALS:
    void colorChanged(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitPickerToPortrait();
    QPainterPath outline() const;

    QColorDialog* _picker;
    QColor _lastColor;
    bool _arrowAtBottom = true;
    int _arrowX = popoverWidth / 2;
};
