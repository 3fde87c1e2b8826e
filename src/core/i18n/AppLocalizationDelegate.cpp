#include "core/i18n/AppLocalizationDelegate.h"

bool AppLocalizationDelegate::isSupported(const QLocale& locale) const {
    // QLocale already maps deprecated language codes ("iw", "in", ...) to
    // their current ones.
    const QLocale::Language language = locale.language();
    return language == QLocale::English || language == QLocale::Chinese;
}

const S& AppLocalizationDelegate::load(const QLocale& locale) const {
    return S::load(locale);
}

bool AppLocalizationDelegate::shouldReload(const AppLocalizationDelegate& /*old*/) const {
    return false;
}
