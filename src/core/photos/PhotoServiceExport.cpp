#include "core/photos/PhotoService.h"

#include "core/render/PreviewRenderer.h"

QFuture<ExportResult> PhotoService::exportImagesAsync(const QString& folder, const QString& namingOption,
                                                      std::function<void(const ExportResult&)> onFinished) {
    return exportPhotosAsync({}, folder, namingOption, std::move(onFinished));
}

QFuture<ExportResult> PhotoService::exportPhotosAsync(const QList<PhotoPtr>& photos, const QString& folder,
                                                      const QString& namingOption,
                                                      std::function<void(const ExportResult&)> onFinished) {
    return _exports->start(photos, folder, namingOption)
        .then(this, [this, onFinished](const ExportResult& result) {
            if (onFinished)
                onFinished(result);
            notifyListeners();
            return result;
        });
}

void PhotoService::cancelExport() {
    if (!_exports->running())
        return;
    _exports->cancel();
    // The panel says the run is stopping until its last photo is back.
    notifyListeners();
}

void PhotoService::resetExportNum() {
    _exports->resetProgress();
}

void PhotoService::connectExports() {
    // A run of every photo reads the set as it is at each photo.
    _exports->setPhotoSource([this] { return _photos->photos(); });
    // Every written file and the end of the progress line show in the views.
    connect(_exports, &ExportService::progressChanged, this, &PhotoService::notifyListeners);
    connect(_exports, &ExportService::photoReread, this, [this](const PhotoPtr& photo) {
        // The preview shows the file as it is now, laid out anew.
        if (photo == getSelectItem()) {
            _preview->forgetPicture();
            createTemplateImageWithSelectItem(false);
        }
        notifyListeners();
    });
    connect(_exports, &ExportService::photoDone, this, &PhotoService::exportPhotoDone);
    connect(_exports, &ExportService::optionsChanged, this,
            [this](const ExportOptions& options, const ExportOptions& before) {
                notifyListeners();
                // The preview shows the canvas ratio and the output size.
                if (options.canvasRatio() != before.canvasRatio() && getSelectItem())
                    createTemplateImageWithSelectItem(false);
            });
}
