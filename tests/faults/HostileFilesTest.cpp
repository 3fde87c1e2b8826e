// Files an attacker or an unlucky user puts where a photo is expected: a pipe,
// a link to /dev/zero, a folder, a file far above the size limit, a tiny JPEG
// declaring a giant picture, names that are not UTF-8. Nothing may block,
// nothing may take gigabytes, and each photo that fails says why.
#include "BrokenFiles.h"
#include "FaultsSupport.h"

#include "core/files/FilePath.h"
#include "core/files/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace brokenfiles;
using namespace faults;

namespace {

QString makeFifo(const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name);
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
}

QString makeLink(const QString& folder, const QString& name, const QString& target) {
    const QString path = QDir(folder).filePath(name);
    EXPECT_TRUE(QFile::link(target, path));
    return path;
}

QByteArray jpegOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpg", 90);
    return bytes;
}

} // namespace

TEST(RegularFile, ReadsOnlyRegularFilesUpToTheLimit) {
    QTemporaryDir dir;
    const QString photo = writeFile(dir.path(), QStringLiteral("photo.jpg"), healthyJpeg(64, 48));
    const QString big = writeFile(dir.path(), QStringLiteral("big.jpg"), QByteArray(1024 * 1024 + 1, 'x'));
    const struct {
        QString path;
        QString error;
    } cases[] = {
        {photo, QString()},
        {makeLink(dir.path(), QStringLiteral("link.jpg"), photo), QString()},
        {dir.filePath(QStringLiteral("missing.jpg")), QStringLiteral("The file does not exist")},
        {dir.path(), QStringLiteral("It is a folder, not a file")},
        {makeFifo(dir.path(), QStringLiteral("pipe.jpg")), QStringLiteral("It is not a regular file")},
        {makeLink(dir.path(), QStringLiteral("zero.jpg"), QStringLiteral("/dev/zero")),
         QStringLiteral("It is not a regular file")},
        {big, QStringLiteral("The file is larger than 1 MB")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const FileRead read = RegularFile::read(c.path, 1024 * 1024);
        EXPECT_EQ(read.error.text(), c.error);
        EXPECT_EQ(RegularFile::inspect(c.path, 1024 * 1024).error.text(), c.error);
        if (c.error.isEmpty()) {
            EXPECT_EQ(read.bytes, readFile(photo));
            EXPECT_EQ(read.size, QFileInfo(photo).size());
            EXPECT_EQ(read.modified, QFileInfo(photo).lastModified());
        } else {
            EXPECT_TRUE(read.bytes.isEmpty());
        }
    }
}

TEST(FilePath, NamesThatAreNotUtf8SurviveTheRoundTrip) {
    const QByteArray names[] = {
        "plain.jpg",
        "\xc3\xa9t\xc3\xa9.jpg", // été, valid
        "\xf0\x9f\x93\xb7.jpg",  // a four-byte character, valid
        "bad\xff\xfe.jpg",       // Latin-1 leftovers
        "\xc0\xaf.jpg",          // overlong slash
        "\xed\xa0\x80.jpg",      // an encoded surrogate
        "\xf4\x90\x80\x80.jpg",  // above U+10FFFF
        "cut\xe2\x82",           // a sequence cut short at the end
        "\xe2\x82(.jpg",         // ... and in the middle
    };
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toHex().toStdString());
        const QString decoded = FilePath::fromNative(name);
        EXPECT_EQ(FilePath::toNative(decoded), name);
        if (QString::fromUtf8(name).toUtf8() == name) {
            EXPECT_EQ(decoded, QString::fromUtf8(name));
        }
    }
    EXPECT_EQ(FilePath::printable(FilePath::fromNative("bad\xff\xfe.jpg")),
              QStringLiteral("bad\\xff\\xfe.jpg"));
    EXPECT_EQ(FilePath::printable(QStringLiteral("two\nlines.jpg")), QStringLiteral("two\\x0alines.jpg"));
    EXPECT_EQ(FilePath::toNative(FilePath::fromUrl(QUrl::fromEncoded("file:///tmp/bad%FF%FE.jpg"))),
              QByteArray("/tmp/bad\xff\xfe.jpg"));
    EXPECT_EQ(FilePath::fromUrl(QUrl::fromEncoded("file:///tmp/%C3%A9t%C3%A9.jpg")),
              QStringLiteral("/tmp/été.jpg"));
    EXPECT_TRUE(FilePath::fromUrl(QUrl(QStringLiteral("https://example.com/a.jpg"))).isEmpty());
}

// A pipe, a link to /dev/zero, a giant declared in 172 bytes and a real
// photo whose frame would be too wide, beside a healthy photo: the import and
// the export end, the healthy photo is written and each other one fails with
// its reason.
TEST(HostileFiles, SpecialAndOversizedFilesFailWithTheirReasonAndNothingBlocks) {
    QTemporaryDir in;
    const QString healthy = testPhoto(QStringLiteral("Canon_40D.jpg"));
    const QString pipe = makeFifo(in.path(), QStringLiteral("pipe.jpg"));
    const QString zeros = makeLink(in.path(), QStringLiteral("zeros.jpg"), QStringLiteral("/dev/zero"));
    const QString giant = writeFile(in.path(), QStringLiteral("giant.jpg"), declaringSize(65000, 65000));
    QImage line(65480, 240, QImage::Format_RGB32);
    line.fill(Qt::darkGreen);
    const QString wide = writeFile(in.path(), QStringLiteral("wide.jpg"), jpegOf(line));
    const QStringList paths{pipe, healthy, zeros, giant, wide};

    PhotoService service;
    ASSERT_TRUE(importAndWait(service, paths)) << "the import did not end";
    ASSERT_EQ(service.imageList().size(), paths.size());
    const QString notAFile = QStringLiteral("It is not a regular file");
    const QStringList importErrors{notAFile, QString(), notAFile,
                                   QStringLiteral("The photo is too large (65000 x 65000)"), QString()};
    for (int i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths.at(i).toStdString());
        EXPECT_EQ(service.imageList().at(i)->thumbnail.error.text(), importErrors.at(i));
        EXPECT_EQ(service.imageList().at(i)->thumbnail.bytes.isEmpty(), !importErrors.at(i).isEmpty());
    }

    // Its borders in the around template (12 pixels a side, a twentieth of
    // its 240 rows) take it past the widest frame the image library makes.
    service.imageList().at(4)->templateSettingInfo.setSelectTemplateValue(
        QStringLiteral("templateAroundBoder"));

    QTemporaryDir out;
    const ExportOutcome exported = exportAndWait(service, out.path());
    ASSERT_TRUE(exported.finished) << "the export did not end";
    EXPECT_EQ(exported.result.written,
              QStringList{QDir(out.path()).filePath(QStringLiteral("Canon_40D-2.jpg"))});
    // What the import could not read is skipped with its reason; the photo
    // whose frame would be too large fails in the export.
    QStringList skipped;
    for (const ExportProblem& problem : exported.result.skipped)
        skipped << problem.fileName + QStringLiteral(": ") + problem.reason.text();
    EXPECT_EQ(skipped,
              (QStringList{QStringLiteral("pipe.jpg: ") + notAFile, QStringLiteral("zeros.jpg: ") + notAFile,
                           QStringLiteral("giant.jpg: The photo is too large (65000 x 65000)")}));
    EXPECT_EQ(exported.result.failed, (QStringList{QStringLiteral("wide.jpg")}));
    ASSERT_EQ(exported.result.failedReasons.size(), 1);
    EXPECT_EQ(exported.result.failedReasons.at(0).text(),
              QStringLiteral("The framed photo would be too large (65504 x 312)"));
}
