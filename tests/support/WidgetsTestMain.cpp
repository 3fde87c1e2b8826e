#include "support/TestMain.h"

#include "ui/app/ApplicationFonts.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace quorvel::test {

int runWidgetTests(int argc, char** argv) {
    useOffscreenUnlessTold();
    isolateUserFiles();
    QApplication app(argc, argv);
    // The interface fonts, and the frame fonts with them.
    registerApplicationFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace quorvel::test
