#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The program's log output: every record of every named logger is formatted as
// "LEVEL: time: logger: message". Records are written nowhere unless the
// environment variable QUORVEL_LOG names a file, or "-" for standard error.
namespace AppLogging {

// Installs the message handler and enables every level of the program's own
// loggers (Qt's internal categories keep their defaults).
void install();

// The level names of the records: FINE, INFO, WARNING, SEVERE.
QString levelName(QtMsgType type);

QString formatRecord(QtMsgType type, const QDateTime& time, const QString& logger, const QString& message);

} // namespace AppLogging
