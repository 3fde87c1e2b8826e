#include "support/TestMain.h"

#include "core/fonts/FontRegistry.h"
#include "core/util/AppLogging.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel::test {

void useOffscreenUnlessTold() {
    // A developer may run a test program on a real display to watch it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void isolateUserFiles() {
    static QTemporaryDir home;
    qputenv("QUORVEL_HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
}

int runCoreTests(int argc, char** argv) {
    isolateUserFiles();
    // Futures, network replies, translations and the image library's lookup
    // beside the program all need the application object.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

int runGuiTests(int argc, char** argv) {
    useOffscreenUnlessTold();
    isolateUserFiles();
    AppLogging::install();
    QGuiApplication app(argc, argv);
    FontRegistry::registerBundledFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace quorvel::test
