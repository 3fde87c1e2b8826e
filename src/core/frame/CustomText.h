#pragma once

#include <QString>

// A text of the user's own on the frame: free text ("common") or the place
// name looked up from the photo's GPS position ("address").
struct CustomText {
    static inline const QString addressType = QStringLiteral("address");
    static inline const QString commonType = QStringLiteral("common");
    // How many a frame carries at most: the panel offers no more, and a
    // preset or an edit history brings no more.
    static constexpr int maxPerFrame = 5;

    QString type;
    QString text;
    qint64 id = 0;
};
