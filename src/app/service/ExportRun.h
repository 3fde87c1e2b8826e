#pragma once

#include "service/PhotoService.h"

#include <QDate>
#include <QElapsedTimer>
#include <QObject>
#include <QPromise>
#include <QSet>
#include <QThreadPool>

#include <functional>
#include <optional>
#include <utility>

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

    // The path with " (number)" before its extension: "a/IMG_0001 (2).JPG".
    static QString numberedPath(const QString& path, int number);

    QFuture<ExportResult> start();

    // A file's identity (device and inode); none when it does not exist.
    using FileId = std::pair<quint64, quint64>;
    static std::optional<FileId> fileIdOf(const QString& path);

private:
    void composeNext();
    // mayRefresh: a photo whose file changed since the import is read again
    // and composed once more; changed again, it fails.
    void compose(int position, const ImageDetailInfoPtr& photo, bool mayRefresh);
    void refreshChangedPhoto(int position, const ImageDetailInfoPtr& photo,
                             const std::function<void(const QString&)>& fail);
    // The path, numbered when an earlier photo of this run took its name.
    QString takeTargetPath(const QString& path);
    void onWritten(int position, const QString& path, const QString& fileName, const QString& error);
    void finishIfDone();

    PhotoService& _service;
    QString _folder;
    QString _namingOption;
    QDate _date;
    ExportOptions _options;
    QElapsedTimer _timer;
    QThreadPool _writer;
    QSet<QString> _taken;    // target paths of this run, case-folded
    QSet<FileId> _originals; // the imported photos' files
    int _position = 0;
    int _pendingWrites = 0;
    bool _composingDone = false;
    ExportResult _result;
    QPromise<ExportResult> _promise;
};
