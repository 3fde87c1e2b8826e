#pragma once

#include <QByteArray>
#include <QString>

// Every framed photo Quorvel writes carries a small mark in its XMP packet,
// so that a later export may replace it while a file of the same name that
// the user made (or another program wrote) is never replaced. The mark is an
// attribute of our own namespace: an XMP packet the photo already carries
// (an editor's, a phone's) gets it added; a JPEG without one gets a packet
// of its own right after its JFIF and EXIF segments. EXIF, ICC and pixels
// stay byte for byte as they were.
namespace ExportMark {

// The namespace of the mark, and the attribute that says "framed by Quorvel".
inline constexpr char kNamespace[] = "https://quorvel.github.io/ns/export/1.0/";
inline constexpr char kAttribute[] = "quorvel:FramedExport=\"True\"";

// How much of a file's beginning is read to find the mark: the segments
// before the picture (EXIF, XMP, an ICC profile in a few parts) sit there.
inline constexpr qint64 kHeadBytes = 512 * 1024;

// The JPEG with the mark; bytes that are not a JPEG come back unchanged.
QByteArray marked(const QByteArray& jpeg);

// Whether the beginning of a JPEG file carries the mark in an XMP packet
// before its picture data.
bool isMarked(const QByteArray& head);

// Whether the regular file at path (FilePath's encoding) carries the mark;
// reads only its first kHeadBytes through the checked reader.
bool fileIsMarked(const QString& path);

} // namespace ExportMark
