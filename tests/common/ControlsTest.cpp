/*
 * Tests the shared interface controls: the colour swatch and its popover, the panel title bar, the
 * dropdown, text field, two-cell row, hover icon, button and the interface font. Most tests show a
 * widget, wait until it is exposed, drive it with QTest mouse or key events or with sent events,
 * and watch signals with QSignalSpy, checking pixel geometry and emitted values. The colour picker
 * tests also grab the drawn pixels, and darkestLuminance turns the darkest of them into a relative
 * luminance for a contrast check.
 */
#include "ui/widgets/ColorPickerPopover.h"
#include "ui/widgets/ColorPickerWidget.h"
#include "ui/widgets/CommonButton.h"
#include "ui/widgets/CommonDropdown.h"
#include "ui/widgets/CommonPanel.h"
#include "ui/widgets/CommonTextField.h"
#include "ui/widgets/CommonTwoCellRow.h"
#include "ui/widgets/IconWithHoverEffect.h"
#include "ui/widgets/InterfaceTextStyle.h"
#include "ui/widgets/ScrollWidget.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Every change in the picker reaches the caller at once, without confirming.
TEST(ColorPicker, ChangesInThePopoverApplyAtOnce) {
    ColorPickerWidget swatch(QColor(Qt::black));
    swatch.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&swatch));
    // The spy is attached before the popover opens, so every changed emission from the picker is
    // counted.
    QSignalSpy spy(&swatch, &ColorPickerWidget::changed);

    // A click on the swatch opens its popover, which popover() then returns.
    QTest::mouseClick(&swatch, Qt::LeftButton);
    ColorPickerPopover* popover = swatch.popover();
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isVisible());
    QColorDialog* picker = popover->picker();
    // With no buttons there is no confirm step, so each colour set on the picker has to reach the
    // swatch directly.
    EXPECT_TRUE(picker->testOption(QColorDialog::NoButtons));
    EXPECT_TRUE(picker->testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_EQ(picker->currentColor(), QColor(Qt::black));
    EXPECT_EQ(popover->width(), 260);

    const QColor translucentRed(255, 0, 0, 128);
    picker->setCurrentColor(translucentRed);
    // Only at least one emission is required, and the last one must carry the colour with its
    // alpha of 128 kept.
    ASSERT_GE(spy.count(), 1);
    EXPECT_EQ(spy.last().at(0).value<QColor>(), translucentRed);
    EXPECT_EQ(swatch.color(), translucentRed);

    const int before = spy.count();
    picker->setCurrentColor(QColor(0, 128, 255));
    EXPECT_GT(spy.count(), before);
    EXPECT_EQ(spy.last().at(0).value<QColor>(), QColor(0, 128, 255));
    EXPECT_EQ(swatch.color(), QColor(0, 128, 255));
    // The same colour again is not a change.
    const int settled = spy.count();
    // Setting the colour that is already current must not emit again.
    picker->setCurrentColor(QColor(0, 128, 255));
    EXPECT_EQ(spy.count(), settled);
    popover->close();
}

// Escape in a field of the picker (the HTML colour, a number) closes the whole
// popover; the empty white frame does not stay behind over the panel.
TEST(ColorPicker, EscapeInAFieldClosesTheWholePopover) {
    // Covers both kinds of field in the picker: the line edit for the HTML colour and the spin
    // boxes for numbers.
    for (const char* field : {"QLineEdit", "QSpinBox"}) {
        SCOPED_TRACE(field);
        ColorPickerWidget swatch(QColor(Qt::black));
        swatch.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&swatch));
        QTest::mouseClick(&swatch, Qt::LeftButton);
        // QPointer becomes null if the popover is deleted when it closes, so the check after
        // Escape accepts a deleted popover as well as a hidden one.
        QPointer<ColorPickerPopover> popover = swatch.popover();
        ASSERT_TRUE(popover && popover->isVisible());
        QWidget* editor = nullptr;
        // Takes the first visible editor of the wanted class inside the picker.
        for (QWidget* w : popover->picker()->findChildren<QWidget*>()) {
            if (w->inherits(field) && w->isVisible()) {
                editor = w;
                break;
            }
        }
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_TRUE(!popover || !popover->isVisible()) << "the popover frame stayed";
        // Escape leaves the colour as it was before the popover opened.
        EXPECT_EQ(swatch.color(), QColor(Qt::black));
    }
}

// The darkest pixel of a widget as drawn, as relative luminance (0 black, 1 white).
double darkestLuminance(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    double darkest = 1.0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // This converts sRGB to linear light: values up to 0.03928 are divided by 12.92, and
            // higher ones are raised to the power 2.4, so 0.5 gives about 0.214.
            auto linear = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            // Weights the linear channels by 0.2126, 0.7152 and 0.0722, so white gives 1 and black
            // gives 0, and the minimum over all pixels is kept.
            darkest = std::min(darkest, 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) +
                                            0.0722 * linear(c.blueF()));
        }
    return darkest;
}

// In the window the swatch sits in a scroll area with a style sheet, under the
// dark theme: the white popover's labels and editors must still be dark on light.
TEST(ColorPicker, PopoverTextsAreReadableInsideAStyledScrollAreaUnderTheDarkTheme) {
    // The application palette is saved here and restored at the end, so later tests keep the
    // normal palette.
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    // Light text over dark bases, as a dark theme sets them, which the white popover must
    // override.
    dark.setColor(QPalette::WindowText, QColor(0xD2, 0xD2, 0xD2));
    dark.setColor(QPalette::Text, QColor(0xD2, 0xD2, 0xD2));
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::Window, QColor(0x2E, 0x2E, 0x2E));
    QApplication::setPalette(dark);

    auto* holder = new QWidget;
    auto* swatch = new ColorPickerWidget(QColor(Qt::red), holder);
    // The holder goes into the scroll view owned by the ScrollWidget, which places the swatch
    // inside a scroll area.
    ScrollWidget scroll(holder, Qt::Vertical);
    scroll.resize(200, 100);
    scroll.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));
    QTest::mouseClick(swatch, Qt::LeftButton);
    ColorPickerPopover* popover = swatch->popover();
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popover));

    int labels = 0;
    for (QLabel* label : popover->picker()->findChildren<QLabel*>()) {
        // Only visible labels that have a buddy are checked, that is, the labels of the picker's
        // fields.
        if (!label->buddy() || !label->isVisible())
            continue;
        ++labels;
        // WCAG contrast of the darkest text pixel against white: at least 4.5.
        EXPECT_GE(1.05 / (darkestLuminance(label) + 0.05), 4.5) << label->text().toStdString();
    }
    EXPECT_GE(labels, 8);
    for (QLineEdit* field : popover->picker()->findChildren<QLineEdit*>()) {
        if (!field->isVisible())
            continue;
        const QImage drawn = field->grab().toImage();
        // The field's inside is light, its text dark.
        EXPECT_GT(qGray(drawn.pixel(drawn.width() - 4, drawn.height() / 2)), 200);
        EXPECT_GE(1.05 / (darkestLuminance(field) + 0.05), 4.5);
    }
    popover->close();
    QApplication::setPalette(saved);
}

// The width is the 5 px gap plus the 35 px swatch, and the height is 22.
TEST(ColorPicker, SwatchHasItsSizeAndGap) {
    ColorPickerWidget swatch(QColor(Qt::red));
    EXPECT_EQ(swatch.size(), QSize(5 + 35, 22));
}

// Title alignment 2 with the row at the end: the items, then the title, both at the right edge.
TEST(CommonPanel, TitleLastAtTheRightEnd) {
    auto* item = new QLabel(QStringLiteral("item"));
    CommonPanel panel(QStringLiteral("Border Settings"), new QWidget, {item}, 2, Qt::AlignRight);
    panel.resize(350, 300);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const QRect title = panel.titleLabel()->geometry();
    EXPECT_EQ(panel.titleBar()->height(), 30);
    // right() is width - 1, so with a 350 px panel the title ends at 344, a 5 px margin from the
    // edge.
    EXPECT_EQ(title.right(), panel.width() - 5 - 1);
    EXPECT_LT(item->geometry().right(), title.left() + 1);
    EXPECT_GT(item->geometry().left(), panel.width() / 2);
    // The child starts under the 30 px title bar and fills the remaining 300 - 30 = 270 px.
    EXPECT_EQ(panel.child()->geometry().top(), 30);
    EXPECT_EQ(panel.child()->height(), 270);
}

TEST(CommonPanel, TitleFirstAtTheStartWithFlexibleGap) {
    auto* gear = new IconWithHoverEffect(CommonIcon::Settings, Qt::gray, Qt::darkGray, 14, 0);
    // The nullptr entry stands between the title and the gear, which puts the title 5 px from the
    // left and the gear 5 px from the right.
    CommonPanel panel(QStringLiteral("Basic Information"), nullptr, {nullptr, gear});
    panel.resize(350, 200);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(panel.titleLabel()->geometry().left(), 5);
    EXPECT_EQ(gear->geometry().right(), panel.width() - 5 - 1);
}

TEST(CommonDropdown, ShowsValueLabelAndReportsChoiceWithoutKeepingIt) {
    const QList<DropdownOption> options = {{QStringLiteral("Nexa Light"), QStringLiteral("NexaLight")},
                                           {QStringLiteral("Aileron"), QStringLiteral("Aileron")}};
    CommonDropdown dropdown(options, QStringLiteral("Aileron"), 210);
    EXPECT_EQ(dropdown.size(), QSize(210, 22));
    EXPECT_EQ(dropdown.currentText(), QStringLiteral("Aileron"));

    QSignalSpy spy(&dropdown, &CommonDropdown::changed);
    // Emitting activated(0) stands in for a user's choice; changed carries the option's value
    // NexaLight rather than its label.
    Q_EMIT dropdown.activated(0);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("NexaLight"));

    dropdown.setValue(QStringLiteral("missing"));
    // A value with no matching option leaves nothing selected, so the index is -1.
    EXPECT_EQ(dropdown.currentIndex(), -1);
    // A refresh with equal options and a value does not report a choice.
    dropdown.setOptions(options);
    dropdown.setValue(QStringLiteral("NexaLight"));
    EXPECT_EQ(dropdown.currentText(), QStringLiteral("Nexa Light"));
    // Setting the options and value from code reports no further choice, so the count stays 1.
    EXPECT_EQ(spy.count(), 1);
}

TEST(CommonTextField, RefreshWithSameTextKeepsCursor) {
    CommonTextField field;
    field.setText(QStringLiteral("Canon"));
    field.lineEdit()->setCursorPosition(2);
    field.setText(QStringLiteral("Canon"));
    // Setting the same text again keeps the cursor where it was.
    EXPECT_EQ(field.lineEdit()->cursorPosition(), 2);
    EXPECT_EQ(field.lineEdit()->size(), QSize(180, 22));
    // The size hint is 20 px wider and 4 px taller than the 180 x 22 edit.
    EXPECT_EQ(field.sizeHint(), QSize(200, 26));
}

TEST(CommonTwoCellRow, LabelCellThenChildrenInOrder) {
    auto* a = new QLabel(QStringLiteral("a"));
    auto* b = new QLabel(QStringLiteral("b"));
    CommonTwoCellRow row(QStringLiteral("Iso:"), 90, {a, b});
    row.resize(400, 30);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    EXPECT_EQ(row.labelWidget()->width(), 90);
    EXPECT_TRUE(row.labelWidget()->alignment() & Qt::AlignRight);
    // The first child starts right where the 90 px label cell ends.
    EXPECT_EQ(a->geometry().left(), 90);
    EXPECT_LT(a->geometry().left(), b->geometry().left());
}

TEST(IconWithHoverEffect, HoverFlagFollowsPointerAndClickTaps) {
    IconWithHoverEffect icon(CommonIcon::Eye, Qt::white, QColor(0x3C, 0x3C, 0x3C), 16, 5);
    // The 16 px icon with 5 px on each side gives 26 x 26.
    EXPECT_EQ(icon.size(), QSize(26, 26));
    EXPECT_FALSE(icon.isHovered());
    icon.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&icon));
    // Enter and Leave are sent directly with sendEvent, which delivers them at once so the hover
    // flag can be checked straight away.
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), icon.mapToGlobal(QPointF(3, 3)));
    QCoreApplication::sendEvent(&icon, &enter);
    EXPECT_TRUE(icon.isHovered());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&icon, &leave);
    EXPECT_FALSE(icon.isHovered());
    QSignalSpy spy(&icon, &IconWithHoverEffect::tapped);
    QTest::mouseClick(&icon, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
}

TEST(CommonButton, FixedSizeAndClick) {
    CommonButton button(QStringLiteral("Revert"), 80);
    // The width is given by the caller and the height is fixed at 22.
    EXPECT_EQ(button.size(), QSize(80, 22));
    QSignalSpy spy(&button, &QPushButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
}

// The interface family must draw Chinese: it resolves to Noto Sans CJK.
TEST(ApplicationFonts, InterfaceFamilyResolvesToCjkFont) {
    const QFont font = InterfaceTextStyle::detaultTextStyle.font();
    EXPECT_EQ(font.pixelSize(), 14);
    const QFontInfo info(font);
    // Either font family name is accepted.
    EXPECT_TRUE(info.family().startsWith(QStringLiteral("Noto Sans CJK")) ||
                info.family() == QStringLiteral("SourceHanSans"))
        << info.family().toStdString();
    const QFontMetrics metrics(font);
    // Each of the four characters, simplified and traditional, must be drawable in the resolved
    // font.
    for (const QChar c : QStringLiteral("边框設定"))
        EXPECT_TRUE(metrics.inFont(c)) << int(c.unicode());
}

} // namespace
