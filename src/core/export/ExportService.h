#pragma once

#include "core/export/ExportOptions.h"
#include "core/export/ExportResult.h"
#include "core/photos/Photo.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class ExportRun;

// Exports: the options of the next run (quality, long edge, canvas ratio),
// the run under way and its progress. A run of every photo reads the set
// afresh at each photo it starts (photos imported meanwhile are written too);
// a run of chosen photos writes those.
class ExportService : public QObject {
    Q_OBJECT
public:
    explicit ExportService(QObject* parent = nullptr);
    ~ExportService() override;

    const ExportOptions& options() const { return _options; }
    void setOptions(const ExportOptions& options);

    // -1: no progress to show; 0 when a run starts, then the position (from
    // 1) of the photo whose file was written last. It stays at the end of a
    // run until resetProgress().
    int progress() const { return _progress; }
    // How many photos the last run started with (0 before any).
    int total() const { return _total; }
    void resetProgress();

    // The photos of the set, in order, as they are now (the photo service
    // gives this); a run of every photo reads it.
    using PhotoSource = std::function<QList<PhotoPtr>()>;
    void setPhotoSource(PhotoSource source) { _source = std::move(source); }
    QList<PhotoPtr> allPhotos() const { return _source ? _source() : QList<PhotoPtr>(); }

    bool running() const;
    // Writes `photos` (empty: every photo of the set), framed, into folder
    // under the naming rule ("datetime_filename", "shootdate_filename" or
    // "filename_no"), composing several photos at once. The future delivers
    // which photos were written, which failed and which were skipped because
    // the import could not read them.
    QFuture<ExportResult> start(const QList<PhotoPtr>& photos, const QString& folder,
                                const QString& namingOption);
    // Stops the running export at once: no further photo is started, photos
    // being composed or waiting to be written are dropped (no file of theirs
    // is left), and the run ends with `canceled` set, listing what was
    // written before.
    void cancel();
    // A run was canceled and has not ended yet.
    bool canceling() const;

Q_SIGNALS:
    void optionsChanged(const ExportOptions& options, const ExportOptions& before);
    void progressChanged(int progress);
    // One photo of the run is done: written (error empty) or not, with the
    // reason; `skipped` when the import had already found it unreadable. In
    // the photos' order, whatever order they finish in.
    void photoDone(int position, const QString& fileName, const QString& error, bool skipped);
    // A photo changed on disk since its import was read again for the run.
    void photoReread(const PhotoPtr& photo);
    void runningChanged(bool running);

private:
    friend class ExportRun;
    void setProgress(int progress);

    ExportOptions _options;
    int _progress = -1;
    int _total = 0;
    QPointer<ExportRun> _run;
    PhotoSource _source;
};
