#include "QuorvelVersion.h"
#include "core/files/AppPaths.h"
#include "core/files/PhotoFormats.h"
#include "core/i18n/S.h"
#include "core/photos/PhotoService.h"
#include "core/settings/AppSettings.h"
#include "core/util/AppLogging.h"
#include "ui/app/AppHomePage.h"
#include "ui/app/ApplicationFonts.h"
#include "ui/app/ApplicationTheme.h"
#include "ui/app/ImportPaths.h"
#include "ui/app/MainWindow.h"
#include "ui/app/QuorvelApp.h"
#include "ui/dialogs/DialogHost.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

void _setupLogging() {
    AppLogging::install();
}

void nameApplication(const QString& name) {
    QCoreApplication::setApplicationName(name);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
}

// The window program's command line; `quorvel --help` prints it and the
// manual page is made from that text.
void describeCommandLine(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Puts an information frame with the camera facts and the maker's logo on photos."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("photos"),
                                 QStringLiteral("Photos to open (%1).").arg(PhotoFormats::formatNames()),
                                 QStringLiteral("[PHOTO...]"));
}

// Help and version are answered without a display, so that they work on a
// console and when the build makes the manual page.
bool asksOnlyForText(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        for (const char* option : {"-h", "--help", "-?", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

// The icon's renders compiled into the program, for a desktop whose icon
// theme does not have it (a build that is not installed).
QIcon bundledIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

int printText(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    nameApplication(QStringLiteral("quorvel"));
    QCommandLineParser parser;
    describeCommandLine(parser);
    parser.process(app); // prints the help or the version and exits
    return 0;
}

// The window's start: the remembered language, frame switch, starting
// preset and export options go into the service.
void restoreSettings(PhotoService& service) {
    if (const std::optional<QLocale> locale = AppSettings::locale())
        service.setSystemLocale(*locale);
    service.setShowWatermark(AppSettings::showFrame());
    service.setNewPhotoPreset(AppSettings::startingPreset());
    service.setExportOptions(AppSettings::exportOptions());
}

// From then on a change of the language, the frame switch or the export
// options is written as it happens.
void rememberSettings(PhotoService& service) {
    QObject::connect(&service, &PhotoService::changed, &service,
                     [&service, locale = service.systemLocale(), frame = service.showWatermark(),
                      options = service.exportOptions()]() mutable {
                         if (service.exportOptions() != options) {
                             options = service.exportOptions();
                             AppSettings::setExportOptions(options);
                         }
                         if (service.systemLocale() != locale) {
                             locale = service.systemLocale();
                             AppSettings::setLocale(locale);
                         }
                         if (service.showWatermark() != frame) {
                             frame = service.showWatermark();
                             AppSettings::setShowFrame(frame);
                         }
                     });
}

} // namespace

int main(int argc, char* argv[]) {
    if (asksOnlyForText(argc, argv))
        return printText(argc, argv);

    _setupLogging();
    QApplication app(argc, argv);
    nameApplication(QStringLiteral("Quorvel"));
    // The running window is matched to its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quorvel.Quorvel"));
    QCommandLineParser parser;
    describeCommandLine(parser);
    if (!parser.parse(QApplication::arguments())) {
        std::fprintf(stderr, "quorvel: %s\n", qPrintable(parser.errorText()));
        return 2;
    }
    AppPaths::moveOldConfig(QDir::currentPath());
    const AppSettings::StartCheck settingsCheck = AppSettings::checkAtStart();
    restoreSettings(PhotoService::instance());
    rememberSettings(PhotoService::instance());
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("io.github.quorvel.Quorvel"), bundledIcon()));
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
    if (settingsCheck != AppSettings::StartCheck::fine) {
        // Once the window is up, so the prompt has a window to sit on.
        QTimer::singleShot(0, home, [home, settingsCheck] {
            const QString path = AppSettings::filePath();
            DialogHost::instance().prompt(
                home->window(),
                settingsCheck == AppSettings::StartCheck::setAside
                    ? S::current().messageSettingsReset(path + QStringLiteral(".bak"))
                    : S::current().messageSettingsNotAFile(path),
                PromptIcon::Warning, 2);
        });
    }
    // "quorvel PHOTO...": a file manager's "Open with" and the desktop entry's
    // %F hand the photos over like this. They are imported once the window
    // is up, so a prompt about files of other types has the window behind it.
    const QStringList photos = parser.positionalArguments();
    if (!photos.isEmpty()) {
        QTimer::singleShot(0, home, [home, photos] {
            PhotoService& service = PhotoService::instance();
            ImportPaths::importChosen(
                service.photoSet(),
                [&service](const QStringList& paths) { service.loadSelectedFiles(paths); }, home, photos);
        });
    }
    return app.exec();
}
