#include "core/export/ExportRun.h"

#include "core/export/ExportMark.h"
#include "core/files/AtomicFile.h"
#include "core/files/FilePath.h"
#include "core/frame/FrameKeys.h"
#include "core/i18n/S.h"
#include "core/imagebridge/ImageLimits.h"
#include "core/photos/ImportRun.h"
#include "core/render/RenderError.h"
#include "core/render/RenderThreads.h"
#include "core/render/TemplateComposer.h"

#include <QDir>
#include <QLoggingCategory>
#include <QThread>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>

#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_LOGGING_CATEGORY(lcPhotoService)

ExportRun::ExportRun(ExportService& exports, QString folder, QString namingOption, QList<PhotoPtr> photos,
                     QObject* parent)
    : QObject(parent), _exports(exports), _folder(std::move(folder)), _namingOption(std::move(namingOption)),
      _photos(std::move(photos)) {
    // One writer thread keeps the files finishing in photo order.
    _writer.setMaxThreadCount(1);
}

namespace {

// The name without its extension, and the extension the written file gets.
// Exports are always JPEG: a JPEG keeps its own extension in its letter case
// ("DSC_0042.JPG"), anything else (a HEIC, a name without extension) gets
// ".jpg", so that the file opens as a picture.
struct NameParts {
    QString stem;
    QString extension; // with its dot
};

NameParts splitName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot that starts the name (".hidden") is no extension.
    if (dot > 0) {
        const QString extension = fileName.mid(dot);
        const QString lower = extension.toLower();
        if (lower == QLatin1String(".jpg") || lower == QLatin1String(".jpeg") ||
            lower == QLatin1String(".jpe"))
            return {fileName.left(dot), extension};
        // Another extension names the input's format, not the JPEG written.
        return {fileName.left(dot), QStringLiteral(".jpg")};
    }
    return {fileName, QStringLiteral(".jpg")};
}

// The photo's file name as reports give it.
QString exportedFileName(const ImageDetailInfo& photo) {
    return photo.basicEntity.fileName.isEmpty() ? QFileInfo(photo.file).fileName()
                                                : photo.basicEntity.fileName;
}

} // namespace

QString ExportRun::targetPath(const QString& folder, const QString& namingOption, const QDate& date,
                              const QString& fileName, int number, const QDate& shootingDate) {
    const NameParts name = splitName(fileName);
    const auto dated = [&](const QDate& day) {
        return folder + QLatin1Char('/') + day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('-') +
               name.stem + name.extension;
    };
    if (namingOption == FrameKeys::namingDatetimeFilename)
        return dated(date);
    if (namingOption == FrameKeys::namingShootdateFilename)
        // A photo that says nothing of its day (no EXIF date, no file time)
        // still gets a dated name rather than none: the run's.
        return dated(shootingDate.isValid() ? shootingDate : date);
    if (namingOption == FrameKeys::namingFilenameNo) {
        return folder + QLatin1Char('/') + name.stem + QLatin1Char('-') + QString::number(number) +
               name.extension;
    }
    return QString();
}

QDate ExportRun::shootingDateOf(const PhotoBasicEntity& photo) {
    if (photo.shootDateTime && photo.shootDateTime->isValid())
        return photo.shootDateTime->date();
    if (photo.lastModified && photo.lastModified->isValid())
        return photo.lastModified->date();
    return {};
}

int ExportRun::photoCount() const {
    return int(_photos.isEmpty() ? _exports.allPhotos().size() : _photos.size());
}

PhotoPtr ExportRun::photoAt(int position) const {
    return _photos.isEmpty() ? _exports.allPhotos().value(position - 1) : _photos.value(position - 1);
}

int ExportRun::numberOf(int position) const {
    if (_photos.isEmpty())
        return position;
    // Written alone, a photo keeps the number an export of all would give it.
    const qsizetype index = _exports.allPhotos().indexOf(photoAt(position));
    return index >= 0 ? int(index) + 1 : position;
}

std::optional<ExportRun::FileId> ExportRun::fileIdOf(const QString& path) {
    struct stat info {};
    if (::stat(FilePath::toNative(path).constData(), &info) != 0)
        return std::nullopt;
    return FileId{static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino)};
}

Reason ExportRun::writeFileAtomically(const QString& path, const QByteArray& bytes) {
    return AtomicFile::write(path, bytes);
}

QString ExportRun::numberedPath(const QString& path, int number) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot that starts the name (".hidden") is no extension.
    const qsizetype at = dot > slash + 1 ? dot : path.size();
    return path.left(at) + QStringLiteral(" (%1)").arg(number) + path.mid(at);
}

ExportRun::Target ExportRun::inspectTarget(const QString& path) const {
    const QByteArray native = FilePath::toNative(path);
    struct stat entry {};
    if (::lstat(native.constData(), &entry) != 0)
        return Target::free; // a folder that cannot be read says so when the file is written
    // By identity: a link, a hard link or another letter case on a vfat card
    // names the same file.
    if (const std::optional<FileId> id = fileIdOf(path); id && _originals.contains(*id))
        return Target::original;
    // Links, folders, pipes and devices are never replaced, nor files that
    // are not ours.
    if (!S_ISREG(entry.st_mode))
        return Target::foreign;
    if ((entry.st_mode & 0222) == 0 || ::access(native.constData(), W_OK) != 0)
        return Target::readOnly;
    return ExportMark::fileIsMarked(path) ? Target::ours : Target::foreign;
}

ExportRun::Placement ExportRun::place(const QString& plain, const QByteArray& composed) {
    Placement placement;
    if (plain.isEmpty()) {
        placement.error = AtomicFile::write(plain, composed);
        return placement;
    }
    const QByteArray bytes = ExportMark::marked(composed);
    // Far more than a folder holds of one photo's names; a bound all the same.
    constexpr int maxNumber = 10000;
    int lookedAgain = 0;
    for (int number = 1; number <= maxNumber; ++number) {
        const QString candidate = number == 1 ? plain : numberedPath(plain, number);
        // Case-insensitively: on vfat and exFAT cards IMG_0001.JPG and
        // img_0001.jpg are one file.
        const QString folded = candidate.toCaseFolded();
        std::optional<ExportRename::Reason> reason;
        Target target = Target::free;
        if (_taken.contains(folded)) {
            reason = ExportRename::Reason::sameNameInRun;
        } else {
            target = inspectTarget(candidate);
            if (target == Target::original) {
                // An export into the photos' own folder never replaces one
                // of them: that photo fails, the original stays.
                placement.path = candidate;
                placement.keptOriginal = true;
                return placement;
            }
            if (target == Target::foreign)
                reason = ExportRename::Reason::foreignFile;
            else if (target == Target::readOnly)
                reason = ExportRename::Reason::readOnlyFile;
        }
        if (reason) {
            if (!placement.renamed)
                placement.renamed = reason;
            continue;
        }
        bool existed = false;
        const Reason error = AtomicFile::write(
            candidate, bytes,
            target == Target::ours ? AtomicFile::IfExists::replace : AtomicFile::IfExists::keep, &existed);
        if (existed && ++lookedAgain < 100) {
            // Made by someone else since it was looked at: look again.
            --number;
            continue;
        }
        _taken.insert(folded);
        placement.path = candidate;
        placement.error = error;
        if (number == 1)
            placement.renamed.reset();
        return placement;
    }
    placement.path = plain;
    placement.error = Reason(Reason::Key::noFreeFileName, {plain, QString::number(maxNumber)});
    return placement;
}

namespace {

// 0: one photo per processor.
std::atomic<int> photosAtOnceForTesting{0};

} // namespace

int ExportRun::photosAtOnce() {
    if (const int forced = photosAtOnceForTesting.load())
        return forced;
    bool ok = false;
    const int configured = qEnvironmentVariableIntValue("QUORVEL_EXPORT_PHOTOS_AT_ONCE", &ok);
    if (ok && configured >= 1)
        return std::min(configured, 64);
    return std::max(1, QThread::idealThreadCount());
}

void ExportRun::setPhotosAtOnceForTesting(int count) {
    photosAtOnceForTesting.store(std::max(0, count));
}

qint64 ExportRun::estimatedBytes(const Photo& photo, const ExportOptions& options) {
    const PhotoBasicEntity& entity = photo.basicEntity;
    const qint64 file = entity.fileSize.value_or(0);
    if (!entity.width || !entity.height || *entity.width <= 0 || *entity.height <= 0)
        return 2 * file;
    const FrameGeometry geometry = chosenFrameGeometry(
        photo.templateSettingInfo, QSize(*entity.width, *entity.height), keptDataGrid(entity));
    const QSize canvas =
        options.placeOnCanvas(QSize(geometry.canvasWidth, geometry.canvasHeight), geometry.blockGrid).canvas;
    // Four bytes a pixel: the decoded canvas, and room for the photo decoded
    // whole where it must be read twice (turned, or blended under the texts).
    // Sizes beyond what the library handles fail before anything is decoded.
    const qint64 pixels = std::min<qint64>(qint64(canvas.width()) * canvas.height(), kMemoryBudget / 4);
    qint64 bytes = 4 * pixels;
    if (options.keepsJpegData() && entity.jpegBlockGrid) {
        // A kept photo's coefficients are held whole: two bytes a sample,
        // six a pixel without chroma subsampling (an 8 x 8 grid).
        const qint64 photoPixels =
            std::min<qint64>(qint64(*entity.width) * *entity.height, kMemoryBudget / 6);
        const int perPixel = entity.jpegBlockGrid->width() * entity.jpegBlockGrid->height() <= 64 ? 6 : 4;
        bytes = std::max(bytes, perPixel * photoPixels);
    }
    // The file read and the file written are held as bytes too.
    bytes += 2 * file;
    // A HEIF photo is decoded whole, with no shrink-on-load, whatever the
    // long edge: its decode counts beside the canvas.
    if (entity.format == QLatin1String("heif"))
        bytes += std::min<qint64>(qint64(*entity.width) * *entity.height, ImageLimits::kMaxHeifPixels) *
                 ImageLimits::kHeifBytesPerPixel;
    return bytes;
}

QFuture<ExportResult> ExportRun::start() {
    // Observers hear of the run's first written photo, not of its start.
    _exports._progress = 0;
    _date = QDate::currentDate();  // every file of the run carries the date it started
    _options = _exports.options(); // and every photo the options chosen then
    _photosAtOnce = photosAtOnce();
    _timer.start();
    // The imported photos' files, by identity rather than by name: a link, a
    // hard link or another letter case on a vfat card names the same file.
    for (const PhotoPtr& photo : _exports.allPhotos()) {
        if (const std::optional<FileId> id = fileIdOf(photo->file))
            _originals.insert(*id);
    }
    _promise.start();
    // What an interrupted earlier run left in the folder goes first, on the
    // writer thread (before any write of this run).
    _writer.start([folder = _folder] {
        const int removed = AtomicFile::removeLeftovers(folder);
        if (removed > 0)
            qCInfo(lcPhotoService).noquote()
                << QStringLiteral("Removed %1 unfinished files of an earlier export from %2")
                       .arg(removed)
                       .arg(folder);
    });
    startMore();
    return _promise.future();
}

void ExportRun::cancel() {
    if (_canceled || _finished)
        return;
    _canceled = true;
    _stopWriting->store(true);
    qCInfo(lcPhotoService).noquote() << QStringLiteral("Export canceled after %1 of %2 photos started")
                                            .arg(_nextStart - 1)
                                            .arg(photoCount());
    // Composed photos waiting for an earlier one are not written.
    for (const Outcome& outcome : std::as_const(_ready))
        _heldBytes -= outcome.bytes.size();
    _ready.clear();
    finishIfDone();
}

void ExportRun::startMore() {
    while (!_canceled && !_startingDone && _underWay < _photosAtOnce) {
        // The list is read afresh at every step.
        if (_nextStart > photoCount()) {
            _startingDone = true;
            qCDebug(lcPhotoService).noquote()
                << QStringLiteral("All photos of the export started, %1 photos, %2 s")
                       .arg(photoCount())
                       .arg(_timer.elapsed() / 1000.0, 0, 'f', 2);
            finishIfDone();
            return;
        }
        const PhotoPtr photo = photoAt(_nextStart);
        if (photo->thumbnail.unreadable()) {
            // The import found it unreadable: its reason stands, and it is
            // neither read again nor counted as a failure of this run.
            const int position = _nextStart++;
            _ready.insert(position,
                          Outcome{exportedFileName(*photo), {}, photo->thumbnail.error, true, false, {}});
            deliverReady();
            continue;
        }
        const qint64 bytes = estimatedBytes(*photo, _options);
        // One photo at least is always under way, however large.
        if (_underWay > 0 && _heldBytes + bytes > kMemoryBudget)
            return;
        const int position = _nextStart++;
        ++_underWay;
        _reserved.insert(position, bytes);
        _heldBytes += bytes;
        compose(position, photo, true);
    }
}

void ExportRun::compose(int position, const PhotoPtr& photo, bool mayRefresh) {
    const QString fileName = exportedFileName(*photo);
    auto fail = [this, position, fileName](const Reason& why) {
        composed(position, {fileName, {}, why, false, false, {}});
    };

    createExportImage(photo, _options)
        .then(this,
              [this, position, photo, fileName, fail](const ExportedFrame& frame) {
                  if (frame.bytes.isEmpty()) {
                      // An empty composition is a failure, not an empty file.
                      fail(Reason(Reason::Key::frameNotComposed));
                      return;
                  }
                  composed(position, {fileName,
                                      frame.bytes,
                                      {},
                                      false,
                                      frame.lossless,
                                      photo->templateSettingInfo.logoProblem});
              })
        .onFailed(this,
                  [this, position, photo, mayRefresh, fail](const PhotoChangedError& changed) {
                      if (!mayRefresh) {
                          fail(Reason(Reason::Key::photoChangedDuringExport));
                          return;
                      }
                      qCInfo(lcPhotoService).noquote() << QString::fromUtf8(changed.what()) << photo->file;
                      refreshChangedPhoto(position, photo, fail);
                  })
        .onFailed(this, [fail](const RenderError& e) { fail(e.reason()); })
        .onFailed(this, [fail](const std::exception& e) { fail(Reason::plain(QString::fromUtf8(e.what()))); })
        .onFailed(this, [fail]() { fail(Reason(Reason::Key::frameNotComposed)); });
}

void ExportRun::composed(int position, Outcome outcome) {
    --_underWay;
    if (_canceled) {
        // Composed after the user stopped the run: not written.
        _heldBytes -= _reserved.take(position);
        finishIfDone();
        return;
    }
    // The estimate gives way to what the result really holds.
    _heldBytes += outcome.bytes.size() - _reserved.take(position);
    _ready.insert(position, std::move(outcome));
    deliverReady();
    startMore();
    finishIfDone();
}

void ExportRun::deliverReady() {
    for (auto next = _ready.find(_nextDelivery); next != _ready.end(); next = _ready.find(_nextDelivery)) {
        const Outcome outcome = next.value();
        _ready.erase(next);
        deliver(_nextDelivery++, outcome);
    }
}

void ExportRun::deliver(int position, const Outcome& outcome) {
    const QString& fileName = outcome.fileName;
    const Reason& error = outcome.error;
    ++_pendingWrites;
    if (!error.isEmpty()) {
        _heldBytes -= outcome.bytes.size();
        if (outcome.skipped)
            qCInfo(lcPhotoService).noquote()
                << QStringLiteral("Export skips %1, which could not be read: %2").arg(fileName, error.text());
        else
            qCWarning(lcPhotoService).noquote()
                << QStringLiteral("Export of %1 failed: %2").arg(fileName, error.text());
        // Reported through the writer, behind the writes of the photos
        // before it, so that every photo is reported in order.
        const Outcome reported{fileName, {}, error, outcome.skipped, false, {}};
        QtConcurrent::run(&_writer, [] {}).then(this, [this, position, reported] {
            onFailureReported(position, reported);
        });
        return;
    }
    const PhotoPtr photo = photoAt(position);
    const QDate shot = photo ? shootingDateOf(photo->basicEntity) : QDate();
    const QString plain = targetPath(_folder, _namingOption, _date, fileName, numberOf(position), shot);
    const qint64 bytes = outcome.bytes.size();
    // Names are taken in the photos' order, on the writer, which also looks
    // at what a target name holds now.
    QtConcurrent::run(
        &_writer,
        [this, stop = _stopWriting, plain, composed = outcome.bytes]() -> std::optional<Placement> {
            // Canceled meanwhile: this photo is dropped.
            if (stop->load())
                return std::nullopt;
            return place(plain, composed);
        })
        .then(this, [this, position, fileName, bytes, warning = outcome.warning,
                     lossless = outcome.lossless](const std::optional<Placement>& placed) {
            _heldBytes -= bytes;
            if (!placed) {
                --_pendingWrites;
                finishIfDone();
                return;
            }
            const Placement& placement = *placed;
            if (placement.error.isEmpty() && !placement.keptOriginal && !warning.isEmpty())
                _result.warnings.append({fileName, warning});
            if (placement.keptOriginal) {
                onWritten(position, placement.path, fileName, Reason(Reason::Key::keepsOriginal), false);
                return;
            }
            if (placement.error.isEmpty() && placement.renamed)
                _result.renamed.append({fileName, placement.path, *placement.renamed});
            onWritten(position, placement.path, fileName, placement.error, lossless);
        });
}

void ExportRun::refreshChangedPhoto(int position, const PhotoPtr& photo,
                                    const std::function<void(const Reason&)>& fail) {
    // Read again as the import reads it: sizes, time and a new thumbnail.
    // Outside the run's own budget: it already counts this photo.
    QtConcurrent::run(RenderThreads::pool(), [file = photo->file] {
        return ImportRun::processImageThumbnailBytes(file);
    }).then(this, [this, position, photo, fail](const ThumbnailResult& fresh) {
        if (!fresh.ok) {
            fail(fresh.thumbnail.error.isEmpty() ? fresh.error : fresh.thumbnail.error);
            return;
        }
        PhotoBasicEntity& entity = photo->basicEntity;
        // A new block grid moves a bordered frame's borders too.
        const bool resized = entity.width != fresh.basicEntity.width ||
                             entity.height != fresh.basicEntity.height ||
                             entity.jpegBlockGrid != fresh.basicEntity.jpegBlockGrid;
        entity.width = fresh.basicEntity.width;
        entity.height = fresh.basicEntity.height;
        entity.jpegBlockGrid = fresh.basicEntity.jpegBlockGrid;
        entity.fileSize = fresh.basicEntity.fileSize;
        entity.lastModified = fresh.basicEntity.lastModified;
        photo->thumbnail = fresh.thumbnail;
        // The facts of the file follow it; the frame texts stay as the
        // user set them.
        if (entity.showInfo && fresh.basicEntity.showInfo) {
            for (InfoRow& row : *entity.showInfo) {
                if (row.label != QLatin1String("imageSize") && row.label != QLatin1String("fileSize") &&
                    row.label != QLatin1String("lastModified"))
                    continue;
                for (const InfoRow& freshRow : *fresh.basicEntity.showInfo) {
                    if (freshRow.label == row.label)
                        row.value = freshRow.value;
                }
            }
        }
        if (resized) {
            // Places are pixels of the old photo: everything is laid out
            // again for the new one.
            TemplateSettingInfo& settings = photo->templateSettingInfo;
            settings.textWatermarkList.clear();
            settings.logoPaintInfoList.clear();
            settings.lineInfoList.clear();
        }
        // The preview shows the file as it is now, laid out anew (the photo
        // service renders it again when it is the current photo).
        Q_EMIT _exports.photoReread(photo);
        compose(position, photo, false);
    });
}

void ExportRun::onWritten(int position, const QString& path, const QString& fileName, const Reason& error,
                          bool lossless) {
    --_pendingWrites;
    if (error.isEmpty()) {
        _result.written.append(path);
        if (lossless)
            ++_result.writtenLosslessly;
        _exports._progress = position;
        Q_EMIT _exports.photoDone(position, fileName, QString(), false);
        Q_EMIT _exports.progressChanged(position);
    } else {
        qCWarning(lcPhotoService).noquote()
            << QStringLiteral("Writing %1 failed: %2").arg(path, error.text());
        _result.failed.append(fileName);
        _result.failedReasons.append(error);
        Q_EMIT _exports.photoDone(position, fileName, error.text(), false);
    }
    // The written bytes make room for another photo.
    startMore();
    finishIfDone();
}

void ExportRun::onFailureReported(int position, const Outcome& outcome) {
    --_pendingWrites;
    if (outcome.skipped) {
        _result.skipped.append({outcome.fileName, outcome.error});
    } else {
        _result.failed.append(outcome.fileName);
        _result.failedReasons.append(outcome.error);
    }
    Q_EMIT _exports.photoDone(position, outcome.fileName, outcome.error.text(), outcome.skipped);
    finishIfDone();
}

void ExportRun::finishIfDone() {
    if (_finished || !(_startingDone || _canceled) || _underWay > 0 || !_ready.isEmpty() ||
        _pendingWrites > 0)
        return;
    _finished = true;
    _result.canceled = _canceled;
    _result.folder = _folder;
    _result.total = photoCount();
    qCDebug(lcPhotoService).noquote()
        << QStringLiteral("Export done: %1 written (%4 losslessly), %2 failed, %3 s")
               .arg(_result.written.size())
               .arg(_result.failed.size())
               .arg(_timer.elapsed() / 1000.0, 0, 'f', 2)
               .arg(_result.writtenLosslessly);
    _promise.addResult(_result);
    _promise.finish();
}
