#pragma once

#include <QList>
#include <QLocale>

// The interface locales the program offers, in order: English, Simplified
// Chinese ("zh"), Traditional Chinese ("zh_TW").
QList<QLocale> supportedInterfaceLocales();

// The supported locale to show the interface in for a requested one: an exact
// language-and-territory match first, then a match of the language alone, else
// English. So Chinese (Taiwan) gives Traditional Chinese, any other Chinese
// (China, Hong Kong, no territory) Simplified Chinese, everything else English.
QLocale resolveInterfaceLocale(const QLocale& locale);
