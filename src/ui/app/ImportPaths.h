#pragma once

#include <QStringList>

#include <functional>

class PhotoSet;
class QWidget;

// Photos the user chose explicitly (the file dialog, "Open with" on the
// command line): the supported ones are imported at once; any others are
// named in the usual prompt and left out. Refused while an import into
// `photos` is still making thumbnails.
class ImportPaths {
public:
    // Returns whether an import was started.
    // `import` adds the supported files to the set (the photo service's
    // loadSelectedFiles).
    static bool importChosen(const PhotoSet& photos, const std::function<void(const QStringList&)>& import,
                             QWidget* parent, const QStringList& paths);
};
