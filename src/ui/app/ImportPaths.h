#pragma once

#include <QStringList>

class PhotoService;
class QWidget;

// Photos the user chose explicitly (the file dialog, "Open with" on the
// command line): the supported ones are imported at once; any others are
// named in the usual prompt and left out. Refused while an import is still
// making thumbnails.
class ImportPaths {
public:
    // Returns whether an import was started.
    static bool importChosen(PhotoService& service, QWidget* parent, const QStringList& paths);
};
