#include "service/ImportRun.h"
#include "service/PhotoService.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPhotoService)

void PhotoService::loadSelectedFiles(const QStringList& paths) {
    QList<ImageDetailInfoPtr> list;
    list.reserve(paths.size());
    for (const QString& path : paths) {
        list.append(std::make_shared<ImageDetailInfo>(path, PhotoBasicEntity(), ImageThumbnail()));
    }
    imageList = list;
    resetSelectFileIndex();
    // The previous photos are gone: nothing of them stays on screen or open
    // for editing while the new ones are read.
    selectItem = nullptr;
    clearPreview();
    compressImageForThumbnail();
    qCDebug(lcPhotoService).noquote()
        << QStringLiteral("Select %1 files init process done.").arg(paths.size());
    notifyListeners();
}

void PhotoService::compressImageForThumbnail() {
    if (_importRun) {
        // A newer list replaces the photos of a run still going: its answers
        // belong to records nobody shows any more.
        _importRun->abandon();
        _importRun->deleteLater();
        _importRun = nullptr;
    }
    if (imageList.isEmpty()) {
        processingThumbnail = false;
        return;
    }
    _importRun = new ImportRun(*this, imageList, this);
    ImportRun* run = _importRun;
    connect(run, &ImportRun::done, this, [this, run] {
        if (_importRun == run) {
            _importRun = nullptr;
        }
        run->deleteLater();
    });
    run->start();
}
