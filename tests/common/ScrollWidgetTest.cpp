#include "ui/widgets/ScrollWidget.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// A wheel turn of `notches` (positive = towards the user, i.e. forward).
void wheel(QWidget* target, int notches, QPoint angle = {}) {
    const QPoint pos(target->width() / 2, target->height() / 2);
    const QPoint delta = angle.isNull() ? QPoint(0, -120 * notches) : angle;
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

QWidget* tallChild(int height) {
    auto* child = new QWidget;
    child->setMinimumHeight(height);
    return child;
}

class VerticalScroll : public ::testing::Test {
protected:
    void SetUp() override {
        widget = new ScrollWidget(tallChild(1000), Qt::Vertical);
        widget->resize(300, 200);
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
        ASSERT_EQ(widget->maxExtent(), 800);
    }
    void TearDown() override { delete widget; }
    ScrollWidget* widget = nullptr;
};

TEST_F(VerticalScroll, WheelMovesAtOnceAndStopsAtBothEnds) {
    const int notch = ScrollWidget::pixelsPerNotch();
    // At the start a backward turn never goes negative.
    wheel(widget, -1);
    EXPECT_EQ(widget->offset(), 0);
    wheel(widget, 1);
    EXPECT_EQ(widget->offset(), notch);
    EXPECT_EQ(widget->bar()->value(), notch);
    wheel(widget, 100);
    EXPECT_EQ(widget->offset(), 800);
    wheel(widget, 1);
    EXPECT_EQ(widget->offset(), 800);
    wheel(widget, -1);
    EXPECT_EQ(widget->offset(), 800 - notch);
}

TEST_F(VerticalScroll, WheelOverTheContentOrTheBarScrolls) {
    // Qt hands an unaccepted wheel from the content up to the scroll view's viewport.
    wheel(widget->child()->parentWidget(), 1);
    const int afterContent = widget->offset();
    EXPECT_GT(afterContent, 0);
    wheel(widget->bar(), 1);
    EXPECT_GT(widget->offset(), afterContent);
}

TEST_F(VerticalScroll, SidewaysWheelAloneDoesNotScroll) {
    wheel(widget, 0, QPoint(-240, 0));
    EXPECT_EQ(widget->offset(), 0);
}

TEST_F(VerticalScroll, BarKeepsItsOwnStripBesideTheContent) {
    EXPECT_EQ(widget->bar()->width(), ScrollWidget::barSpace);
    EXPECT_EQ(widget->child()->width(), widget->width() - ScrollWidget::barSpace);
    EXPECT_TRUE(widget->bar()->isVisible());
    // The bar drives the content and follows it.
    widget->bar()->setValue(300);
    EXPECT_EQ(widget->offset(), 300);
    widget->setOffset(-50);
    EXPECT_EQ(widget->bar()->value(), 0);
}

// The photo strip: a horizontal list that scrolls itself; the vertical wheel
// moves it sideways and only this control's bar is shown.
TEST(HorizontalSelfScrolling, VerticalWheelScrollsListSideways) {
    auto* list = new QListWidget;
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(false);
    for (int i = 0; i < 40; ++i) {
        auto* item = new QListWidgetItem(QStringLiteral("photo %1").arg(i));
        item->setSizeHint(QSize(120, 100));
        list->addItem(item);
    }
    ScrollWidget widget(list, Qt::Horizontal, true);
    widget.resize(600, 150);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));

    EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(widget.bar()->height(), ScrollWidget::barSpace);
    ASSERT_GT(widget.maxExtent(), 0);

    wheel(list->viewport(), 2);
    EXPECT_EQ(widget.offset(), 2 * ScrollWidget::pixelsPerNotch());
    EXPECT_EQ(list->horizontalScrollBar()->value(), widget.offset());
    EXPECT_EQ(widget.bar()->value(), widget.offset());

    wheel(list->viewport(), -10);
    EXPECT_EQ(widget.offset(), 0);

    // Scrolling the list itself (as a caller's controller would) moves the bar.
    list->horizontalScrollBar()->setValue(widget.maxExtent());
    EXPECT_EQ(widget.bar()->value(), widget.maxExtent());
    wheel(list->viewport(), 3);
    EXPECT_EQ(widget.offset(), widget.maxExtent());
}

} // namespace
