#pragma once

#include <QMargins>
#include <QString>
#include <QWidget>

class QLineEdit;
class QValidator;

// A single-line text box, 22 high, dark filled, with a square border that
// lightens while focused. The box sits inside its margin; the edit buffer is
// the QLineEdit, which callers may keep and read at any time.
class CommonTextField : public QWidget {
    Q_OBJECT
public:
    explicit CommonTextField(QWidget* parent = nullptr, int width = 180,
                             QMargins margin = QMargins(10, 2, 10, 2));

    QLineEdit* lineEdit() const { return _edit; }
    QString text() const;
    // Replaces the text only when it differs, so a refresh never moves the
    // cursor of a field the user is typing in.
    void setText(const QString& text);
    // The input filter: an edit the validator calls Invalid is refused and the
    // field keeps its previous text. Not owned.
    void setValidator(const QValidator* validator);

    static constexpr int fieldHeight = 22;

Q_SIGNALS:
    // Every user edit that passed the filter, with the whole new text.
    void changed(const QString& text);

private:
    QLineEdit* _edit;
};
