#include "core/logos/LogoPicture.h"

#include "core/files/FilePath.h"
#include "core/files/RegularFile.h"

#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>

#include <optional>

namespace {

// Why a custom logo's picture file of this path, size and time cannot be
// drawn (empty: it can): every layout asks, a text edit lays out again.
struct CheckedLogoPicture {
    qint64 size = -1;
    QDateTime modified;
    Reason problem;
};
QMutex logoCheckMutex;
QHash<QString, CheckedLogoPicture> checkedLogoPictures;

Reason logoDecodeProblem(const QByteArray& bytes) {
    // Decoded whole once: the image library draws a truncated picture with
    // grey where the file ends, and Qt's reader refuses it instead.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    QImageReader reader(&buffer);
    QImage image;
    if (reader.read(&image) && !image.isNull() && image.width() > 0 && image.height() > 0)
        return {};
    const QString why = reader.errorString();
    return why.isEmpty() ? Reason(Reason::Key::logoNotDecoded) : Reason(Reason::Key::logoNotDecoded, {why});
}

// The cached verdict on a picture file as it is now; none when it was not
// checked in this state.
std::optional<Reason> knownLogoProblem(const QString& path, const FileRead& read) {
    QMutexLocker lock(&logoCheckMutex);
    const auto checked = checkedLogoPictures.constFind(path);
    if (checked == checkedLogoPictures.cend() || checked->size != read.size ||
        checked->modified != read.modified)
        return std::nullopt;
    return checked->problem;
}

} // namespace

LogoPicture LogoPicture::of(const CammeraLogo& logo) {
    LogoPicture picture;
    if (!logo.isCustom) {
        // Compiled in and checked when the catalog was built.
        picture.bytes = logo.imageData;
        if (picture.bytes.isEmpty())
            picture.problem = Reason(Reason::Key::logoPictureEmpty);
        return picture;
    }
    if (logo.assetPath.isEmpty()) {
        picture.problem = Reason(Reason::Key::logoNoPictureFile);
        return picture;
    }
    FileRead read = RegularFile::read(logo.assetPath, RegularFile::kLogoLimit);
    if (!read.ok()) {
        picture.problem =
            Reason(Reason::Key::logoFileUnreadable, {FilePath::printable(logo.assetPath)}, read.error);
        return picture;
    }
    if (read.bytes.isEmpty()) {
        picture.problem = Reason(Reason::Key::logoFileEmpty, {FilePath::printable(logo.assetPath)});
        return picture;
    }
    std::optional<Reason> problem = knownLogoProblem(logo.assetPath, read);
    if (!problem) {
        problem = logoDecodeProblem(read.bytes);
        QMutexLocker lock(&logoCheckMutex);
        checkedLogoPictures.insert(logo.assetPath, {read.size, read.modified, *problem});
    }
    if (problem->isEmpty())
        picture.bytes = std::move(read.bytes);
    else
        picture.problem = *problem;
    return picture;
}

Reason LogoPicture::notDrawn(const QString& logoName, const Reason& problem) {
    return Reason(Reason::Key::logoNotDrawn, {logoName}, problem);
}
