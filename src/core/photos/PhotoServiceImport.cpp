#include "core/photos/PhotoService.h"

#include "core/frame/FrameKeys.h"
#include "core/presets/FramePresets.h"

#include <QLoggingCategory>
#include <QPointer>

Q_DECLARE_LOGGING_CATEGORY(lcPhotoService)

PhotoSet::Added PhotoService::loadSelectedFiles(const QStringList& paths) {
    // The table as it is now on disk: the user may have changed it in another
    // Quorvel, and the batch program has no other way in.
    QList<Reason> warnings;
    _nameOverrides = NameOverrides::load(&warnings);
    for (const Reason& warning : std::as_const(warnings))
        Q_EMIT warned(warning);
    _currentWhenAdded = _photos->current();
    const PhotoSet::Added added = _photos->addFiles(paths);
    qCDebug(lcPhotoService).noquote()
        << QStringLiteral("Select %1 files init process done, %2 added, %3 already there")
               .arg(paths.size())
               .arg(added.photos.size())
               .arg(added.alreadyThere);
    notifyListeners();
    if (!paths.isEmpty())
        Q_EMIT photosAdded(int(added.photos.size()), added.alreadyThere);
    return added;
}

void PhotoService::photoRead(const PhotoPtr& photo, bool first) {
    prepareImportedPhoto(photo);
    // The first photo of an addition is shown once it is read, unless the
    // user has chosen a photo meanwhile (or taken this one out again).
    if (!first || _photos->current() != _currentWhenAdded.lock() || _photos->indexOf(photo) < 0)
        return;
    QPointer<PhotoService> service(this);
    setSelectFileIndex(_photos->indexOf(photo)).then(this, [service](ImageDetailInfoPtr) {
        if (service)
            service->notifyListeners();
    });
}

bool PhotoService::removePhotos(const QList<PhotoPtr>& photos) {
    // Typing after this is a step of its own, not part of the one before.
    endEditStep();
    const PhotoPtr current = _photos->current();
    if (!_photos->remove(photos))
        return false;
    showCurrentAfterSetChange(current);
    return true;
}

bool PhotoService::clearPhotos() {
    endEditStep();
    const PhotoPtr current = _photos->current();
    if (!_photos->clear())
        return false;
    showCurrentAfterSetChange(current);
    return true;
}

void PhotoService::showCurrentAfterSetChange(const PhotoPtr& before) {
    // The panels follow the new set at once; the preview once the photo that
    // became current is rendered (none: the preview empties).
    notifyListeners();
    const PhotoPtr now = _photos->current();
    if (now == before)
        return;
    if (now)
        setSelectFileIndex(_photos->indexOf(now));
    else
        clearPreview();
}

void PhotoService::prepareImportedPhoto(const ImageDetailInfoPtr& photo) {
    if (!photo)
        return;
    BorderSettingInfo& border = photo->borderSettingInfo;
    border.nameOverrides = _nameOverrides.forPhoto(photo->basicEntity);
    border.setSelectLogo(FrameKeys::othersLogo);
    border.initData(photo->basicEntity.showInfo);
    if (_newPhotoPreset) {
        FramePresets::apply(*photo, *_newPhotoPreset);
        lookUpPlaceNames(photo);
    }
}

void PhotoService::setNameOverrides(const NameOverrides& table) {
    _nameOverrides = table;
    for (const ImageDetailInfoPtr& photo : imageList()) {
        if (!photo || !photo->borderSettingInfo.initialized)
            continue;
        BorderSettingInfo& border = photo->borderSettingInfo;
        border.nameOverrides = table.forPhoto(photo->basicEntity);
        // The rows hold the photo's own names wherever the frame showed a
        // replacement, so deriving again brings in the new table.
        border.initData(border.basicInfoMapList ? border.basicInfoMapList : photo->basicEntity.showInfo);
    }
    notifyListeners();
    const PhotoPtr current = getSelectItem();
    if (current && current->borderSettingInfo.initialized)
        resetWatermarkData(*this).then(this, [this] { notifyListeners(); });
}
