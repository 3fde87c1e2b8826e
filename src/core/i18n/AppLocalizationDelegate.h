#pragma once

#include "core/i18n/S.h"

#include <QLocale>

// The application's localization source for the message catalog: says which
// interface locales the catalog serves and loads it for the chosen one.
class AppLocalizationDelegate {
public:
    // Every English and every Chinese locale, whatever its territory.
    bool isSupported(const QLocale& locale) const;
    const S& load(const QLocale& locale) const;
    // The catalog never changes while the program runs.
    bool shouldReload(const AppLocalizationDelegate& old) const;
};
