#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;

// A row's label as the panels write it: the text and a colon.
inline QString rowLabel(const QString& label) {
    return label + QStringLiteral(":");
}

// A settings row: a right-aligned label cell of fixed width, then the row's
// controls side by side, all aligned to the top. Callers append ":" to the
// label themselves (rowLabel).
class CommonTwoCellRow : public QWidget {
    Q_OBJECT
public:
    CommonTwoCellRow(const QString& label, int labelWidth, const QList<QWidget*>& children = {},
                     QWidget* parent = nullptr, int labelTopInset = 5);

    QString label() const;
    void setLabel(const QString& label);
    QLabel* labelWidget() const { return _label; }
    void setLabelWidth(int width);
    // Makes the label column of rows as wide as their longest label in the
    // current language, between minimum and maximum (a longer label wraps).
    static void fitLabelColumn(const QList<CommonTwoCellRow*>& rows, int minimum, int maximum);
    static int labelColumnWidth(const QFont& font, const QStringList& labels, int minimum, int maximum);

    void addWidget(QWidget* widget);
    void addSpacing(int size);
    void addStretch();

private:
    QLabel* _label;
    QHBoxLayout* _layout;
};
