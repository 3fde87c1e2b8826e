#pragma once

#include "core/logos/CammeraLogo.h"

#include <QList>
#include <QString>

// Why a change of the user's logos was refused or failed.
enum class LogoStoreError {
    none,
    missingText,    // the name or the display value is empty
    duplicateValue, // another entry has this display value
    noSuchEntry,    // the index names no entry
    imageNotCopied, // the image could not be copied into the custom logo folder
    listNotWritten, // the logo data file could not be written
};

struct LogoStoreResult {
    LogoStoreError error = LogoStoreError::none;
    // The reason of an imageNotCopied or listNotWritten, for the message.
    QString detail;

    bool ok() const { return error == LogoStoreError::none; }
    // A write of the list was tried: whatever the file holds now is what the
    // logo options must be rebuilt from.
    bool listTouched() const { return ok() || error == LogoStoreError::listNotWritten; }
};

// The user's own camera logos: the logo data file and the images in the custom
// logo folder. Every change is written at once; a change that fails leaves the
// list, the file and the images as they were (an image copied for nothing is
// removed again, an image is removed only once the file no longer names it).
class CustomLogoStore {
public:
    // Starts from the list the file holds now.
    CustomLogoStore();

    const QList<CammeraLogo>& logos() const { return _logos; }

    // A new entry; an empty imageFile stores it without an image, otherwise
    // the file is copied into the custom logo folder.
    LogoStoreResult add(const QString& label, const QString& value, const QString& imageFile);
    // Changes an entry's name and display value; a non-empty imageFile
    // replaces its image (the old image file goes).
    LogoStoreResult modify(int index, const QString& label, const QString& value, const QString& imageFile);
    // Removes an entry and, when it lies in the custom logo folder, its image.
    LogoStoreResult remove(int index);

    // The file name of a logo's image: the display value with every character
    // a file name cannot hold (path separators above all) replaced by "_",
    // then "_", the id and ".png".
    static QString imageFileName(const QString& displayValue, qint64 id);
    // True when the path names a file inside the custom logo folder: only
    // such files are the program's to delete.
    static bool liesInCustomLogoDir(const QString& path);

private:
    LogoStoreResult store(int index, CammeraLogo entry, const QString& imageFile);
    static LogoStoreResult checkTexts(const QList<CammeraLogo>& logos, int index, const QString& label,
                                      const QString& value);
    static void deleteImage(const QString& path);

    QList<CammeraLogo> _logos;
};
