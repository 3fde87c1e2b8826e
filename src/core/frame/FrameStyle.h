#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the photographer changed of a layout's frame in the Frame section:
// each choice is optional, the layout's own applies where none was made.
struct FrameStyle {
    // "#RRGGBB" or "auto" (the photo's dominant colour, made readable).
    std::optional<QString> background;
    // The border widths multiplied by this.
    std::optional<double> borderScale;
    // The facts of the exposure line, in order ("focal", "aperture", ...).
    std::optional<QStringList> facts;
    // The date's format (QDateTime patterns: "yyyy.MM.dd"); empty: as read.
    std::optional<QString> dateFormat;

    bool isEmpty() const { return !background && !borderScale && !facts && !dateFormat; }
    bool operator==(const FrameStyle&) const = default;
};
