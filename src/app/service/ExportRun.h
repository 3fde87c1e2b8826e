#pragma once

#include "service/PhotoService.h"

#include <QDate>
#include <QElapsedTimer>
#include <QObject>
#include <QPromise>
#include <QThreadPool>

// One export run: composes the photos strictly one after another and writes
// each result atomically off the UI thread while the next one is composed.
class ExportRun : public QObject {
    Q_OBJECT
public:
    ExportRun(PhotoService& service, QString folder, QString namingOption, QObject* parent = nullptr);

    // The target path of photo number position (from 1) under a naming rule;
    // empty for an unknown rule.
    static QString targetPath(const QString& folder, const QString& namingOption, const QDate& date,
                              const QString& fileName, int position);

    // Writes bytes to path through a temporary file renamed over the target,
    // so a failed write never leaves a partial or empty file. Returns the
    // error text, empty on success.
    static QString writeFileAtomically(const QString& path, const QByteArray& bytes);

    QFuture<ExportResult> start();

private:
    void composeNext();
    void onWritten(int position, const QString& path, const QString& fileName, const QString& error);
    void finishIfDone();

    PhotoService& _service;
    QString _folder;
    QString _namingOption;
    QDate _date;
    QElapsedTimer _timer;
    QThreadPool _writer;
    int _position = 0;
    int _pendingWrites = 0;
    bool _composingDone = false;
    ExportResult _result;
    QPromise<ExportResult> _promise;
};
