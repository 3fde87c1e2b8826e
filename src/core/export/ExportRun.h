#pragma once

#include "core/export/ExportService.h"
#include "core/photos/Photo.h"
#include "core/util/MemoryBudget.h"

#include <QDate>
#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QPromise>
#include <QSet>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// One export run: composes up to one photo per processor at once, as many as
// the memory budget allows, and writes each result atomically off the UI
// thread. Whatever order the compositions finish in, names are taken, files
// written and every photo reported in the photos' order.
class ExportRun : public QObject {
    Q_OBJECT
public:
    // Writes photos for `exports`, which it tells about each photo. `photos`
    // empty: every photo of the set (ExportService::allPhotos), its list read
    // afresh at every step (photos imported meanwhile are written too); else
    // those.
    ExportRun(ExportService& exports, QString folder, QString namingOption, QList<PhotoPtr> photos = {},
              QObject* parent = nullptr);

    // The target path of photo number `number` (from 1) under a naming rule;
    // empty for an unknown rule. `date` is the day of the run,
    // `shootingDate` the day the photo was taken (shootdate_filename).
    static QString targetPath(const QString& folder, const QString& namingOption, const QDate& date,
                              const QString& fileName, int number, const QDate& shootingDate = {});
    // The day a photo was taken for shootdate_filename: its EXIF
    // DateTimeOriginal, else the day its file was last modified, else none.
    static QDate shootingDateOf(const PhotoBasicEntity& photo);

    // Writes bytes to path through a temporary file renamed over the target,
    // so a failed write never leaves a partial or empty file. Returns the
    // reason, empty on success.
    static Reason writeFileAtomically(const QString& path, const QByteArray& bytes);

    // The path with " (number)" before its extension: "a/IMG_0001 (2).JPG".
    static QString numberedPath(const QString& path, int number);

    QFuture<ExportResult> start();

    // No further photo is started; photos being composed or waiting for their
    // write are dropped (a write already under way ends whole and counts as
    // written), then the run ends with `canceled` set.
    void cancel();
    bool canceled() const { return _canceled; }

    // How many photos are composed at once: max(1, processors), or
    // QUORVEL_EXPORT_PHOTOS_AT_ONCE when set (the bench measures the memory
    // of a larger machine with it). Tests set it; 0 restores the default.
    static int photosAtOnce();
    static void setPhotosAtOnceForTesting(int count);

    // What a composition of the photo is expected to hold in memory at its
    // peak: its decoded canvas, the file read and the photo turned upright.
    static qint64 estimatedBytes(const Photo& photo, const ExportOptions& options);
    // Estimated bytes of all photos under way, composed results waiting for
    // an earlier photo and files being written. A photo is started only while
    // it fits (one photo is always under way).
    static constexpr qint64 kMemoryBudget = MemoryBudget::kPhotoWork;

    // A file's identity (device and inode); none when it does not exist.
    using FileId = std::pair<quint64, quint64>;
    static std::optional<FileId> fileIdOf(const QString& path);

private:
    // A composed photo, or why it failed, until the photos before it are done.
    struct Outcome {
        QString fileName;
        QByteArray bytes;
        Reason error;
        bool skipped = false;  // the import found it unreadable; not composed
        bool lossless = false; // the photo's JPEG data kept
        Reason warning;        // written, but with something left out
    };

    // The photos of the run, from position 1.
    int photoCount() const;
    PhotoPtr photoAt(int position) const;
    // The photo's number for "filename_no": its place in the set.
    int numberOf(int position) const;

    // Starts photos while a slot is free and the budget allows.
    void startMore();
    // mayRefresh: a photo whose file changed since the import is read again
    // and composed once more; changed again, it fails.
    void compose(int position, const PhotoPtr& photo, bool mayRefresh);
    void refreshChangedPhoto(int position, const PhotoPtr& photo,
                             const std::function<void(const Reason&)>& fail);
    // A photo's composition is over; its outcome waits for the photos before it.
    void composed(int position, Outcome outcome);
    // Hands the waiting outcomes on in the photos' order.
    void deliverReady();
    void deliver(int position, const Outcome& outcome);
    // Where a composed photo went, decided and written on the writer thread.
    struct Placement {
        QString path;              // the file written, or tried
        Reason error;              // why it was not written
        bool keptOriginal = false; // not written: the name is an imported photo's
        std::optional<ExportRename::Reason> renamed;
    };
    // Runs on the writer thread: marks the photo as Quorvel's export and
    // writes it under `plain` or, when that name is taken by an earlier photo
    // of this run or by a file no export may replace, under the first free
    // "plain (2)", "plain (3)", ...
    Placement place(const QString& plain, const QByteArray& composed);
    // What is at a target path now, as far as an export is concerned.
    enum class Target { free, original, ours, foreign, readOnly };
    Target inspectTarget(const QString& path) const;
    void onWritten(int position, const QString& path, const QString& fileName, const Reason& error,
                   bool lossless);
    void onFailureReported(int position, const Outcome& outcome);
    void finishIfDone();

    ExportService& _exports;
    QString _folder;
    QString _namingOption;
    QList<PhotoPtr> _photos; // empty: the whole set
    QDate _date;
    ExportOptions _options;
    QElapsedTimer _timer;
    QThreadPool _writer;
    QSet<QString> _taken;    // target paths of this run, case-folded (writer thread)
    QSet<FileId> _originals; // the imported photos' files (fixed once the run started)
    int _photosAtOnce = 1;
    int _nextStart = 1;          // position of the next photo to start
    int _nextDelivery = 1;       // position of the next outcome to hand on
    int _underWay = 0;           // photos being composed
    QMap<int, qint64> _reserved; // estimated bytes of each photo under way
    QMap<int, Outcome> _ready;   // composed, waiting for an earlier photo
    qint64 _heldBytes = 0;
    int _pendingWrites = 0; // writes and failure reports queued on the writer
    bool _startingDone = false;
    bool _canceled = false;
    // Seen by the writer thread: writes still queued when the run is
    // canceled are not made.
    std::shared_ptr<std::atomic<bool>> _stopWriting = std::make_shared<std::atomic<bool>>(false);
    bool _finished = false;
    ExportResult _result;
    QPromise<ExportResult> _promise;
};
