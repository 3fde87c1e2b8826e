/*
 * Runs one export. Photos are composed strictly in list order, and each composition starts only
 * after the previous one has delivered. Each result goes to a single-thread pool that writes it
 * atomically while the next photo is composed. Every failure, in composing or in writing, is
 * recorded by file name and reason in the shared ExportResult. The future returned by start
 * finishes only once the last photo has been composed and no write is still pending, and the
 * service's exportNum follows the position of the latest file written.
 */
#include "service/ExportRun.h"

#include "model/FrameKeys.h"
#include "service/TemplateComposer.h"

#include <QDir>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QtConcurrent>

Q_DECLARE_LOGGING_CATEGORY(lcPhotoService)

ExportRun::ExportRun(PhotoService& service, QString folder, QString namingOption, QObject* parent)
    : QObject(parent), _service(service), _folder(std::move(folder)), _namingOption(std::move(namingOption)) {
    // One writer thread keeps the files finishing in photo order.
    _writer.setMaxThreadCount(1);
}

QString ExportRun::targetPath(const QString& folder, const QString& namingOption, const QDate& date,
                              const QString& fileName, int position) {
    // Under this rule the path is the folder, a slash, the run's date as yyyy-MM-dd, a hyphen and
    // the file name.
    if (namingOption == FrameKeys::namingDatetimeFilename) {
        return folder + QLatin1Char('/') + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('-') +
               fileName;
    }
    if (namingOption == FrameKeys::namingFilenameNo) {
        return folder + QLatin1Char('/') + fileName + QLatin1Char('-') + QString::number(position);
    }
    return QString();
}

QString ExportRun::writeFileAtomically(const QString& path, const QByteArray& bytes) {
    // An unknown naming rule gives an empty path, which fails the photo here instead of writing
    // anywhere.
    if (path.isEmpty()) {
        return QStringLiteral("no target path");
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        // A short write discards the temporary file, so the target stays untouched.
        file.cancelWriting();
        return error;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return QString();
}

QFuture<ExportResult> ExportRun::start() {
    // exportNum restarts at 0 for this run, and onWritten raises it.
    _service.exportNum = 0;
    _date = QDate::currentDate(); // every file of the run carries the date it started
    _timer.start();
    _promise.start();
    composeNext();
    return _promise.future();
}

void ExportRun::composeNext() {
    // _position is one-based: it counts from 1 up to the list size, and one past that ends
    // composing.
    ++_position;
    // The list is read afresh at every step.
    if (_position > _service.imageList.size()) {
        _composingDone = true;
        qCDebug(lcPhotoService).noquote()
            << QStringLiteral("All Images export done, Process %1 iamges, total time:%2 s")
                   .arg(_service.imageList.size())
                   .arg(_timer.elapsed() / 1000.0, 0, 'f', 2);
        finishIfDone();
        return;
    }
    const int position = _position;
    const ImageDetailInfoPtr photo = _service.imageList.at(position - 1);
    const QString fileName = photo->basicEntity.fileName.isEmpty() ? QFileInfo(photo->file).fileName()
                                                                   : photo->basicEntity.fileName;
    const QString path = targetPath(_folder, _namingOption, _date, fileName, position);

    auto fail = [this, fileName](const QString& why) {
        qCWarning(lcPhotoService).noquote() << QStringLiteral("Export of %1 failed: %2").arg(fileName, why);
        _result.failed.append(fileName);
        _result.failedReasons.append(why);
    };

    // Each of the three handlers ends in composeNext, so the chain moves on one photo per
    // composition whether it succeeds or fails.
    createTemplateImage(photo, true)
        .then(this,
              [this, position, path, fileName, fail](const QByteArray& bytes) {
                  if (bytes.isEmpty()) {
                      // An empty composition is a failure, not an empty file.
                      fail(QStringLiteral("the framed image could not be composed"));
                  } else {
                      // This is counted before the write is queued, so finishIfDone cannot finish
                      // while the write is outstanding.
                      ++_pendingWrites;
                      QtConcurrent::run(&_writer, &ExportRun::writeFileAtomically, path, bytes)
                          .then(this, [this, position, path, fileName](const QString& error) {
                              onWritten(position, path, fileName, error);
                          });
                  }
                  composeNext();
              })
        .onFailed(this,
                  [this, fail](const std::exception& e) {
                      fail(QString::fromUtf8(e.what()));
                      composeNext();
                  })
        .onFailed(this, [this, fail]() {
            fail(QStringLiteral("the framed image could not be composed"));
            composeNext();
        });
}

void ExportRun::onWritten(int position, const QString& path, const QString& fileName, const QString& error) {
    --_pendingWrites;
    if (error.isEmpty()) {
        _result.written.append(path);
        // The single writer makes writes finish in photo order, so exportNum only rises.
        _service.exportNum = position;
        _service.notifyListeners();
    } else {
        qCWarning(lcPhotoService).noquote() << QStringLiteral("Writing %1 failed: %2").arg(path, error);
        _result.failed.append(fileName);
        _result.failedReasons.append(error);
    }
    finishIfDone();
}

void ExportRun::finishIfDone() {
    // Both the end of composing and each finished write call this, and whichever comes last
    // delivers the result.
    if (!_composingDone || _pendingWrites > 0) {
        return;
    }
    _promise.addResult(_result);
    _promise.finish();
}
