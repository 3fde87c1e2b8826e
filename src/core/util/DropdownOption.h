#pragma once

#include <QString>

// The item of every dropdown: the text shown and the key reported and stored.
struct DropdownOption {
    QString label;
    QString value;

    DropdownOption() = default;
    DropdownOption(QString labelText, QString valueText)
        : label(std::move(labelText)), value(std::move(valueText)) {}
    bool operator==(const DropdownOption&) const = default;
};
