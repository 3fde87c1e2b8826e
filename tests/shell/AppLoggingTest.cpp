/*
 * Checks that AppLogging::formatRecord joins the level name, a millisecond timestamp, the logger
 * and the message with colon and space, and how Qt message types map to level names, with debug
 * mapping to FINE.
 */
#include "core/util/AppLogging.h"

#include <gtest/gtest.h>

TEST(AppLogging, RecordIsLevelTimeLoggerMessageJoinedByColons) {
    const QDateTime time(QDate(2024, 3, 9), QTime(14, 5, 7, 120));
    EXPECT_EQ(AppLogging::formatRecord(QtDebugMsg, time, "PhotoService", "Select 3 files init process done."),
              "FINE: 2024-03-09 14:05:07.120: PhotoService: Select 3 files init process done.");
    EXPECT_EQ(AppLogging::levelName(QtWarningMsg), "WARNING");
    EXPECT_EQ(AppLogging::levelName(QtCriticalMsg), "SEVERE");
    EXPECT_EQ(AppLogging::levelName(QtInfoMsg), "INFO");
}
