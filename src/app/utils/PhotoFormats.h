#pragma once

#include <QString>
#include <QStringList>

// Which files Quorvel takes as photos, judged by the name's extension (any
// letter case). Every way in asks here: a drop on the window, the file
// dialog, the program's command line ("Open with") and the batch program.
class PhotoFormats {
public:
    // The extensions, in lower case and without the dot: "jpg", "jpeg", "jpe".
    static QStringList acceptedExtensions();
    // Whether the path ends in "." and one of the extensions.
    static bool isAccepted(const QString& path);

    struct Split {
        QStringList accepted; // in their given order and letter case
        QStringList refused;
    };
    static Split split(const QStringList& paths);
};
