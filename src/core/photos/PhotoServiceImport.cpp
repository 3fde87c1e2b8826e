#include "core/photos/ImportRun.h"
#include "core/photos/PhotoService.h"

#include "core/files/FilePath.h"
#include "core/frame/FrameKeys.h"
#include "core/presets/FramePresets.h"

#include <QDir>
#include <QLoggingCategory>
#include <QSet>

#include <sys/stat.h>

Q_DECLARE_LOGGING_CATEGORY(lcPhotoService)

namespace {

// What names one file: its device and inode (so "a.jpg", "./a.jpg" and a
// link to it are one), else the clean absolute path.
QString fileIdentity(const QString& path) {
    struct stat info {};
    if (::stat(FilePath::toNative(path).constData(), &info) == 0)
        return QStringLiteral("%1:%2").arg(info.st_dev).arg(info.st_ino);
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

} // namespace

void PhotoService::loadSelectedFiles(const QStringList& paths) {
    QList<ImageDetailInfoPtr> list;
    list.reserve(paths.size());
    // A photo given twice is imported, and exported, once.
    QSet<QString> seen;
    for (const QString& path : paths) {
        const QString identity = fileIdentity(path);
        if (seen.contains(identity)) {
            qCInfo(lcPhotoService).noquote()
                << QStringLiteral("%1 is given twice; it is imported once").arg(path);
            continue;
        }
        seen.insert(identity);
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
    QStringList warnings;
    _nameOverrides = NameOverrides::load(&warnings);
    for (const QString& warning : std::as_const(warnings))
        Q_EMIT warned(warning);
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
