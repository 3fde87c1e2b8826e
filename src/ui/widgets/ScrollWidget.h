#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;
#include <QScrollBar>
class QWheelEvent;

// Scrolls its child along one direction with an always-shown thin bar that
// never covers the content. Every mouse wheel turn over the control moves the
// content at once by the wheel's vertical delta, bounded to the extent, in
// either direction: the vertical wheel scrolls a horizontal strip sideways.
//
// Not self-scrolling: the child is placed in a scroll view owned by this
// control. Self-scrolling: the child is itself a scroll area (e.g. a list
// view); its own bars are switched off and this control's bar drives it.
class ScrollWidget : public QWidget {
    Q_OBJECT
public:
    ScrollWidget(QWidget* child, Qt::Orientation direction, bool selfScrolling = false,
                 QWidget* parent = nullptr);

    QWidget* child() const { return _child; }
    Qt::Orientation direction() const { return _direction; }
    // The scroll position along the direction: value() is the offset in
    // pixels, maximum() the scroll extent. Callers may keep and connect to it.
    QScrollBar* controller() const { return _driver; }
    // The bar that is drawn.
    QScrollBar* bar() const { return _bar; }

    int offset() const;
    // Moves to the offset, bounded to 0 and the maximum extent.
    void setOffset(int offset);
    int maxExtent() const;

    // Pixels one wheel notch moves the content.
    static int pixelsPerNotch();
    // The scroll delta of a wheel event in pixels (positive moves forward).
    static double wheelDelta(const QWheelEvent* event);

    static constexpr int barSpace = 10;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void syncBarRange();
    void scrollByWheel(QWheelEvent* event);

    QWidget* _child;
    Qt::Orientation _direction;
    QAbstractScrollArea* _area = nullptr;
    QPointer<QScrollBar> _driver;
    QScrollBar* _bar;
};
