#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class CommonTextField;
class IconWithHoverEffect;
class QValidator;

// A numeric text field with up and down arrows. The arrows step in whole
// hundredths, so steps such as 0.02 never gather floating-point error, and
// keep the value within [minValue, maxValue]. Typing keeps what was typed in
// the field; only the receiver of changed() sees the value bounded.
class CommonInputNumberWidget : public QWidget {
    Q_OBJECT
public:
    CommonInputNumberWidget(double minValue, double maxValue, double step, QWidget* parent = nullptr,
                            int width = 80);

    CommonTextField* field() const { return _field; }
    IconWithHoverEffect* upArrow() const { return _up; }
    IconWithHoverEffect* downArrow() const { return _down; }
    QString text() const;
    // Replaces the field's text only when it differs (keeps the cursor).
    void setText(const QString& text);
    // The input filter of the field (not owned).
    void setValidator(const QValidator* validator);

    double minValue() const { return _min; }
    double maxValue() const { return _max; }
    double step() const { return _step; }

    // The arrow actions: with a number in the field, replace it by the
    // stepped and bounded value and report it; otherwise do nothing.
    void increase();
    void decrease();

    // The text read as a finite decimal number, if it is one.
    static std::optional<double> parseNumber(const QString& text);
    // value + delta computed in hundredths (rounded half away from zero),
    // then capped at maxValue and raised to minValue.
    static double stepValue(double value, double delta, double minValue, double maxValue);
    // Shortest round-trip decimal form with at least one fractional digit:
    // 2 gives "2.0", 0.2 gives "0.2".
    static QString formatNumber(double value);
    // What a typed text hands on: the text of the bound when the number lies
    // outside, otherwise the text unchanged (also when it is no number).
    static QString boundedText(const QString& text, double minValue, double maxValue);

Q_SIGNALS:
    void changed(const QString& text);

private:
    void applyStep(double delta);

    double _min;
    double _max;
    double _step;
    CommonTextField* _field;
    IconWithHoverEffect* _up;
    IconWithHoverEffect* _down;
};
