#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The titled frame of every panel: a 30-high title bar (thin line above,
// thicker line below) over the content, which takes all remaining height.
class CommonPanel : public QWidget {
    Q_OBJECT
public:
    // titleAlign 1 puts the title first and then the title bar items; any other
    // value puts the items first and the title last. A null entry among the
    // items is a flexible gap. titleRowAlignment (Qt::AlignLeft, AlignRight or
    // AlignHCenter) places the whole row along the bar.
    explicit CommonPanel(const QString& title, QWidget* child = nullptr,
                         const QList<QWidget*>& titleBarItems = {}, int titleAlign = 1,
                         Qt::Alignment titleRowAlignment = Qt::AlignLeft, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    QLabel* titleLabel() const { return _titleLabel; }
    QWidget* titleBar() const { return _titleBar; }

    QWidget* child() const { return _child; }
    // Replaces the content; the previous content is deleted.
    void setChild(QWidget* child);

    static constexpr int titleBarHeight = 30;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* _titleBar;
    QLabel* _titleLabel;
    QVBoxLayout* _layout;
    QWidget* _child = nullptr;
};
