#pragma once

#include "ui/dialogs/BaseDialog.h"

#include <QString>

#include <optional>

class CommonTwoCellRow;
class QLabel;
class QRadioButton;

// Asks which kind of custom text to add: a free text ("common") or the place
// name of the photo's GPS position ("address"). Changes no data itself; the
// caller builds the custom text from the answer.
class AddCustomTextDialog : public BaseDialog {
    Q_OBJECT
public:
    explicit AddCustomTextDialog(QWidget* parent = nullptr);

    // "common" or "address"; "common" when the dialog opens.
    QString customTextType() const { return _type; }
    void setCustomTextType(const QString& type);
    // The answer once the dialog has closed: the type after "Confirm", none
    // after "Cancel", the close icon or a click outside.
    std::optional<QString> answer() const;

    QRadioButton* commonRadio() const { return _common; }
    QRadioButton* addressRadio() const { return _address; }

    static constexpr int boxWidth = 380;
    static constexpr int boxHeight = 220;

private:
    void confirmType();

    QString _type = QStringLiteral("common");
    CommonTwoCellRow* _row = nullptr;
    QRadioButton* _common = nullptr;
    QRadioButton* _address = nullptr;
    QLabel* _commonLabel = nullptr;
    QLabel* _addressLabel = nullptr;
};
