#pragma once

#include <QString>

// The item of every dropdown: the text shown and the key reported and stored.
struct DropdownOption {
    QString label;
    QString value;

    DropdownOption() = default;
    DropdownOption(QString label, QString value) : label(std::move(label)), value(std::move(value)) {}
    bool operator==(const DropdownOption&) const = default;
};
