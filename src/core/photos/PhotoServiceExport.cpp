#include "core/export/ExportRun.h"
#include "core/photos/PhotoService.h"

QFuture<ExportResult> PhotoService::exportImagesAsync(const QString& folder, const QString& namingOption,
                                                      std::function<void(const ExportResult&)> onFinished) {
    auto* run = new ExportRun(*this, folder, namingOption, this);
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
    if (_exportRun)
        _exportRun->cancel();
}

void PhotoService::setExportOptions(const ExportOptions& options) {
    const bool newRatio = options.ratio != exportOptions.ratio;
    exportOptions = options;
    notifyListeners();
    if (newRatio && getSelectItem())
        createTemplateImageWithSelectItem(false);
}
