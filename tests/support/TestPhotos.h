#pragma once

#include "core/frame/FrameKeys.h"
#include "core/photos/ImageDetailInfo.h"
#include "support/LayoutIds.h"

#include <QImage>
#include <QList>
#include <QString>

class PhotoService;

// The photos of tests/data/photos (see its README) and small made-up ones.
namespace quorvel::test {

// The path of a photo in tests/data/photos.
QString testPhoto(const QString& name);

// A small two-coloured JPEG of the given size, written into `folder`.
QString writeJpeg(const QString& folder, const QString& name, int width, int height);

// Mean absolute difference per channel of two images of the same size (255
// when the sizes differ).
double meanDifference(const QImage& a, const QImage& b);

// A photo record of an upright width x height photo in a template, with
// frame texts (a Canon EOS 40D with a zoom lens), as the import would leave
// it without reading the file.
ImageDetailInfoPtr makePhoto(const QString& file, int width, int height,
                             const QString& templateKey = LayoutIds::bottom);

// Puts photos into the service's photo set as they are, without reading
// their files, and makes photo `current` current (-1: none) without
// rendering it: what an import and a click leave behind, minus the work.
void putPhotos(PhotoService& service, const QList<PhotoPtr>& photos, int current = -1);

} // namespace quorvel::test

using quorvel::test::makePhoto;
using quorvel::test::putPhotos;
using quorvel::test::testPhoto;
using quorvel::test::writeJpeg;
