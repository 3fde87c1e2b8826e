#pragma once

#include <QWidget>

class QLabel;

// The bar under the preview: "Fit" and "1:1" (hand cursors) and, 10 pixels
// after them, the zoom percentage, on dark grey with a black line on top. A
// click on "Fit" emits fitClicked, on "1:1" actualSizeClicked; any other
// click is left to the preview.
class PreviewStatusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 40;

    explicit PreviewStatusBar(QWidget* parent = nullptr);

    QLabel* fitLabel() const { return _fit; }
    QLabel* actualSizeLabel() const { return _actualSize; }
    QLabel* zoomLabel() const { return _zoom; }
    void setFitText(const QString& text);
    void setZoomText(const QString& text);

Q_SIGNALS:
    void fitClicked();
    void actualSizeClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* _fit;
    QLabel* _actualSize;
    QLabel* _zoom;
};
