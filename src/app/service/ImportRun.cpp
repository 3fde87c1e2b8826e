/*
 * Imports a batch of photo records by making each thumbnail on a private thread pool and applying
 * the answers on this object's thread. Workers read the file, shrink it and collect its metadata
 * into a ThumbnailResult without touching shared state. onAnswer then writes that result into the
 * record at the answer's index, selects the first photo when nothing is selected yet and notifies
 * the service's views. When the last answer arrives, it clears processingThumbnail, emits
 * importEnded with the unreadable count and emits done.
 */
#include "service/ImportRun.h"

#include "extra/ImageExTool.h"
#include "model/FrameKeys.h"
#include "service/PhotoService.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>
#include <QtConcurrent>

#include <algorithm>
#include <exception>

Q_DECLARE_LOGGING_CATEGORY(lcPhotoService)

ImportRun::ImportRun(PhotoService& service, QList<ImageDetailInfoPtr> records, QObject* parent)
    : QObject(parent), _service(service), _records(std::move(records)) {}

ImportRun::~ImportRun() {
    // Workers only touch their own copies; wait so none outlives the pool.
    _pool.waitForDone();
}

// With 12 processors this gives 4 workers; with 4 processors it gives 2.
int ImportRun::poolSize(int processors) {
    return std::max(2, processors / 3);
}

ThumbnailResult ImportRun::processImageThumbnailBytes(const QString& file) {
    ThumbnailResult result;
    const QFileInfo info(file);
    QVariantMap infoMap;
    // The file's own size on disk is what the photographer knows it by.
    const qint64 size = info.exists() ? info.size() : 0;
    const QDateTime modified = info.lastModified();
    try {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            result.error = QStringLiteral("cannot read the file: ") + in.errorString();
        } else {
            const QByteArray bytes = in.readAll();
            // The library turns the picture upright itself while it shrinks it,
            // so the full-size photo is never decoded just to be turned.
            const CompressImageResult compressed = ImageExTool::compressImage(bytes, 300, 0, 90);
            infoMap = compressed.srcImageInfoMap;
            result.thumbnail.bytes = compressed.imageBytes;
            // An empty result counts as a decode failure even when nothing was thrown.
            result.ok = !compressed.imageBytes.isEmpty();
            if (!result.ok) {
                result.error = QStringLiteral("the image library could not decode the photo");
            }
        }
    } catch (const std::exception& e) {
        result.error = QString::fromUtf8(e.what());
        result.thumbnail.bytes.clear();
    }
    // This runs even when reading failed, with an empty infoMap, so an unreadable photo still gets
    // a basic entity built from its path, size and modification time.
    result.basicEntity.initExifData(infoMap, modified, size, file);
    return result;
}

void ImportRun::start() {
    _service.processingThumbnail = true;
    _timer.start();
    const int size = poolSize(QThread::idealThreadCount());
    _pool.setMaxThreadCount(size);
    qCDebug(lcPhotoService).noquote()
        << QStringLiteral("compressImageForThumbnail() begin pool size：%1").arg(size);
    _doneCounter = 0;
    for (int i = 0; i < _records.size(); ++i) {
        const QString file = _records.at(i)->file;
        QtConcurrent::run(&_pool, &ImportRun::processImageThumbnailBytes, file)
            .then(this, [this, i](const ThumbnailResult& result) { onAnswer(i, result); });
    }
    qCDebug(lcPhotoService).noquote()
        << QStringLiteral("%1 photos queued for thumbnails").arg(_records.size());
}

void ImportRun::onAnswer(int index, const ThumbnailResult& result) {
    // An abandoned run drops late answers without counting them.
    if (_abandoned) {
        return;
    }
    ++_doneCounter;
    const ImageDetailInfoPtr& record = _records.at(index);
    record->thumbnail = result.thumbnail;
    record->basicEntity = result.basicEntity;
    if (!result.ok) {
        qCWarning(lcPhotoService).noquote()
            << QStringLiteral("Thumbnail of %1 failed: %2").arg(record->file, result.error);
        // The tile and the preview say so instead of "Loading" for ever.
        record->thumbnail.bytes.clear();
        record->thumbnail.error =
            result.error.isEmpty() ? QStringLiteral("the photo could not be decoded") : result.error;
        ++_unreadable;
    }
    // Only the first record, and only while nothing is selected, triggers a selection; the
    // QPointer keeps the continuation from touching a destroyed service.
    if (index == 0 && _service.selectFileIndex == -1) {
        QPointer<PhotoService> service(&_service);
        _service.setSelectFileIndex(0).then(&_service, [service](ImageDetailInfoPtr) {
            if (service) {
                service->notifyListeners();
            }
        });
    } else {
        // Otherwise the record's border settings are set up from the fresh showInfo.
        record->borderSettingInfo.setSelectLogo(FrameKeys::othersLogo);
        record->borderSettingInfo.initData(record->basicEntity.showInfo);
    }
    // Views refresh on every fifth answer: 12 photos notify at 5 and 10, then once more at 12 from
    // the final block.
    if (_doneCounter % 5 == 0) {
        _service.notifyListeners();
    }
    qCDebug(lcPhotoService).noquote() << QStringLiteral("%1 DONE").arg(index);

    // The counter reaches the record count only once, when every queued worker has answered.
    if (_doneCounter == _records.size()) {
        _service.processingThumbnail = false;
        _service.notifyListeners();
        Q_EMIT _service.importEnded(int(_records.size()), _unreadable);
        qCDebug(lcPhotoService).noquote() << QStringLiteral("Processed %1 photos, total time: %2 s")
                                                 .arg(_records.size())
                                                 .arg(_timer.elapsed() / 1000.0, 0, 'f', 2);
        Q_EMIT done();
    }
}
