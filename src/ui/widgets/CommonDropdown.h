#pragma once

#include "core/util/DropdownOption.h"

#include <QComboBox>
#include <QList>

// A dropdown over DropdownOptions: the closed button shows the label of the
// option whose value is value(); the opened list shows every label. A choice
// is reported through changed(); the caller stores it and sets it back with
// setValue() when it refreshes.
class CommonDropdown : public QComboBox {
    Q_OBJECT
public:
    CommonDropdown(const QList<DropdownOption>& options, const QString& value, int width,
                   QWidget* parent = nullptr);

    QList<DropdownOption> options() const { return _options; }
    // Replaces the list (only when it differs, so an open list stays open on a
    // refresh); the selection follows value().
    void setOptions(const QList<DropdownOption>& options);
    // The value shown; a value that no option has shows an empty button.
    QString value() const { return _value; }
    void setValue(const QString& value);
    // The width that shows the longest label whole in the closed box.
    int widthForLongestLabel() const;
    void showPopup() override;

    static constexpr int entryHeight = 22;
    static constexpr int maxListHeight = 200;

Q_SIGNALS:
    // The value of the entry the user chose (also when it is already shown).
    void changed(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The wheel never changes the choice; it scrolls whatever holds the dropdown.
    void wheelEvent(QWheelEvent* event) override;

private:
    void syncIndex();

    QList<DropdownOption> _options;
    QString _value;
};
