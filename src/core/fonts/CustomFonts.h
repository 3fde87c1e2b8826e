#pragma once

#include <QString>
#include <QStringList>

// The user's own font files. Each added file is copied into the fonts/ folder
// of the configuration folder, so frame texts can use its families in the
// preview and in every export of either program. A stored font costs nothing
// until a text uses it: at start only the folder is listed (the families of
// each file are kept in an index beside them, .families.json), and a file is
// handed to the font database, by its path rather than read into memory,
// the first time one of its families is drawn. Files and the folder are
// capped (maxFontFileSize, maxFolderSize). Call add() and remove() on the UI
// thread (the batch program's main thread); the rest is thread-safe.
class CustomFonts {
public:
    enum class AddStatus {
        added,        // copied (or already there) and registered
        notAFont,     // not a file the font database can load: nothing was copied
        notSaved,     // a font, but the copy could not be written: not kept
        tooLarge,     // larger than maxFontFileSize: not read
        folderFull,   // the folder would hold more than maxFolderSize: not kept
        drawsNothing, // its letters draw nothing (empty or broken glyphs): not kept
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
    // file the font database refuses, one too large, one that draws nothing
    // for "Ag", or one that would fill the folder beyond its cap is not
    // copied. A file with the same contents as one already stored is not
    // copied twice.
    static AddResult add(const QString& sourcePath);

    // Lists the font files in folder() (at start; again after the folder
    // changed): their families come from the index, a file the index does not
    // know is registered once to learn them. A file over the size cap, and
    // the files beyond the folder's cap (in name order), are left out with a
    // warning. Returns the families the stored fonts provide.
    static QStringList registerStored();

    // Registers the stored files that provide `family`, unless they are
    // registered already: called before a text in that family is measured or
    // drawn. True when a stored font provides it.
    static bool prepareFamily(const QString& family);

    // The families of the stored custom fonts, sorted without regard to
    // letter case.
    static QStringList families();
    static bool isCustomFamily(const QString& family);

    // Unregisters and deletes every stored file that brings `family`. False
    // when no file does or a file could not be deleted (that file stays
    // listed). Texts styled with a removed family are drawn in the default
    // frame face from then on (FontRegistry).
    static bool remove(const QString& family);

    // The largest font file used: larger than real fonts with Latin and CJK
    // glyphs, small enough that a wrong file is refused quickly.
    static constexpr qint64 maxFontFileSize = 32LL * 1024 * 1024;
    // What the folder's fonts may weigh together.
    static constexpr qint64 maxFolderSize = 128LL * 1024 * 1024;
};
