// Broken photos imported together with healthy ones: the import ends, every
// photo is answered, the healthy photos keep their thumbnails and are
// exported normally, and each broken one is either exported or reported.
#include "BrokenFiles.h"
#include "FaultsSupport.h"

#include "core/export/ExportRun.h"

#include <QDate>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brokenfiles;
using namespace faults;

namespace {

struct Corpus {
    QStringList paths;
    QStringList healthy; // file names
    QStringList undecodable;
};

Corpus makeCorpus(const QString& folder) {
    Corpus corpus;
    const QByteArray whole = readFile(testPhoto(QStringLiteral("orientation-landscape_1.jpg")));
    const struct {
        const char* name;
        QByteArray bytes;
        bool decodable;
    } made[] = {
        {"zero-bytes.jpg", QByteArray(), false},
        {"random-bytes.jpg", randomBytes(64 * 1024, 3), false},
        {"png-named.jpg", pngBytes(120, 90), true},
        // A photo cut short is refused with its reason, not framed grey.
        {"truncated-10.jpg", truncated(whole, 10), false},
        {"truncated-50.jpg", truncated(whole, 50), false},
        {"truncated-90.jpg", truncated(whole, 90), false},
        {"declares-60000x60000.jpg", declaringSize(60000, 60000), false},
        {"exif-pointing-past-the-end.jpg", exifPointingPastTheEnd(), true},
        {"exif-segment-longer-than-file.jpg", exifSegmentLongerThanTheFile(), true},
        {"huge-app-segments.jpg", hugeAppSegments(), true},
    };
    // Healthy photos first, in between and last, so a broken neighbour in
    // the worker pool cannot hide a fault.
    corpus.paths << testPhoto(QStringLiteral("Canon_40D.jpg"));
    corpus.healthy << QStringLiteral("Canon_40D.jpg");
    for (const auto& m : made) {
        corpus.paths << writeFile(folder, QString::fromLatin1(m.name), m.bytes);
        if (!m.decodable) {
            corpus.undecodable << QString::fromLatin1(m.name);
        }
    }
    corpus.paths << writeFile(folder, QStringLiteral("healthy.jpg"), healthyJpeg(640, 480));
    corpus.healthy << QStringLiteral("healthy.jpg");
    for (const char* name : {"invalid-image00971.jpg", "invalid-image01088.jpg", "corrupted.jpg"}) {
        corpus.paths << testPhoto(QString::fromLatin1(name));
    }
    corpus.paths << testPhoto(QStringLiteral("orientation-portrait_6.jpg"));
    corpus.healthy << QStringLiteral("orientation-portrait_6.jpg");
    return corpus;
}

} // namespace

TEST(BrokenImport, EveryPhotoIsAnsweredAndHealthyOnesAreThumbnailedAndExported) {
    QTemporaryDir in;
    const Corpus corpus = makeCorpus(in.path());
    PhotoService service;
    ASSERT_TRUE(importAndWait(service, corpus.paths)) << "the import did not end";

    ASSERT_EQ(service.imageList().size(), corpus.paths.size());
    for (int i = 0; i < corpus.paths.size(); ++i) {
        const ImageDetailInfoPtr& photo = service.imageList().at(i);
        const QString name = QFileInfo(corpus.paths.at(i)).fileName();
        SCOPED_TRACE(name.toStdString());
        // Answered: the worker's metadata came back and the rows name the file.
        EXPECT_EQ(photo->basicEntity.fileName, name);
        EXPECT_EQ(photo->basicEntity.fileSize.value_or(-1), QFileInfo(corpus.paths.at(i)).size());
        EXPECT_TRUE(photo->borderSettingInfo.initialized || i == 0);
        const QImage thumbnail = QImage::fromData(photo->thumbnail.bytes);
        if (corpus.healthy.contains(name)) {
            ASSERT_FALSE(thumbnail.isNull());
            EXPECT_EQ(thumbnail.width(), 300);
        } else if (corpus.undecodable.contains(name)) {
            EXPECT_TRUE(photo->thumbnail.bytes.isEmpty());
            if (name.startsWith(QLatin1String("truncated-"))) {
                EXPECT_EQ(photo->thumbnail.error.text(), "The photo is damaged (it ends early)");
            }
        } else if (!photo->thumbnail.bytes.isEmpty()) {
            // Whatever came back must be something the photo strip can show.
            EXPECT_FALSE(thumbnail.isNull());
        }
    }
    // The refused giant still tells its declared size.
    const auto giant =
        std::find_if(service.imageList().cbegin(), service.imageList().cend(), [](const auto& p) {
            return p->basicEntity.fileName == QLatin1String("declares-60000x60000.jpg");
        });
    ASSERT_NE(giant, service.imageList().cend());
    EXPECT_EQ((*giant)->basicEntity.width.value_or(0), 60000);
    EXPECT_EQ(service.selectFileIndex(), 0);

    QTemporaryDir out;
    const ExportOutcome exported = exportAndWait(service, out.path());
    ASSERT_TRUE(exported.finished) << "the export did not end";
    const ExportResult& result = exported.result;
    EXPECT_EQ(result.written.size() + result.failed.size() + result.skipped.size(), corpus.paths.size());
    // Those the import could not read are skipped with its reason, not
    // read again.
    QStringList skipped;
    for (const ExportProblem& problem : result.skipped)
        skipped << problem.fileName;
    for (const QString& name : corpus.undecodable) {
        EXPECT_TRUE(skipped.contains(name) || result.failed.contains(name)) << name.toStdString();
    }
    QSet<QString> writtenNames;
    for (const QString& path : result.written) {
        const QImage framed(path);
        EXPECT_FALSE(framed.isNull()) << path.toStdString();
        writtenNames.insert(QFileInfo(path).fileName());
    }
    // The healthy photos come out exactly as they do without broken
    // neighbours.
    QStringList healthyPaths;
    for (const QString& path : corpus.paths) {
        if (corpus.healthy.contains(QFileInfo(path).fileName())) {
            healthyPaths << path;
        }
    }
    PhotoService alone;
    ASSERT_TRUE(importAndWait(alone, healthyPaths));
    QTemporaryDir aloneOut;
    const ExportOutcome aloneExported = exportAndWait(alone, aloneOut.path());
    ASSERT_TRUE(aloneExported.finished);
    ASSERT_EQ(aloneExported.result.written.size(), healthyPaths.size());
    for (int i = 0; i < healthyPaths.size(); ++i) {
        const QString name = QFileInfo(healthyPaths.at(i)).fileName();
        const QString target =
            QFileInfo(ExportRun::targetPath(QStringLiteral("."), QStringLiteral("filename_no"), QDate(), name,
                                            int(corpus.paths.indexOf(healthyPaths.at(i))) + 1))
                .fileName();
        ASSERT_TRUE(writtenNames.contains(target)) << target.toStdString();
        const QImage framed(QDir(out.path()).filePath(target));
        const QImage reference(aloneExported.result.written.at(i));
        ASSERT_FALSE(reference.isNull());
        EXPECT_EQ(framed, reference) << target.toStdString();
    }
    // Nothing in the folder but the files reported as written, none empty.
    for (const QFileInfo& entry : entriesOf(out.path())) {
        EXPECT_TRUE(result.written.contains(entry.absoluteFilePath()) ||
                    result.written.contains(entry.filePath()))
            << "stray file " << entry.fileName().toStdString();
        EXPECT_GT(entry.size(), 0) << entry.fileName().toStdString();
    }
}
