#include "common/ApplicationFonts.h"
#include "service/AppLogging.h"
#include "service/PhotoService.h"
#include "view/AppHomePage.h"
#include "view/MainWindow.h"
#include "view/QuorvelApp.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyleFactory>

namespace {

void _setupLogging() {
    AppLogging::install();
}

// A colour scheme seeded from deep purple; panels and dialogs paint their own
// dark palette over it, so it mainly colours stock controls.
void applyColorScheme(QApplication& app) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QColor seed(0x67, 0x3A, 0xB7);
    QPalette palette = app.palette();
    // The interface is dark grey throughout; stock widgets follow it.
    palette.setColor(QPalette::Window, QColor(0x2E, 0x2E, 0x2E));
    palette.setColor(QPalette::WindowText, QColor(0xD2, 0xD2, 0xD2));
    palette.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    palette.setColor(QPalette::AlternateBase, QColor(0x2E, 0x2E, 0x2E));
    palette.setColor(QPalette::Text, QColor(0xD2, 0xD2, 0xD2));
    palette.setColor(QPalette::Button, QColor(0x49, 0x49, 0x49));
    palette.setColor(QPalette::ButtonText, QColor(0xD2, 0xD2, 0xD2));
    palette.setColor(QPalette::ToolTipBase, QColor(0x1E, 0x1E, 0x1E));
    palette.setColor(QPalette::ToolTipText, QColor(0xD2, 0xD2, 0xD2));
    palette.setColor(QPalette::Highlight, seed);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, seed.lighter(150));
    app.setPalette(palette);
}

} // namespace

int main(int argc, char* argv[]) {
    _setupLogging();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.5"));
    applyColorScheme(app);
    registerApplicationFonts();

    MainWindow window;
    auto* root = new QuorvelApp(PhotoService::instance(), &window);
    auto* home = new AppHomePage(PhotoService::instance());
    root->setPage(home);
    // The close button only asks; the home page decides whether the program ends.
    window.setCloseHandler([home] { home->requestClose(); });
    window.setCentralWidget(root);
    window.prepareAndShow();
    return app.exec();
}
