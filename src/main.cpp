#include "common/ApplicationFonts.h"
#include "common/ApplicationTheme.h"
#include "service/AppLogging.h"
#include "service/PhotoService.h"
#include "view/AppHomePage.h"
#include "view/MainWindow.h"
#include "view/QuorvelApp.h"

#include <QApplication>

namespace {

void _setupLogging() {
    AppLogging::install();
}
} // namespace

int main(int argc, char* argv[]) {
    _setupLogging();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.5"));
    applyApplicationTheme(app);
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
