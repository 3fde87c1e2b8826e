/*
 * Checks edits against an anchored regular expression and also accepts the empty text.
 */
#include "ui/widgets/PreserveInputFormatter.h"

// Accepts "0", "12", "1." and "1.25"; refuses "01", ".5" and "1.234".
const QString PreserveInputFormatter::sizeFactorPattern = QStringLiteral(R"(^(0|[1-9]\d*)(\.\d{0,2})?$)");
const QString PreserveInputFormatter::letterSpacingPattern =
    QStringLiteral(R"(^-?(0|[1-9]\d*)(\.\d{0,2})?$)");

PreserveInputFormatter::PreserveInputFormatter(const QString& pattern, QObject* parent)
    : QValidator(parent), _pattern(pattern) {}

bool PreserveInputFormatter::accepts(const QString& text) const {
    // Empty text is checked first, so it passes whatever the pattern says.
    return text.isEmpty() || _pattern.match(text).hasMatch();
}

QValidator::State PreserveInputFormatter::validate(QString& input, int&) const {
    // Nothing in between: an edit is either taken whole or refused whole.
    return accepts(input) ? Acceptable : Invalid;
}
