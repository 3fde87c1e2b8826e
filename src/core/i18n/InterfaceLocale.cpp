#include "core/i18n/InterfaceLocale.h"

QList<QLocale> supportedInterfaceLocales() {
    return {QLocale(QLocale::English), QLocale(QLocale::Chinese),
            QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan)};
}

QLocale resolveInterfaceLocale(const QLocale& locale) {
    // Territory decides between the Chinese entries: Taiwan gives index 2 (Traditional) and any
    // other territory index 1, while every non-Chinese language falls to English at index 0.
    if (locale.language() == QLocale::Chinese)
        return locale.territory() == QLocale::Taiwan ? supportedInterfaceLocales().at(2)
                                                     : supportedInterfaceLocales().at(1);
    return supportedInterfaceLocales().at(0);
}
