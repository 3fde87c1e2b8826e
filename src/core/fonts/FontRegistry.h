#pragma once

#include <QString>
#include <QStringList>

// Makes the font files shipped with the program usable by family name, also in
// the batch program, which has no widgets. The frame styles name families
// ("Aileron", ...) whose shipped faces register under their own family names
// ("Inter"), so each style family is mapped to the face that stands for it.
class FontRegistry {
public:
    // Registers every font file under :/assets/fonts/ once per process and
    // installs the family mappings, then lists the user's own fonts
    // (CustomFonts), which are registered when a text first uses them.
    // Safe to call again; later calls do nothing. Returns the family names
    // the shipped files registered under.
    static QStringList registerBundledFonts();

    // The family to hand to QFont for a style's family name: the shipped face
    // that stands for it, the name itself when nothing is mapped (a custom
    // font's file is registered now if it was not yet), or the default frame
    // face ("Aileron") for a custom font that was removed.
    static QString resolveFamily(const QString& styleFamily);

    // A custom font's family came or went (CustomFonts). A family no font
    // provides any more is drawn in the default frame face.
    static void familyAdded(const QString& family);
    static void familyRemoved(const QString& family);

private:
    static QStringList registerShippedFonts();
};
