#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The bridge looks for the library beside the program, which needs the
    // application object.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
