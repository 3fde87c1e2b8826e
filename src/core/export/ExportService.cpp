/*
 * Holds the export options and progress, and tracks at most one run through a QPointer. start
 * creates an ExportRun parented to the service and records it and its total. It returns the run's
 * future continued on this object's thread. When the run ends, that continuation untracks it,
 * schedules its deletion and emits runningChanged(false).
 */
#include "core/export/ExportService.h"

#include "core/export/ExportRun.h"

ExportService::ExportService(QObject* parent) : QObject(parent) {}

ExportService::~ExportService() = default;

bool ExportService::running() const {
    return !_run.isNull();
}

void ExportService::setOptions(const ExportOptions& options) {
    const ExportOptions before = _options;
    _options = options;
    Q_EMIT optionsChanged(_options, before);
}

void ExportService::setProgress(int progress) {
    _progress = progress;
    Q_EMIT progressChanged(progress);
}

void ExportService::resetProgress() {
    setProgress(-1);
}

QFuture<ExportResult> ExportService::start(const QList<PhotoPtr>& photos, const QString& folder,
                                           const QString& namingOption) {
    auto* run = new ExportRun(*this, folder, namingOption, photos, this);
    _run = run;
    // With no photos given, the total is the set's size at this moment.
    _total = int(photos.isEmpty() ? allPhotos().size() : photos.size());
    Q_EMIT runningChanged(true);
    return run->start().then(this, [this, run](const ExportResult& result) {
        // A newer start may already have replaced _run; only the run that just ended is cleared.
        if (_run == run)
            _run = nullptr;
        run->deleteLater();
        Q_EMIT runningChanged(false);
        return result;
    });
}

void ExportService::cancel() {
    if (_run)
        _run->cancel();
}

bool ExportService::canceling() const {
    return _run && _run->canceled();
}
