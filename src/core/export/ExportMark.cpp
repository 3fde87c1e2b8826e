#include "core/export/ExportMark.h"

#include "core/files/RegularFile.h"

#include <QList>

#include <optional>

namespace {

// An APP1 segment holding a standard XMP packet starts with this name.
const QByteArray kXmpName("http://ns.adobe.com/xap/1.0/\0", 29);
const QByteArray kExifName("Exif\0\0", 6);
// A segment's length field counts itself: 65535 at most, 65533 of content.
constexpr qsizetype kMaxSegmentContent = 65533;

const QByteArray kDeclaration = QByteArray(" xmlns:quorvel=\"") + ExportMark::kNamespace + '"';
const QByteArray kMarkAttributes = kDeclaration + ' ' + ExportMark::kAttribute;

struct JpegSegment {
    qsizetype start = 0;   // its 0xFF
    uchar marker = 0;      // 0xE1 for APP1
    qsizetype content = 0; // where its content starts
    qsizetype length = 0;  // of its content
    qsizetype end() const { return content + length; }
};

bool looksLikeJpeg(const QByteArray& bytes) {
    return bytes.size() >= 4 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8;
}

// The whole segments between the start of the image and its picture data,
// as far as `bytes` holds them (a file's head may end within one).
QList<JpegSegment> segmentsBeforePicture(const QByteArray& bytes) {
    QList<JpegSegment> segments;
    if (!looksLikeJpeg(bytes))
        return segments;
    qsizetype at = 2;
    while (at < bytes.size() && uchar(bytes[at]) == 0xFF) {
        qsizetype m = at + 1;
        while (m < bytes.size() && uchar(bytes[m]) == 0xFF) // fill bytes
            ++m;
        if (m + 2 >= bytes.size())
            break;
        const uchar marker = uchar(bytes[m]);
        // The picture data, the end, or a marker without a length: the
        // metadata is over.
        if (marker == 0xDA || marker == 0xD9 || marker == 0x00 || marker == 0x01 ||
            (marker >= 0xD0 && marker <= 0xD8))
            break;
        const qsizetype length = (qsizetype(uchar(bytes[m + 1])) << 8) | uchar(bytes[m + 2]);
        if (length < 2 || m + 1 + length > bytes.size())
            break;
        segments.append({at, marker, m + 3, length - 2});
        at = m + 1 + length;
    }
    return segments;
}

bool segmentStartsWith(const QByteArray& bytes, const JpegSegment& segment, const QByteArray& name) {
    return segment.marker == 0xE1 && segment.length >= name.size() &&
           QByteArrayView(bytes).sliced(segment.content, name.size()) == name;
}

QByteArray packetOf(const QByteArray& bytes, const JpegSegment& segment) {
    return bytes.mid(segment.content + kXmpName.size(), segment.length - kXmpName.size());
}

bool packetHasMark(const QByteArray& packet) {
    return packet.contains(kDeclaration) && packet.contains(ExportMark::kAttribute);
}

QByteArray app1(const QByteArray& content) {
    const qsizetype length = content.size() + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char(length >> 8));
    segment.append(char(length & 0xFF));
    return segment + content;
}

// The JPEG with the bytes [from, to) replaced by `segment`, built in one
// allocation: a framed photo is tens of megabytes.
QByteArray spliced(const QByteArray& jpeg, qsizetype from, qsizetype to, const QByteArray& segment) {
    QByteArray out;
    out.reserve(jpeg.size() - (to - from) + segment.size());
    out.append(QByteArrayView(jpeg).first(from));
    out.append(segment);
    out.append(QByteArrayView(jpeg).sliced(to));
    return out;
}

QByteArray ownPacket() {
    return QByteArray("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
                      "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                      "<rdf:Description rdf:about=\"\"") +
           kMarkAttributes +
           QByteArray("/></rdf:RDF></x:xmpmeta>\n"
                      "<?xpacket end=\"w\"?>");
}

// The packet with the mark's attributes on its first description, within
// the room of one segment (the packet's padding gives way when needed);
// none when it has no description to carry them or no room.
std::optional<QByteArray> packetWithMark(QByteArray packet) {
    static const QByteArray description("<rdf:Description");
    qsizetype at = packet.indexOf(description);
    while (at >= 0) {
        const qsizetype after = at + description.size();
        const char next = after < packet.size() ? packet[after] : '\0';
        if (next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '>' || next == '/')
            break;
        at = packet.indexOf(description, after);
    }
    if (at < 0)
        return std::nullopt;
    packet.insert(at + description.size(), kMarkAttributes);
    qsizetype excess = kXmpName.size() + packet.size() - kMaxSegmentContent;
    if (excess > 0) {
        // Writers leave blanks before the packet's end for edits like this.
        const qsizetype end = packet.lastIndexOf("<?xpacket end");
        qsizetype blanks = 0;
        while (end - blanks - 1 >= 0 && (packet[end - blanks - 1] == ' ' || packet[end - blanks - 1] == '\n'))
            ++blanks;
        if (end < 0 || blanks < excess)
            return std::nullopt;
        packet.remove(end - excess, excess);
    }
    return packet;
}

} // namespace

namespace ExportMark {

QByteArray marked(const QByteArray& jpeg) {
    if (!looksLikeJpeg(jpeg))
        return jpeg;
    const QList<JpegSegment> segments = segmentsBeforePicture(jpeg);
    for (const JpegSegment& segment : segments) {
        if (!segmentStartsWith(jpeg, segment, kXmpName))
            continue;
        const QByteArray packet = packetOf(jpeg, segment);
        if (packetHasMark(packet))
            return jpeg;
        // The photo's own packet keeps everything it says and gains the mark.
        if (const std::optional<QByteArray> extended = packetWithMark(packet))
            return spliced(jpeg, segment.start, segment.end(), app1(kXmpName + *extended));
        break;
    }
    // After the JFIF and EXIF segments, which readers expect first.
    qsizetype at = 2;
    for (const JpegSegment& segment : segments) {
        if (segment.marker != 0xE0 && !segmentStartsWith(jpeg, segment, kExifName))
            break;
        at = segment.end();
    }
    return spliced(jpeg, at, at, app1(kXmpName + ownPacket()));
}

bool isMarked(const QByteArray& head) {
    for (const JpegSegment& segment : segmentsBeforePicture(head)) {
        if (segmentStartsWith(head, segment, kXmpName) && packetHasMark(packetOf(head, segment)))
            return true;
    }
    return false;
}

bool fileIsMarked(const QString& path) {
    const FileRead head = RegularFile::readHead(path, kHeadBytes);
    return head.ok() && isMarked(head.bytes);
}

} // namespace ExportMark
