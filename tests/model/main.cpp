#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Network replies, futures and the logo resources need a running Qt core.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
