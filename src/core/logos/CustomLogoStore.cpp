#include "core/logos/CustomLogoStore.h"

#include "core/files/AtomicFile.h"
#include "core/imagebridge/ImageUtils.h"
#include "core/util/CommonUtils.h"
#include "core/util/Constants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCustomLogoStore, "CustomLogoStore")

namespace {

// Both paths name the same existing file.
bool sameFile(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Reads the picture as every logo picture is read (a regular file of at most
// the logo size limit, so that neither a pipe nor a device can hold the
// dialog) and writes it whole: a write that fails half-way never leaves a
// broken image or removes the one already there.
bool replaceFile(const QString& source, const QString& target, QString* error) {
    const FileRead picture = ImageUtils::readLogoFile(source);
    if (!picture.ok()) {
        *error = picture.error.text() + QStringLiteral(": ") + source;
        return false;
    }
    const Reason written = AtomicFile::write(target, picture.bytes);
    if (!written.isEmpty()) {
        *error = written.text();
        return false;
    }
    return true;
}

LogoStoreResult failure(LogoStoreError error, const QString& detail = QString()) {
    return LogoStoreResult{error, detail};
}

} // namespace

CustomLogoStore::CustomLogoStore() : _logos(CommonUtils::customLogos()) {}

QString CustomLogoStore::imageFileName(const QString& displayValue, qint64 id) {
    return CommonUtils::safeFileName(displayValue) + QStringLiteral("_") + QString::number(id) +
           QStringLiteral(".png");
}

bool CustomLogoStore::liesInCustomLogoDir(const QString& path) {
    if (path.isEmpty())
        return false;
    const QString folder = QDir(Constants::customLogoDir()).canonicalPath();
    if (folder.isEmpty())
        return false;
    // The folder the file sits in, resolved; the file itself may be a link.
    const QFileInfo file(path);
    const QString parent = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (parent.isEmpty())
        return false;
    return parent == folder || parent.startsWith(folder + QLatin1Char('/'));
}

void CustomLogoStore::deleteImage(const QString& path) {
    if (path.isEmpty())
        return;
    if (!liesInCustomLogoDir(path)) {
        qCWarning(lcCustomLogoStore).noquote()
            << QStringLiteral("Logo image outside the custom logo folder is kept:") + path;
        return;
    }
    CommonUtils::deleteFile(path);
}

LogoStoreResult CustomLogoStore::checkTexts(const QList<CammeraLogo>& logos, int index, const QString& label,
                                            const QString& value) {
    // No trimming: a blank is text.
    if (label.isEmpty() || value.isEmpty())
        return failure(LogoStoreError::missingText);
    for (int i = 0; i < logos.size(); ++i) {
        if (i != index && logos.at(i).value == value)
            return failure(LogoStoreError::duplicateValue);
    }
    return {};
}

LogoStoreResult CustomLogoStore::add(const QString& label, const QString& value, const QString& imageFile) {
    if (LogoStoreResult checked = checkTexts(_logos, -1, label, value); !checked.ok())
        return checked;
    CammeraLogo entry;
    entry.id = CommonUtils::generateUniqueId();
    entry.isCustom = true;
    entry.label = label;
    entry.value = value;
    return store(-1, entry, imageFile);
}

LogoStoreResult CustomLogoStore::modify(int index, const QString& label, const QString& value,
                                        const QString& imageFile) {
    if (index < 0 || index >= _logos.size())
        return failure(LogoStoreError::noSuchEntry);
    if (LogoStoreResult checked = checkTexts(_logos, index, label, value); !checked.ok())
        return checked;
    CammeraLogo entry = _logos.at(index);
    entry.label = label;
    entry.value = value;
    return store(index, entry, imageFile);
}

LogoStoreResult CustomLogoStore::store(int index, CammeraLogo entry, const QString& imageFile) {
    const QString previousImage = entry.assetPath;
    QString newImage;
    if (!imageFile.isEmpty()) {
        const QString folder = Constants::customLogoDir();
        const QString target = folder + imageFileName(entry.value, entry.id);
        QString error;
        if (!QDir().mkpath(folder))
            error = QStringLiteral("cannot create folder ") + folder;
        else if (!sameFile(imageFile, target))
            replaceFile(imageFile, target, &error);
        if (!error.isEmpty()) {
            qCCritical(lcCustomLogoStore).noquote() << "The logo image could not be stored:" << error;
            return failure(LogoStoreError::imageNotCopied, error);
        }
        entry.assetPath = target;
        newImage = target;
    }

    QList<CammeraLogo> updated = _logos;
    if (index < 0)
        updated.append(entry);
    else
        updated[index] = entry;
    QString error;
    if (!CommonUtils::writeLogoList(updated, &error)) {
        // The list and its file stay as they were; an image copied for
        // nothing goes again.
        if (!newImage.isEmpty() && newImage != previousImage)
            deleteImage(newImage);
        return failure(LogoStoreError::listNotWritten, error);
    }
    _logos = updated;
    // The old image goes only once the list no longer names it.
    if (!newImage.isEmpty() && newImage != previousImage)
        deleteImage(previousImage);
    return {};
}

LogoStoreResult CustomLogoStore::remove(int index) {
    if (index < 0 || index >= _logos.size())
        return failure(LogoStoreError::noSuchEntry);
    QList<CammeraLogo> updated = _logos;
    const CammeraLogo entry = updated.takeAt(index);
    QString error;
    if (!CommonUtils::writeLogoList(updated, &error)) {
        // Still listed and still in the file: its image stays too.
        return failure(LogoStoreError::listNotWritten, error);
    }
    _logos = updated;
    deleteImage(entry.assetPath);
    return {};
}
