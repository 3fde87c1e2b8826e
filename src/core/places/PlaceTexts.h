#pragma once

#include <QString>

// The language place names are written in; follows the interface language.
enum class PlaceLanguage { English, SimplifiedChinese, TraditionalChinese };

// How a place answer is written: the language of the names and the texts
// around them (the separator between the parts, the hemisphere patterns of a
// position text, each with %1 for the number of degrees). The defaults are the
// English texts.
struct PlaceTexts {
    PlaceLanguage language = PlaceLanguage::English;
    QString separator = QStringLiteral(", ");
    QString north = QStringLiteral("%1° N");
    QString south = QStringLiteral("%1° S");
    QString east = QStringLiteral("%1° E");
    QString west = QStringLiteral("%1° W");

    // The texts of the interface language now shown, from the message
    // catalog. Call on the UI thread: the catalog's tables live there.
    static PlaceTexts ofInterface();
    // The language of place names for a catalog locale name ("en", "zh",
    // "zh_TW", "zh_HK", ...): Traditional Chinese for Taiwan, Simplified for
    // any other Chinese, English for everything else, as the catalog chooses
    // its tables.
    static PlaceLanguage languageFor(const QString& localeName);
};
