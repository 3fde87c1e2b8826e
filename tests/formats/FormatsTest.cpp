/*
 * Checks every photo format from formatCases() through the program's three ways in. Import through
 * PhotoService must give an upright 300-wide thumbnail with the same EXIF rows as the first file.
 * Batch export must write an upright 8-bit sRGB JPEG with orientation 1 and the right profile.
 * Batch --info must give one JSON line per file with the camera model. The fixture writes the
 * format photos once per suite into a shared temporary folder, and files keeps the order of
 * formatCases() so tests can pair each imported photo with its case. expectUpright compares pixels
 * with the expected picture and with its flips, so a wrong turn cannot pass.
 */
#include "batch/BatchRunner.h"
#include "core/frame/FrameKeys.h"
#include "core/photos/PhotoService.h"
#include "support/FormatPhotos.h"
#include "support/TestPhotos.h"
#include "support/Wait.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvel::test;

namespace {

// Close to the expected picture, and clearly closer to it than to any of its
// mirror images or its half turn: a picture turned twice (or not at all)
// fails here.
void expectUpright(const QImage& shown, PhotoKind kind) {
    // Drawing onto a white RGB32 image drops any alpha, so transparent pixels count as white in
    // the comparison.
    QImage flat(shown.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, shown);
    // The expected picture is stretched to exactly the shown size so the mean difference compares
    // pixel against pixel.
    const QImage expected =
        expectedPicture(kind).scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double same = meanDifference(flat, expected);
    EXPECT_LT(same, 16) << "the picture's colours or placement are off";
    // The three pairs are the left-right mirror, the top-bottom mirror and the half turn. Each
    // must be clearly worse than the upright match: with same at 2, a flip must differ by more
    // than 16.
    for (const auto& [horizontal, vertical] : {std::pair{true, false}, {false, true}, {true, true}})
        EXPECT_GT(meanDifference(flat, expected.mirrored(horizontal, vertical)), 3 * same + 10)
            << "the picture is turned or mirrored";
}

// Takes the first row with that label. A missing row gives "(no row)", so it never equals a real
// value, but two photos that both lack the row compare equal.
std::string rowValue(const InfoRowList& rows, const QString& label) {
    for (const InfoRow& row : *rows) {
        if (row.label == label)
            return row.value.toStdString();
    }
    return "(no row)";
}

// Runs the batch tool in-process with a program name put in front of the arguments. Both streams
// are flushed before their strings are read; stderr is only shown when the status is not zero.
int runBatch(const QStringList& args, QString* out = nullptr) {
    QString text, err;
    QTextStream o(&text), e(&err);
    const int status = BatchRunner::run(QStringList{"quorvel-batch"} + args, o, e);
    o.flush();
    e.flush();
    if (out)
        *out = text;
    if (status != 0)
        ADD_FAILURE() << err.toStdString();
    return status;
}

class Formats : public ::testing::Test {
protected:
    // Photos are written once per suite and shared by all three tests. The folder is on the heap
    // so it can be deleted here, which also removes the files.
    static void SetUpTestSuite() {
        folder = new QTemporaryDir;
        for (const FormatCase& c : formatCases())
            files << writeFormatPhoto(folder->path(), c);
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
        files.clear();
    }
    static inline QTemporaryDir* folder = nullptr;
    static inline QStringList files; // in the order of formatCases()
};

// The rows that come from the EXIF and the pixel size, not from the file.
const QStringList exifRows = {FrameKeys::imageSize,     FrameKeys::cameraMake,  FrameKeys::cameraModel,
                              FrameKeys::shootDateTime, FrameKeys::focalLength, FrameKeys::exposureTime,
                              FrameKeys::fNumber,       FrameKeys::isoSpeed,    FrameKeys::lensModel,
                              FrameKeys::gpsInfo};

TEST_F(Formats, ImportGivesAnUprightThumbnailAndTheJpegsInformation) {
    PhotoService service;
    service.setPreviewEnabled(false);
    service.loadSelectedFiles(files);
    // Previews are off, so the wait covers only thumbnail generation.
    ASSERT_TRUE(waitUntil([&] { return !service.processingThumbnail(); }));
    ASSERT_EQ(service.imageList().size(), files.size());

    const ExpectedExif exif;
    // The first file's rows are checked against ExpectedExif here. They then become the reference
    // that every other format must match row for row.
    const InfoRowList jpegRows = service.imageList().first()->basicEntity.showInfo;
    ASSERT_EQ(rowValue(jpegRows, FrameKeys::cameraModel), exif.model.toStdString());
    ASSERT_EQ(rowValue(jpegRows, FrameKeys::lensModel), exif.lens.toStdString());
    ASSERT_EQ(rowValue(jpegRows, FrameKeys::shootDateTime), exif.shot.toStdString());
    ASSERT_NE(rowValue(jpegRows, FrameKeys::gpsInfo), "(no row)");
    ASSERT_EQ(rowValue(jpegRows, FrameKeys::imageSize),
              std::to_string(kFormatPhotoWidth) + "x" + std::to_string(kFormatPhotoHeight));
    for (int i = 0; i < files.size(); ++i) {
        const FormatCase& c = formatCases()[size_t(i)];
        SCOPED_TRACE(c.name);
        const ImageDetailInfoPtr& photo = service.imageList()[i];
        ASSERT_TRUE(photo->thumbnail.error.isEmpty()) << photo->thumbnail.error.text().toStdString();
        const QImage thumbnail = QImage::fromData(photo->thumbnail.bytes);
        // The thumbnail is 300 wide, and its height follows the photo's proportions with integer
        // division: a 4000x3000 photo would give 300*3000/4000 = 225.
        ASSERT_EQ(thumbnail.size(), QSize(300, 300 * kFormatPhotoHeight / kFormatPhotoWidth));
        expectUpright(thumbnail, c.kind);
        for (const QString& label : exifRows)
            EXPECT_EQ(rowValue(photo->basicEntity.showInfo, label), rowValue(jpegRows, label))
                << label.toStdString();
    }
}

TEST_F(Formats, ExportWritesAnUprightSrgbJpegWithExifAndColourProfile) {
    // As framed, and reduced to a long edge: then the photo is decoded
    // reduced, a way of its own through colour conversion and turning.
    for (const int longEdge : {0, kFormatPhotoWidth / 2}) {
        // A long edge of 0 passes no --long-edge, so the export keeps full size.
        SCOPED_TRACE("long edge " + std::to_string(longEdge));
        QTemporaryDir out;
        QStringList args{"--out", out.path()};
        if (longEdge > 0)
            args << "--long-edge" << QString::number(longEdge);
        ASSERT_EQ(runBatch(args + files), 0);
        const QStringList written = QDir(out.path()).entryList(QDir::Files);
        const int width = longEdge > 0 ? longEdge : kFormatPhotoWidth;
        // The height is scaled like the thumbnail's: with a 4000-wide photo and a long edge of
        // 2000, a 3000 height becomes 1500.
        const int height = kFormatPhotoHeight * width / kFormatPhotoWidth;
        for (const FormatCase& c : formatCases()) {
            SCOPED_TRACE(c.name);
            // The output name is matched by substring on the case name, and exactly one file may
            // match.
            const QStringList mine = written.filter(QString::fromUtf8(c.name));
            ASSERT_EQ(mine.size(), 1) << written.join(' ').toStdString();
            const QString file = out.filePath(mine.first());
            const DecodedFacts facts = decodedFacts(file);
            EXPECT_EQ(facts.loader.toStdString(), "jpegload");
            EXPECT_EQ(facts.interpretation.toStdString(), "srgb");
            EXPECT_EQ(facts.bands, 3);
            EXPECT_TRUE(facts.eightBit);
            EXPECT_EQ(facts.orientation, 1);
            EXPECT_EQ(facts.make.toStdString(), "Apple");
            // The profile goes with the pixels: the photo's own, sRGB's after a
            // conversion from CMYK, none for a grey photo without one.
            const bool profiled = c.kind == PhotoKind::Jpeg || c.kind == PhotoKind::CmykJpeg;
            EXPECT_EQ(facts.iccSpace.toStdString(), profiled ? "RGB" : "");
            // The bottom bar template keeps the photo at the top left.
            const QImage framed(file);
            ASSERT_FALSE(framed.isNull());
            EXPECT_EQ(framed.width(), width);
            // Only the top-left width x height part is the photo; the rest is the frame.
            expectUpright(framed.copy(0, 0, width, height), c.kind);
        }
    }
}

TEST_F(Formats, BatchInfoReadsEveryFormat) {
    QString out;
    ASSERT_EQ(runBatch(QStringList{"--info"} + files, &out), 0);
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    // Each input file must give exactly one non-empty line.
    ASSERT_EQ(lines.size(), files.size());
    for (const QString& line : lines) {
        const QJsonObject photo = QJsonDocument::fromJson(line.toUtf8()).object();
        SCOPED_TRACE(photo.value("file").toString().toStdString());
        EXPECT_FALSE(photo.contains("error"));
        QString model;
        for (const QJsonValue& row : photo.value("rows").toArray()) {
            // Rows are objects with "Label" and "Value"; if no row is found, model stays empty and
            // the comparison fails.
            if (row.toObject().value("Label").toString() == FrameKeys::cameraModel)
                model = row.toObject().value("Value").toString();
        }
        EXPECT_EQ(model.toStdString(), ExpectedExif().model.toStdString());
    }
}

} // namespace
