/*
 * Checks the number input widget: the arrows and increase/decrease step the shown value by the
 * configured step, keep it within the minimum and maximum, round it to hundredths and emit changed
 * with exactly the shown text, while typed text is reported bounded but left in the field as
 * typed. A parameterised suite drives both arrows from a start text, a step and a range. The
 * static helpers boundedText and formatNumber are checked directly. The step tests build the
 * widget, set the text, and only then attach a QSignalSpy, so only the step's own emission is
 * counted.
 */
#include "ui/widgets/CommonInputNumberWidget.h"
#include "ui/widgets/CommonTextField.h"
#include "ui/widgets/IconWithHoverEffect.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One arrow click: the start text, the step size, both bounds, the direction, and the text
// expected in both the field and the changed signal.
struct StepCase {
    const char* start;
    double step;
    double min;
    double max;
    bool up;
    const char* expected;
};

class NumberFieldSteps : public ::testing::TestWithParam<StepCase> {};

// Arrow clicks read the field, step in hundredths, bound the result and
// report exactly the text the field now shows.
TEST_P(NumberFieldSteps, ArrowClickShowsAndReportsSteppedValue) {
    const StepCase& c = GetParam();
    CommonInputNumberWidget widget(c.min, c.max, c.step);
    widget.setText(QString::fromLatin1(c.start));
    // The spy is attached after setText, so any signal from setting the start text is not counted
    // and the click must account for exactly one emission.
    QSignalSpy spy(&widget, &CommonInputNumberWidget::changed);
    QTest::mouseClick(c.up ? widget.upArrow() : widget.downArrow(), Qt::LeftButton);
    EXPECT_EQ(widget.text().toStdString(), c.expected);
    // ASSERT rather than EXPECT, so spy.at(0) is never indexed when nothing was emitted.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString().toStdString(), c.expected);
}

// Worked cases: 1.006 + 0.02 = 1.026, which lands on 1.03 in hundredths. With step 0 the value
// 0.125 is only rounded, away from zero, to 0.13. 2.99 + 0.02 = 3.01 is capped at 3 and shown as
// "3.0".
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFieldSteps,
    ::testing::Values(StepCase{"2.99", 0.02, 0.2, 3, true, "3.0"},    // capped at the maximum
                      StepCase{"3.0", 0.02, 0.2, 3, true, "3.0"},     // a further click stays
                      StepCase{"0.21", 0.02, 0.2, 3, false, "0.2"},   // raised to the minimum
                      StepCase{"1", 0.02, 0.2, 3, true, "1.02"},      // whole number input
                      StepCase{"0.3", 0.1, -2, 20, false, "0.2"},     // 0.3 - 0.1 is not 0.19999...
                      StepCase{"0", 0.1, -2, 20, false, "-0.1"},      // negative values
                      StepCase{"1.006", 0.02, 0.2, 15, true, "1.03"}, // off-grid input lands on hundredths
                      StepCase{"0.125", 0.0, -2, 20, true, "0.13"},   // halves round away from zero
                      StepCase{"-0.125", 0.0, -2, 20, false, "-0.13"},
                      StepCase{" 2 ", 0.5, 0, 20, true, "2.5"}, // surrounding blanks are ignored
                      StepCase{"19.9", 0.1, -2, 20, true, "20.0"}));

// Thirty steps of 0.1 from 0 must read exactly 3.0, and seven steps back must read 2.3. Starting
// at 0.2, seven steps of 0.02 must read 0.34. The text may show no drift from summing binary
// fractions.
TEST(NumberField, RepeatedStepsNeverAccumulateFloatingPointError) {
    CommonInputNumberWidget widget(-2, 20, 0.1);
    widget.setText(QStringLiteral("0"));
    for (int i = 0; i < 30; ++i)
        widget.increase();
    EXPECT_EQ(widget.text(), QStringLiteral("3.0"));
    for (int i = 0; i < 7; ++i)
        widget.decrease();
    EXPECT_EQ(widget.text(), QStringLiteral("2.3"));

    CommonInputNumberWidget small(0.2, 3, 0.02);
    small.setText(QStringLiteral("0.2"));
    for (int i = 0; i < 7; ++i)
        small.increase();
    EXPECT_EQ(small.text(), QStringLiteral("0.34"));
}

TEST(NumberField, ArrowOnEmptyOrNonNumericTextChangesNothing) {
    // None of these texts parses as a finite number, so both directions must leave the text
    // untouched and emit nothing.
    for (const char* text : {"", "abc", "-", ".", "nan", "inf"}) {
        CommonInputNumberWidget widget(0.2, 3, 0.02);
        widget.setText(QString::fromLatin1(text));
        QSignalSpy spy(&widget, &CommonInputNumberWidget::changed);
        widget.increase();
        widget.decrease();
        EXPECT_EQ(widget.text(), QString::fromLatin1(text)) << text;
        EXPECT_EQ(spy.count(), 0) << text;
    }
}

// Typing keeps the typed text in the field; only the receiver sees the bound.
TEST(NumberField, TypingReportsBoundedTextButKeepsTypedText) {
    CommonInputNumberWidget widget(0, 20, 1);
    QSignalSpy spy(&widget, &CommonInputNumberWidget::changed);
    QTest::keyClicks(widget.field()->lineEdit(), QStringLiteral("25"));
    EXPECT_EQ(widget.text(), QStringLiteral("25"));
    // Each keystroke emits once: "2" lies in range and is reported as typed, while "25" exceeds 20
    // and is reported as the formatted bound "20.0", though the field keeps "25".
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("2"));
    EXPECT_EQ(spy.at(1).at(0).toString(), QStringLiteral("20.0"));

    spy.clear();
    widget.field()->lineEdit()->selectAll();
    QTest::keyClick(widget.field()->lineEdit(), Qt::Key_Backspace);
    // Clearing the field still emits once, with an empty string.
    EXPECT_EQ(widget.text(), QString());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QString());
}

TEST(NumberField, BoundedTextTable) {
    struct Case {
        const char* typed;
        const char* reported;
    };
    // Only a parsed value outside [-2, 20] is replaced, by the formatted bound. In-range text such
    // as "-2" and incomplete or non-numeric text such as "1.", "-" or "x" pass through unchanged.
    for (const Case& c : {Case{"-5", "-2.0"}, Case{"-2", "-2"}, Case{"20.01", "20.0"}, Case{"1.", "1."},
                          Case{"-", "-"}, Case{"x", "x"}, Case{"", ""}}) {
        EXPECT_EQ(CommonInputNumberWidget::boundedText(QString::fromLatin1(c.typed), -2, 20).toStdString(),
                  c.reported)
            << c.typed;
    }
}

// The shortest decimal always keeps at least one fractional digit, and 1234567 stays in plain
// notation.
TEST(NumberField, FormatsShortestDecimalWithFractionalDigit) {
    EXPECT_EQ(CommonInputNumberWidget::formatNumber(2), QStringLiteral("2.0"));
    EXPECT_EQ(CommonInputNumberWidget::formatNumber(0.2), QStringLiteral("0.2"));
    EXPECT_EQ(CommonInputNumberWidget::formatNumber(-2), QStringLiteral("-2.0"));
    EXPECT_EQ(CommonInputNumberWidget::formatNumber(1.02), QStringLiteral("1.02"));
    EXPECT_EQ(CommonInputNumberWidget::formatNumber(15), QStringLiteral("15.0"));
    EXPECT_EQ(CommonInputNumberWidget::formatNumber(1234567), QStringLiteral("1234567.0"));
}

} // namespace
