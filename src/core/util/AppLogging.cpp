/*
 * Routes every Qt log record to one sink chosen at start. install() reads QUORVEL_LOG: "-" wraps
 * standard error and any other non-empty value opens that file for appending. It then enables
 * debug output for all categories except Qt's own and installs handler. handler builds each line
 * with formatRecord, which takes the level from levelName, and writes and flushes it under a
 * mutex. When no sink was opened, every record is dropped.
 */
#include "core/util/AppLogging.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace {

// Created once by install() and kept for the life of the program; null when QUORVEL_LOG is unset
// or its target could not be opened.
QFile* g_sink = nullptr;
QMutex g_sinkMutex;

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!g_sink) {
        return; // nowhere to write: the record is dropped
    }
    const QString logger =
        context.category ? QString::fromLatin1(context.category) : QStringLiteral("default");
    const QString line =
        AppLogging::formatRecord(type, QDateTime::currentDateTime(), logger, message) + QLatin1Char('\n');
    // Formatting happens outside the lock; only the write and flush are serialised, so lines from
    // different threads never interleave.
    QMutexLocker lock(&g_sinkMutex);
    g_sink->write(line.toUtf8());
    g_sink->flush();
}

} // namespace

namespace AppLogging {

QString levelName(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("FINE");
    case QtInfoMsg:
        return QStringLiteral("INFO");
    case QtWarningMsg:
        return QStringLiteral("WARNING");
    case QtCriticalMsg:
    case QtFatalMsg:
        return QStringLiteral("SEVERE");
    }
    // Reached only for a value outside the listed message types.
    return QStringLiteral("INFO");
}

QString formatRecord(QtMsgType type, const QDateTime& time, const QString& logger, const QString& message) {
    return QStringList{levelName(type), time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), logger,
                       message}
        .join(QStringLiteral(": "));
}

void install() {
    const QString target = qEnvironmentVariable("QUORVEL_LOG");
    if (target == QStringLiteral("-")) {
        g_sink = new QFile();
        // Unbuffered, so each record reaches standard error as soon as it is written.
        if (!g_sink->open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            delete g_sink;
            g_sink = nullptr;
        }
    } else if (!target.isEmpty()) {
        g_sink = new QFile(target);
        if (!g_sink->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            // Reported straight to standard error because there is no log yet; the program carries
            // on without one.
            std::fprintf(stderr, "Quorvel: cannot write the log file %s\n", qPrintable(target));
            delete g_sink;
            g_sink = nullptr;
        }
    }
    // Every level of the program's own loggers; Qt's internal ones stay quiet.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true\nqt.*.debug=false\nqt.*.info=false"));
    // Installed even without a sink, so records are dropped rather than printed by Qt's default
    // handler.
    qInstallMessageHandler(handler);
}

} // namespace AppLogging
