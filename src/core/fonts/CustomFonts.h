#pragma once

#include <QString>
#include <QStringList>

// The user's own font files. Each added file is copied into the fonts/ folder
// of the configuration folder and registered with the font database at once
// and at every start of either program, so frame texts can use its families
// in the preview and in every export. Call on the UI thread (the batch
// program's main thread).
class CustomFonts {
public:
    enum class AddStatus {
        added,    // copied (or already there) and registered
        notAFont, // not a file the font database can load: nothing was copied
        notSaved, // a font, but the copy could not be written: not kept
    };
    struct AddResult {
        AddStatus status = AddStatus::notAFont;
        QStringList families; // the families the file brings, when added
        QString storedPath;   // the copy in folder(), when added
    };

    // AppPaths::configDir()/fonts.
    static QString folder();

    // The name a file called sourceName gets in folder(): its base name with
    // every character but letters, digits, '-', '_' and '.' replaced by '_',
    // no leading dots, and its font extension (ttf, otf, ttc) in lower case.
    // Never a path: no separator, never "." or "..". Empty when the name has
    // no font extension.
    static QString storedFileName(const QString& sourceName);

    // Copies the font file at sourcePath into folder() and registers it. A
    // file the font database refuses is not copied. A file with the same
    // contents as one already stored is not copied twice.
    static AddResult add(const QString& sourcePath);

    // Registers every font file in folder() that is not registered yet (at
    // start; again after the folder changed). Returns the families now
    // provided by custom fonts.
    static QStringList registerStored();

    // The families of the registered custom fonts, sorted without regard to
    // letter case.
    static QStringList families();
    static bool isCustomFamily(const QString& family);

    // Unregisters and deletes every stored file that brings `family`. False
    // when no file does or a file could not be deleted (that file stays
    // registered). Texts styled with a removed family are drawn in the
    // default frame face from then on (FontRegistry).
    static bool remove(const QString& family);

    // The size above which a file is not read as a font: larger than any
    // real font collection, small enough to refuse a wrong file quickly.
    static constexpr qint64 maxFontFileSize = 128LL * 1024 * 1024;
};
