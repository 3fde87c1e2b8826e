#pragma once

#include <QRegularExpression>
#include <QValidator>

// An input filter that refuses every edit whose result is neither empty nor a
// match of its pattern: the field keeps its previous text and selection. The
// empty text always passes, so a field can be cleared and typed afresh.
class PreserveInputFormatter : public QValidator {
    Q_OBJECT
public:
    explicit PreserveInputFormatter(const QString& pattern, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
    bool accepts(const QString& text) const;
    QString pattern() const { return _pattern.pattern(); }

    // A non-negative number without leading zeros and with at most two decimals.
    static const QString sizeFactorPattern;
    // The same, optionally negative; a minus sign needs a digit after it.
    static const QString letterSpacingPattern;

private:
    QRegularExpression _pattern;
};
