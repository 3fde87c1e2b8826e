#pragma once

#include <QString>

// A text of the user's own on the frame: free text ("common") or the place
// name looked up from the photo's GPS position ("address").
struct CustomText {
    static inline const QString addressType = QStringLiteral("address");
    static inline const QString commonType = QStringLiteral("common");

    QString type;
    QString text;
    qint64 id = 0;
};
