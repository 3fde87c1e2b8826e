#include "core/export/ExportRun.h"
#include "core/photos/PhotoService.h"

QFuture<ExportResult> PhotoService::exportImagesAsync(const QString& folder, const QString& namingOption,
                                                      std::function<void(const ExportResult&)> onFinished) {
    return exportPhotosAsync({}, folder, namingOption, std::move(onFinished));
}

QFuture<ExportResult> PhotoService::exportPhotosAsync(const QList<ImageDetailInfoPtr>& photos,
                                                      const QString& folder, const QString& namingOption,
                                                      std::function<void(const ExportResult&)> onFinished) {
    auto* run = new ExportRun(*this, folder, namingOption, photos, this);
    _exportRun = run;
    _exportRunning = true;
    return run->start().then(this, [this, run, onFinished](const ExportResult& result) {
        _exportRunning = false;
        run->deleteLater();
        if (onFinished) {
            onFinished(result);
        }
        notifyListeners();
        return result;
    });
}

void PhotoService::cancelExport() {
    if (_exportRun) {
        _exportRun->cancel();
        // The panel says the run is stopping until its last photo is back.
        notifyListeners();
    }
}

bool PhotoService::exportCanceling() const {
    return _exportRunning && _exportRun && _exportRun->canceled();
}

void PhotoService::setExportOptions(const ExportOptions& options) {
    const bool newCanvas = options.canvasRatio() != exportOptions.canvasRatio();
    exportOptions = options;
    notifyListeners();
    if (newCanvas && getSelectItem())
        createTemplateImageWithSelectItem(false);
}
