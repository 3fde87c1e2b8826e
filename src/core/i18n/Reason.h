#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QDebug;

// Why something failed or was left out, as data: a message of the catalog
// and its arguments. It travels from where the fault is found (an import
// worker, a render thread, the export's writer) to where it is shown and
// only becomes text there, so the window says it in the interface language
// and the batch program, which loads no translation, in English. Words that
// are not the catalog's (the system's or a library's own) travel as plain
// text.
class Reason {
public:
    enum class Key {
        none, // nothing went wrong
        plain,
        // reading and writing files
        noFileName,
        isFolder,
        notRegularFile,
        fileTooLarge, // %1: the limit ("512 MB")
        fileMissing,
        pathFolderMissing,
        permissionDenied,
        tooManyLinks,
        nameTooLong,
        ioError,
        diskFull,
        readOnlyDevice,
        folderMissing,
        noTargetPath,
        fileExists,
        // reading a photo
        photoTruncated,
        photoDamaged,
        noLargePreview,
        photoNotDecoded,
        photoTooLarge,        // %1 x %2
        photoTooLargeUnsized, // the header gave no size
        photoTooSmall,
        frameTooLarge, // %1 x %2
        previewNotDecoded,
        // exporting
        noPhotoToFrame,
        photoSizeUnknown, // %1: the photo's file
        photoChangedAfterImport,
        photoChangedDuringExport,
        frameNotComposed,
        noFreeFileName, // %1: the name, %2: how many numbered names were tried
        keepsOriginal,
        // logos
        logoNotDrawn,       // %1: the logo, cause: why
        logoPictureEmpty,   // a built-in logo
        logoNoPictureFile,  // a custom logo
        logoFileUnreadable, // %1: the file, cause: why
        logoFileEmpty,      // %1: the file
        logoNotDecoded,     // %1 (optional): the decoder's words
        logoPictureNotDrawn,
        // the user's settings files
        jsonNotRegularFile,
        jsonTooLarge,
        jsonNotObject,
        presetProblem,       // %1: the file, cause: what was wrong
        presetTextsCut,      // %1: how many custom texts, %2: how many are used
        overridesUnreadable, // %1: the file, cause: why
        overridesCut,        // %1: the file, %2: how many names, %3: how many are used
    };

    Reason() = default;
    explicit Reason(Key key, QStringList args = {});
    // A reason that says its cause in its own words, after its arguments.
    Reason(Key key, QStringList args, const Reason& cause);
    // Words that are no message of the catalog; none when empty.
    static Reason plain(const QString& text);

    Key key() const { return _key; }
    const QStringList& args() const { return _args; }
    const Reason* cause() const { return _cause.get(); }
    bool isEmpty() const { return _key == Key::none; }
    void clear() { *this = Reason(); }

    // The reason in the current catalog's language (S::current()).
    QString text() const;

    bool operator==(const Reason& other) const;

private:
    Key _key = Key::none;
    QStringList _args;
    std::shared_ptr<const Reason> _cause;
};

// A log line gets the reason's text.
QDebug operator<<(QDebug debug, const Reason& reason);
