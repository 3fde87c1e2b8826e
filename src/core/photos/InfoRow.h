#pragma once

#include <QList>
#include <QString>

#include <memory>

// One display row of a photo: "Label" is the row key (such as "cameraModel"),
// "Value" the display text.
struct InfoRow {
    QString label;
    QString value;
    bool operator==(const InfoRow&) const = default;
};

// The row list is shared, not copied: the photo's metadata and its border
// settings hold the very same list, so the user's edits written into a row's
// value are seen by both until the list is rebuilt from the EXIF data.
using InfoRowList = std::shared_ptr<QList<InfoRow>>;

inline InfoRowList makeInfoRowList(QList<InfoRow> rows = {}) {
    return std::make_shared<QList<InfoRow>>(std::move(rows));
}
