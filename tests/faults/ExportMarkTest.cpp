// The mark every export carries in its XMP: added without changing a byte of
// the photo's EXIF, colour profile or pictures, added to an XMP packet the
// photo already has (which stays well-formed and keeps what it said), found
// again in a file's head, and never found in a file that does not carry it.
#include "BrokenFiles.h"

#include "core/export/ExportMark.h"

#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace brokenfiles;

namespace {

const QByteArray kXmpSegmentName("http://ns.adobe.com/xap/1.0/\0", 29);

struct MarkedSegment {
    uchar marker = 0;
    QByteArray content;
};

// The segments before the picture data, in order.
QList<MarkedSegment> segmentsOf(const QByteArray& jpeg) {
    QList<MarkedSegment> segments;
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF && uchar(jpeg[at + 1]) != 0xDA) {
        const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        segments.append({uchar(jpeg[at + 1]), jpeg.mid(at + 4, length - 2)});
        at += 2 + length;
    }
    return segments;
}

QList<QByteArray> xmpPackets(const QByteArray& jpeg) {
    QList<QByteArray> packets;
    for (const MarkedSegment& segment : segmentsOf(jpeg)) {
        if (segment.marker == 0xE1 && segment.content.startsWith(kXmpSegmentName))
            packets.append(segment.content.mid(kXmpSegmentName.size()));
    }
    return packets;
}

// Every segment but the XMP ones: EXIF, ICC, tables, frame header.
QList<QByteArray> otherSegments(const QByteArray& jpeg) {
    QList<QByteArray> others;
    for (const MarkedSegment& segment : segmentsOf(jpeg)) {
        if (!(segment.marker == 0xE1 && segment.content.startsWith(kXmpSegmentName)))
            others.append(QByteArray(1, char(segment.marker)) + segment.content);
    }
    return others;
}

// From the picture data on (the first start of scan after the segments).
QByteArray pictureData(const QByteArray& jpeg) {
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF && uchar(jpeg[at + 1]) != 0xDA)
        at += 2 + ((uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]));
    return jpeg.mid(at);
}

bool wellFormed(const QByteArray& packet) {
    QXmlStreamReader reader(packet);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// A JPEG whose XMP packet is `body` followed by `padding` blanks.
QByteArray withXmp(const QByteArray& jpeg, const QByteArray& body, int padding) {
    const QByteArray packet = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>" + body +
                              QByteArray(padding, ' ') + "<?xpacket end=\"w\"?>";
    const QByteArray content = kXmpSegmentName + packet;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char((content.size() + 2) >> 8));
    segment.append(char((content.size() + 2) & 0xFF));
    return jpeg.left(2) + segment + content + jpeg.mid(2);
}

QByteArray descriptionOf(qsizetype length) {
    const QByteArray head = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                            "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                            "rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" dc:source=\"";
    const QByteArray tail = "\"/></rdf:RDF></x:xmpmeta>";
    return head + QByteArray(std::max<qsizetype>(0, length - head.size() - tail.size()), 'x') + tail;
}

} // namespace

TEST(ExportMark, MarksEveryKindOfJpegAndKeepsEverythingElse) {
    const QByteArray plain = healthyJpeg(120, 80);
    const struct {
        const char* name;
        QByteArray jpeg;
        int packetsAfter; // an XMP packet the photo has gets the mark; none: one of its own
    } cases[] = {
        {"no metadata", plain, 1},
        {"JFIF, EXIF and ICC", readFile(testPhoto("Canon_40D.jpg")), 1},
        {"ICC before EXIF", readFile(testPhoto("orientation-landscape_3.jpg")), 1},
        {"an editor's XMP before EXIF", readFile(testPhoto("xmp-no_exif.jpg")), 1},
        {"XMP after the frame header", readFile(testPhoto("gps-DSCN0010.jpg")), 1},
        {"XMP with room in its padding", withXmp(plain, descriptionOf(65000), 400), 1},
        // No room left in the segment: a packet of its own after it.
        {"XMP filling its segment", withXmp(plain, descriptionOf(65350), 70), 2},
        {"XMP without a description", withXmp(plain, "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>", 20), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.jpeg.isEmpty());
        EXPECT_FALSE(ExportMark::isMarked(c.jpeg));
        const QByteArray marked = ExportMark::marked(c.jpeg);
        EXPECT_TRUE(ExportMark::isMarked(marked));
        EXPECT_EQ(ExportMark::marked(marked), marked) << "marked twice";
        EXPECT_EQ(otherSegments(marked), otherSegments(c.jpeg));
        const QList<QByteArray> before = xmpPackets(c.jpeg);
        const QList<QByteArray> after = xmpPackets(marked);
        ASSERT_EQ(after.size(), c.packetsAfter);
        for (const QByteArray& packet : after)
            EXPECT_TRUE(wellFormed(packet)) << packet.left(300).toStdString();
        if (!before.isEmpty() && c.packetsAfter == 1) {
            // The photo's own packet says all it said, and the mark.
            const QByteArray original = before.first();
            const qsizetype from = original.indexOf("<rdf:Description") + 16;
            EXPECT_TRUE(after.first().contains(original.mid(from, 200)));
            EXPECT_TRUE(after.first().contains(ExportMark::kAttribute));
        }
        // The pictures are the same bytes, so the same pixels.
        EXPECT_EQ(pictureData(marked), pictureData(c.jpeg));
        EXPECT_EQ(QImage::fromData(marked), QImage::fromData(c.jpeg));
    }
}

TEST(ExportMark, OnlyTheMarkOfAJpegsHeadCounts) {
    const QByteArray marked = ExportMark::marked(healthyJpeg(120, 80));
    const struct {
        const char* name;
        QByteArray bytes;
        bool isMarked;
    } cases[] = {
        {"marked", marked, true},
        {"only its head", marked.left(marked.size() - pictureData(marked).size() + 2), true},
        {"cut within the mark's segment", marked.left(200), false},
        {"not a JPEG", QByteArray("GIF89a") + marked.mid(2), false},
        {"mark in the picture data", healthyJpeg(120, 80) + ExportMark::kAttribute, false},
        {"namespace without the attribute",
         withXmp(healthyJpeg(60, 60),
                 QByteArray("<x:xmpmeta xmlns:quorvel=\"") + ExportMark::kNamespace + "\"/>", 0),
         false},
        {"empty", QByteArray(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportMark::isMarked(c.bytes), c.isMarked) << c.name;
    EXPECT_EQ(ExportMark::marked(QByteArray("not a jpeg")), QByteArray("not a jpeg"));

    QTemporaryDir folder;
    EXPECT_TRUE(ExportMark::fileIsMarked(writeFile(folder.path(), QStringLiteral("marked.jpg"), marked)));
    EXPECT_FALSE(
        ExportMark::fileIsMarked(writeFile(folder.path(), QStringLiteral("plain.jpg"), healthyJpeg(9, 9))));
    EXPECT_FALSE(ExportMark::fileIsMarked(folder.filePath(QStringLiteral("missing.jpg"))));
}
