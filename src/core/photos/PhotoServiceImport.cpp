#include "core/photos/ImportRun.h"
#include "core/photos/PhotoService.h"

#include "core/frame/FrameKeys.h"
#include "core/presets/FramePresets.h"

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
    // The table as it is now on disk: the user may have changed it in another
    // Quorvel, and the batch program has no other way in.
    _nameOverrides = NameOverrides::load();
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

void PhotoService::prepareImportedPhoto(const ImageDetailInfoPtr& photo) {
    if (!photo)
        return;
    BorderSettingInfo& border = photo->borderSettingInfo;
    border.nameOverrides = _nameOverrides.forPhoto(photo->basicEntity);
    border.setSelectLogo(FrameKeys::othersLogo);
    border.initData(photo->basicEntity.showInfo);
    if (newPhotoPreset) {
        FramePresets::apply(*photo, *newPhotoPreset);
        lookUpPlaceNames(photo);
    }
}

void PhotoService::setNameOverrides(const NameOverrides& table) {
    _nameOverrides = table;
    for (const ImageDetailInfoPtr& photo : std::as_const(imageList)) {
        if (!photo || !photo->borderSettingInfo.initialized)
            continue;
        BorderSettingInfo& border = photo->borderSettingInfo;
        border.nameOverrides = table.forPhoto(photo->basicEntity);
        // The rows hold the photo's own names wherever the frame showed a
        // replacement, so deriving again brings in the new table.
        border.initData(border.basicInfoMapList ? border.basicInfoMapList : photo->basicEntity.showInfo);
    }
    notifyListeners();
    if (selectItem && selectItem->borderSettingInfo.initialized)
        resetWatermarkData(*this).then(this, [this] { notifyListeners(); });
}
