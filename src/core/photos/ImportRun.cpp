#include "core/photos/ImportRun.h"

#include "core/files/RegularFile.h"
#include "core/frame/FrameKeys.h"
#include "core/imagebridge/ImageExTool.h"
#include "core/imagebridge/ImageLimits.h"
#include "core/util/MemoryBudget.h"

#include <QLoggingCategory>
#include <QThread>
#include <QtConcurrent>

#include <algorithm>
#include <exception>

Q_DECLARE_LOGGING_CATEGORY(lcPhotoService)

ImportRun::ImportRun(QList<PhotoPtr> records, QObject* parent)
    : QObject(parent), _records(std::move(records)),
      _budget(std::make_shared<MemoryBudget>(MemoryBudget::kPhotoWork)) {}

ImportRun::~ImportRun() {
    // Workers only touch their own copies; wait so none outlives the pool.
    _pool.waitForDone();
}

int ImportRun::poolSize(int processors) {
    return std::max(2, processors / 3);
}

namespace {

// An ISO media file other than Canon's CR3: HEIC, HEIF, AVIF. The image
// library decodes these whole, with no shrink-on-load.
bool isHeifFile(const QByteArray& bytes) {
    return bytes.size() >= 12 && bytes.mid(4, 4) == "ftyp" && bytes.mid(8, 4) != "crx ";
}

} // namespace

Reason ImportRun::problemReason(const QVariantMap& info) {
    const QString problem = info.value(QStringLiteral("problem")).toString();
    if (problem == QLatin1String("truncated"))
        return Reason(Reason::Key::photoTruncated);
    if (problem == QLatin1String("damaged"))
        return Reason(Reason::Key::photoDamaged);
    if (problem == QLatin1String("noLargePreview"))
        return Reason(Reason::Key::noLargePreview);
    if (problem == QLatin1String("tooLarge")) {
        const qint64 width = info.value(QStringLiteral("width")).toLongLong();
        const qint64 height = info.value(QStringLiteral("height")).toLongLong();
        return width > 0 && height > 0 ? ImageLimits::photoTooLarge(width, height)
                                       : ImageLimits::photoTooLarge();
    }
    return {};
}

qint64 ImportRun::thumbnailBytes(const QByteArray& file, const QVariantMap& header) {
    // The file is read and handed to the library, which may copy it once.
    qint64 bytes = 2 * qint64(file.size());
    // A photo refused by its header is never decoded.
    if (header.value(QStringLiteral("format")).toString() == QLatin1String("heif") &&
        !header.contains(QStringLiteral("problem"))) {
        const qint64 width = header.value(QStringLiteral("width")).toLongLong();
        const qint64 height = header.value(QStringLiteral("height")).toLongLong();
        if (width > 0 && height > 0)
            bytes += std::min(width * height, ImageLimits::kMaxHeifPixels) * ImageLimits::kHeifBytesPerPixel;
    }
    return bytes;
}

ThumbnailResult ImportRun::processImageThumbnailBytes(const QString& file, MemoryBudget* budget) {
    ThumbnailResult result;
    QVariantMap infoMap;
    // Only a regular file is opened, up to the photo size limit: a pipe
    // would block this worker for good, /dev/zero would fill the memory.
    const FileRead read = RegularFile::read(file, RegularFile::kPhotoLimit);
    try {
        if (!read.ok()) {
            result.error = read.error;
        } else {
            // A HEIF photo's declared size, read from its header (no target
            // size: nothing is decoded), says what its decode will hold.
            QVariantMap header;
            if (budget && isHeifFile(read.bytes))
                header = ImageExTool::compressImage(read.bytes, 0, 0, 90).srcImageInfoMap;
            const MemoryReservation reservation(budget, thumbnailBytes(read.bytes, header));
            // The library turns the picture upright itself while it shrinks it,
            // so the full-size photo is never decoded just to be turned.
            CompressImageResult compressed = ImageExTool::compressImage(read.bytes, kThumbnailWidth, 0, 90);
            const qint64 width = compressed.srcImageInfoMap.value(QStringLiteral("width")).toLongLong();
            const qint64 height = compressed.srcImageInfoMap.value(QStringLiteral("height")).toLongLong();
            if (compressed.imageBytes.isEmpty() && problemReason(compressed.srcImageInfoMap).isEmpty() &&
                width > 0 && height > kThumbnailMaxHeight * width / kThumbnailWidth &&
                ImageLimits::fits(width, height)) {
                // Too narrow for a thumbnail of the usual width: one of the
                // usual height instead.
                compressed = ImageExTool::compressImage(
                    read.bytes, 0, static_cast<int>(std::min<qint64>(height, kThumbnailMaxHeight)), 90);
            }
            infoMap = compressed.srcImageInfoMap;
            result.thumbnail.bytes = compressed.imageBytes;
            result.ok = !compressed.imageBytes.isEmpty();
            if (!result.ok) {
                result.error = problemReason(infoMap);
                if (result.error.isEmpty())
                    result.error = Reason(Reason::Key::photoNotDecoded);
            }
        }
    } catch (const std::exception& e) {
        result.error = Reason::plain(QString::fromUtf8(e.what()));
        result.thumbnail.bytes.clear();
    }
    // The file's own size on disk is what the photographer knows it by; size
    // and time come from the file that was read, so a later change shows.
    std::optional<QDateTime> modified;
    if (read.modified.isValid()) {
        modified = read.modified;
    }
    result.basicEntity.initExifData(infoMap, modified, std::max<qint64>(read.size, 0), file);
    const PhotoBasicEntity& entity = result.basicEntity;
    if (!result.ok && entity.width && entity.height && !ImageLimits::fits(*entity.width, *entity.height)) {
        result.error = ImageLimits::photoTooLarge(*entity.width, *entity.height);
    }
    result.thumbnail.error = result.ok ? Reason() : result.error;
    return result;
}

void ImportRun::start() {
    _timer.start();
    const int size = poolSize(QThread::idealThreadCount());
    _pool.setMaxThreadCount(size);
    qCDebug(lcPhotoService).noquote()
        << QStringLiteral("compressImageForThumbnail() begin pool size：%1").arg(size);
    _doneCounter = 0;
    for (int i = 0; i < _records.size(); ++i) {
        const QString file = _records.at(i)->file;
        QtConcurrent::run(&_pool, [file, budget = _budget] {
            return processImageThumbnailBytes(file, budget.get());
        }).then(this, [this, i](const ThumbnailResult& result) { onAnswer(i, result); });
    }
    qCDebug(lcPhotoService).noquote()
        << QStringLiteral("%1 photos queued for thumbnails").arg(_records.size());
}

void ImportRun::onAnswer(int index, const ThumbnailResult& result) {
    ++_doneCounter;
    const PhotoPtr& record = _records.at(index);
    ImageThumbnail thumbnail = result.thumbnail;
    if (!result.ok) {
        qCWarning(lcPhotoService).noquote()
            << QStringLiteral("Thumbnail of %1 failed: %2").arg(record->file, result.error.text());
        // The tile and the preview say so instead of "Loading" for ever.
        thumbnail.bytes.clear();
        thumbnail.error = result.error.isEmpty() ? Reason(Reason::Key::photoNotDecoded) : result.error;
        ++_unreadable;
    }
    record->setRead(std::move(thumbnail), result.basicEntity);
    Q_EMIT photoRead(record, index);
    if (_doneCounter % 5 == 0)
        Q_EMIT batchRead();
    qCDebug(lcPhotoService).noquote() << QStringLiteral("%1 DONE").arg(index);

    if (_doneCounter == _records.size()) {
        qCDebug(lcPhotoService).noquote() << QStringLiteral("Processed %1 photos, total time: %2 s")
                                                 .arg(_records.size())
                                                 .arg(_timer.elapsed() / 1000.0, 0, 'f', 2);
        Q_EMIT finished(int(_records.size()), _unreadable);
    }
}
