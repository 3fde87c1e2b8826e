#include "service/PhotoService.h"

// The import arrives with the engine; until then an import only replaces the list.
void PhotoService::loadSelectedFiles(const QStringList& paths) {
    QList<ImageDetailInfoPtr> list;
    for (const QString& path : paths) {
        list.append(std::make_shared<ImageDetailInfo>(path, PhotoBasicEntity(), ImageThumbnail()));
    }
    imageList = list;
    resetSelectFileIndex();
    compressImageForThumbnail();
}

void PhotoService::compressImageForThumbnail() {}
