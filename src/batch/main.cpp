// quorvel-batch: frames and exports photos, or prints what a frame would
// print, without a window. It drives the very same import and export as the
// desktop program.
#include "BatchRunner.h"
#include "QuorvelVersion.h"
#include "StopSignals.h"
#include "core/files/AppPaths.h"
#include "core/files/FilePath.h"
#include "core/fonts/FontRegistry.h"
#include "core/util/AppLogging.h"

#include <QDir>

#include <QGuiApplication>

int main(int argc, char* argv[]) {
    // Text is measured and painted like in the window, but nothing is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    AppLogging::install();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("quorvel-batch"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    FontRegistry::registerBundledFonts();
    // The frames match custom logos too; an old config/ here moves to the data folder.
    AppPaths::moveOldConfig(QDir::currentPath());
    // Ctrl+C and friends leave no half-written files behind.
    StopSignals stopSignals;
    // The arguments as bytes (Qt has taken its own out of argv): a photo
    // whose name is not UTF-8 is still found.
    return BatchRunner::run(FilePath::fromArguments(argc, argv));
}
