#pragma once

#include "support/TestPhotos.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Photos that are broken in the ways cameras, card readers and editors break
// them, made byte by byte from a healthy JPEG. Each function returns the file
// contents; writeFile puts them into a folder.
namespace brokenfiles {

QByteArray readFile(const QString& path);
QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes);

// A healthy JPEG of the given size (two colours, no EXIF).
QByteArray healthyJpeg(int width, int height);
// A JPEG of noise: large when encoded, for file size limits.
QByteArray noisyJpeg(int width, int height);

QByteArray randomBytes(int size, quint32 seed);
QByteArray pngBytes(int width, int height);
// The JPEG cut after percent of its bytes.
QByteArray truncated(const QByteArray& jpeg, int percent);
// A small JPEG whose frame header declares width x height.
QByteArray declaringSize(int width, int height);
// An EXIF block whose value lengths and directory offsets point past its end.
QByteArray exifPointingPastTheEnd();
// An EXIF segment whose own length runs past the end of the file.
QByteArray exifSegmentLongerThanTheFile();
// Megabytes of maximal application segments before the picture.
QByteArray hugeAppSegments();

} // namespace brokenfiles
