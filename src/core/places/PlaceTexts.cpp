/*
 * Builds the texts a place answer is written with from the interface's message catalog, and picks
 * the language of place names for a catalog locale name.
 */
#include "core/places/PlaceTexts.h"

#include "core/i18n/S.h"

PlaceTexts PlaceTexts::ofInterface() {
    const S& s = S::current();
    PlaceTexts texts;
    texts.language = languageFor(S::defaultLocaleName());
    texts.separator = s.placeSeparator();
    texts.north = s.placeNorth(QStringLiteral("%1"));
    texts.south = s.placeSouth(QStringLiteral("%1"));
    texts.east = s.placeEast(QStringLiteral("%1"));
    texts.west = s.placeWest(QStringLiteral("%1"));
    return texts;
}

PlaceLanguage PlaceTexts::languageFor(const QString& localeName) {
    if (localeName == QLatin1String("zh_TW"))
        return PlaceLanguage::TraditionalChinese;
    // Takes the part before the first underscore: "zh_HK" and "zh" both give "zh", "en_US" gives
    // "en".
    if (localeName.section(QLatin1Char('_'), 0, 0) == QLatin1String("zh"))
        return PlaceLanguage::SimplifiedChinese;
    return PlaceLanguage::English;
}
