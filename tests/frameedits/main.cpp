/*
 * Runs the GoogleTest suite under an offscreen Qt GUI application, with logging installed first
 * and the bundled fonts registered before any test runs.
 */
#include "service/AppLogging.h"
#include "service/FontRegistry.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    AppLogging::install();
    QGuiApplication app(argc, argv);
    FontRegistry::registerBundledFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
