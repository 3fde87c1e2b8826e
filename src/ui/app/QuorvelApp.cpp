#include "ui/app/QuorvelApp.h"

#include "core/i18n/AppLocalizationDelegate.h"
#include "core/i18n/InterfaceLocale.h"
#include "core/i18n/S.h"
#include "core/photos/PhotoViews.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QVBoxLayout>

namespace {

// The stock dialogs (file and folder pickers, colour picker) speak the
// interface language too, from Qt's own translations when they are installed.
void loadStockTexts(const QLocale& locale) {
    static QTranslator* stock = nullptr;
    if (stock) {
        QCoreApplication::removeTranslator(stock);
        delete stock;
        stock = nullptr;
    }
    if (locale.language() == QLocale::English) {
        return;
    }
    auto* translator = new QTranslator();
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        stock = translator;
    } else {
        delete translator;
    }
}

} // namespace

QuorvelApp::QuorvelApp(PhotoViews& service, QWidget* parent) : QWidget(parent), _service(service) {
    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    setAutoFillBackground(true);
    setPage(new QWidget(this));
    connect(&_service, &PhotoViews::changed, this, &QuorvelApp::refresh);
    refresh();
}

void QuorvelApp::setPage(QWidget* page) {
    if (_page) {
        _layout->removeWidget(_page);
        _page->deleteLater();
    }
    _page = page;
    _layout->addWidget(_page);
}

void QuorvelApp::refresh() {
    // The first build takes the operating system's locale as it is; later builds
    // the user's choice, falling back to English for unsupported languages.
    QLocale wanted;
    if (_firstBuild) {
        _firstBuild = false;
        wanted = _service.systemLocale(); // the system's, unless one was remembered
    } else {
        wanted = _service.getLocale();
    }
    const QLocale resolved = resolveInterfaceLocale(wanted);
    if (_loaded && resolved == _interfaceLocale) {
        return; // nothing to reload: views read their texts on the same notification
    }
    _loaded = true;
    _interfaceLocale = resolved;
    AppLocalizationDelegate().load(resolved);
    loadStockTexts(resolved);
    // The catalog's title is the program's name, which the platform already
    // knows as the application name; set as a display name, Qt would append
    // it to every window title ("Quorvel 1.0.5 — Quorvel").
}
