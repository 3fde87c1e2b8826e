/*
 * A numeric field built from a CommonTextField and two stacked arrow icons. The arrows call
 * increase() or decrease(), which parse the field, step in hundredths with stepValue(), write the
 * result back with formatNumber() and emit changed(). Typed edits reach changed() through
 * boundedText(), and the field keeps the text exactly as typed. The number rules live in the
 * static helpers, which work without a widget.
 */
#include "ui/widgets/CommonInputNumberWidget.h"

#include "ui/widgets/CommonColors.h"
#include "ui/widgets/CommonTextField.h"
#include "ui/widgets/IconWithHoverEffect.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QLoggingCategory>
#include <QVBoxLayout>

#include <cmath>

Q_LOGGING_CATEGORY(lcCommonInputNumberWidget, "CommonInputNumberWidget")

CommonInputNumberWidget::CommonInputNumberWidget(double minValue, double maxValue, double step,
                                                 QWidget* parent, int width)
    : QWidget(parent), _min(minValue), _max(maxValue), _step(step) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _field = new CommonTextField(this, width, QMargins(10, 2, 2, 2));
    // This is only a hint to input methods; actual filtering comes from setValidator().
    _field->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    row->addWidget(_field, 0, Qt::AlignTop);

    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(5, 3, 5, 3);
    arrows->setSpacing(0);
    // Size 10 with inset 0 makes each arrow a 10 by 10 square.
    _up = new IconWithHoverEffect(CommonIcon::ArrowUp, CommonColors::lightText, CommonColors::fieldBorder, 10,
                                  0, this);
    _down = new IconWithHoverEffect(CommonIcon::ArrowDown, CommonColors::lightText, CommonColors::fieldBorder,
                                    10, 0, this);
    _up->setCursor(Qt::PointingHandCursor);
    _down->setCursor(Qt::PointingHandCursor);
    arrows->addWidget(_up);
    arrows->addWidget(_down);
    row->addLayout(arrows);
    row->addStretch(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    connect(_up, &IconWithHoverEffect::tapped, this, &CommonInputNumberWidget::increase);
    connect(_down, &IconWithHoverEffect::tapped, this, &CommonInputNumberWidget::decrease);
    connect(_field, &CommonTextField::changed, this,
            [this](const QString& text) { Q_EMIT changed(boundedText(text, _min, _max)); });
}

QString CommonInputNumberWidget::text() const {
    return _field->text();
}

void CommonInputNumberWidget::setText(const QString& text) {
    _field->setText(text);
}

void CommonInputNumberWidget::setValidator(const QValidator* validator) {
    _field->setValidator(validator);
}

void CommonInputNumberWidget::increase() {
    qCDebug(lcCommonInputNumberWidget) << "Clicked increase value icon";
    applyStep(_step);
}

void CommonInputNumberWidget::decrease() {
    qCDebug(lcCommonInputNumberWidget) << "Clicked decrease value icon";
    applyStep(-_step);
}

void CommonInputNumberWidget::applyStep(double delta) {
    // Empty or non-numeric text makes both arrows do nothing and emit nothing.
    const std::optional<double> value = parseNumber(_field->text());
    if (!value)
        return;
    const QString text = formatNumber(stepValue(*value, delta, _min, _max));
    _field->setText(text);
    // Emitted here because setText() on the field raises no changed() of its own.
    Q_EMIT changed(text);
}

std::optional<double> CommonInputNumberWidget::parseNumber(const QString& text) {
    bool ok = false;
    // The C locale always reads "." as the decimal separator, whatever the user's locale.
    // Surrounding spaces are trimmed first.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    // Infinity and NaN are not numbers a field can step from.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double CommonInputNumberWidget::stepValue(double value, double delta, double minValue, double maxValue) {
    // std::round rounds halves away from zero.
    double result = std::round(value * 100 + delta * 100) / 100;
    // The upper bound is checked before the lower one, so if minValue exceeds maxValue the result
    // is minValue.
    if (result > maxValue)
        result = maxValue;
    if (result < minValue)
        result = minValue;
    return result;
}

QString CommonInputNumberWidget::formatNumber(double value) {
    // Plain decimals for every value a field shows; exponent form only for
    // magnitudes no control works with.
    const double magnitude = std::abs(value);
    // Example: 0.000001 takes 'f' and gives "0.000001", while 1e21 takes 'g' and gives "1e+21".
    const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21);
    QString text = QString::number(value, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
    // Example: 2 is written "2" and becomes "2.0". NaN and infinity keep Qt's own text.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && std::isfinite(value))
        text += QStringLiteral(".0");
    return text;
}

QString CommonInputNumberWidget::boundedText(const QString& text, double minValue, double maxValue) {
    const std::optional<double> value = parseNumber(text);
    // Example with bounds 0 and 10: "12" gives "10.0" and "-3" gives "0.0", while "5" and "abc"
    // pass unchanged.
    if (value && *value > maxValue)
        return formatNumber(maxValue);
    if (value && *value < minValue)
        return formatNumber(minValue);
    return text;
}
