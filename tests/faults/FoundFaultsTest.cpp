// Faults found by the fuzzers and the sanitizer runs, each kept as a test.
#include <QProcess>

#include <gtest/gtest.h>

// Found by the sanitizer run: a program that ended while logo resizes were
// still running on the render threads crashed in its exit (the image
// decoders were gone before the render threads were done with them).
TEST(FoundFaults, LeavingWhileLogosAreResizedEndsCleanly) {
    for (int run = 0; run < 3; ++run) {
        QProcess program;
        program.start(QStringLiteral(QUORVEL_EXIT_DURING_RENDER), {});
        ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not end";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit)
            << "run " << run << ": " << program.readAllStandardError().right(2000).toStdString();
        EXPECT_EQ(program.exitCode(), 0) << "run " << run;
    }
}
