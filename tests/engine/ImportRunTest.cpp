#include "core/photos/ImportRun.h"

#include "core/photos/PhotoService.h"
#include "support/TestPhotos.h"
#include "support/Wait.h"

#include <QDirIterator>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(ImportRun, PoolSizeLeavesTwoThirdsOfTheProcessorsFree) {
    const std::pair<int, int> cases[] = {{1, 2}, {4, 2}, {8, 2}, {9, 3}, {11, 3}, {12, 4}, {15, 5}, {17, 5}};
    for (auto [processors, expected] : cases) {
        EXPECT_EQ(ImportRun::poolSize(processors), expected) << processors << " processors";
    }
}

TEST(ImportRun, EveryPhotoIsAnsweredEvenBrokenOnesAndTheImportEnds) {
    QStringList paths;
    QDirIterator it(QFileInfo(testPhoto(QStringLiteral("Canon_40D.jpg"))).path(), {QStringLiteral("*.jpg")});
    while (it.hasNext()) {
        paths << it.next();
    }
    paths.sort();
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("gone.jpg"));
    QFile notJpeg(dir.filePath(QStringLiteral("notes.jpg")));
    ASSERT_TRUE(notJpeg.open(QIODevice::WriteOnly));
    notJpeg.write("this is not a photo");
    notJpeg.close();
    paths << missing << notJpeg.fileName();

    PhotoService service;
    service.setPreviewEnabled(false);
    service.loadSelectedFiles(paths);
    EXPECT_TRUE(service.processingThumbnail());
    ASSERT_TRUE(waitUntil([&] { return !service.processingThumbnail(); }));

    ASSERT_EQ(service.imageList().size(), paths.size());
    for (const ImageDetailInfoPtr& photo : service.imageList()) {
        // Whatever happened, the photo is known by its name.
        EXPECT_EQ(photo->basicEntity.fileName, QFileInfo(photo->file).fileName())
            << photo->file.toStdString();
    }
    auto byName = [&](const QString& name) {
        for (const auto& p : service.imageList()) {
            if (QFileInfo(p->file).fileName() == name) {
                return p;
            }
        }
        return ImageDetailInfoPtr();
    };
    const auto canon = byName(QStringLiteral("Canon_40D.jpg"));
    ASSERT_TRUE(canon);
    EXPECT_FALSE(canon->thumbnail.bytes.isEmpty());
    EXPECT_EQ(QImage::fromData(canon->thumbnail.bytes).width(), 300);
    // The file size row is the size of the file on disk.
    EXPECT_EQ(canon->basicEntity.fileSize.value_or(-1), QFileInfo(canon->file).size());
    EXPECT_EQ(canon->borderSettingInfo.selectLogo, "Canon");

    const auto rotated = byName(QStringLiteral("orientation-portrait_6.jpg"));
    ASSERT_TRUE(rotated);
    const QImage thumb = QImage::fromData(rotated->thumbnail.bytes);
    EXPECT_EQ(thumb.width(), 300);
    EXPECT_GT(thumb.height(), thumb.width()) << "a portrait photo stays upright";

    const auto broken = byName(QStringLiteral("notes.jpg"));
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->thumbnail.bytes.isEmpty());
    EXPECT_EQ(broken->basicEntity.fileSize.value_or(-1), 19);
    EXPECT_TRUE(byName(QStringLiteral("gone.jpg"))->thumbnail.bytes.isEmpty());
}

TEST(ImportRun, SevenPhotosNotifyAtTheFifthAnswerTheEndAndTheSelection) {
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 7; ++i) {
        paths << writeJpeg(dir.path(), QStringLiteral("p%1.jpg").arg(i), 64 + i, 64);
    }
    PhotoService service;
    QSignalSpy spy(&service, &PhotoService::changed);
    service.loadSelectedFiles(paths);
    EXPECT_EQ(spy.count(), 1) << "the start of the import clears what the views show, once";
    ASSERT_TRUE(
        waitUntil([&] { return !service.processingThumbnail() && service.previewImage.has_value(); }));
    // Let the selection's last notification arrive: nothing is left to run
    // once its render has ended and the events it posted are delivered.
    ASSERT_TRUE(waitUntil([&] { return spy.count() >= 6 && !service.rendering(); }));
    QCoreApplication::processEvents();
    // The start, the fifth answer, the end of the import, and three from the
    // automatic selection of photo 0 (its render, its end, and the import's
    // own once it is done); one more when the frame drawn from the thumbnail
    // is laid out before the sharp picture is ready, which depends on which
    // thread gets there first.
    EXPECT_GE(spy.count(), 6);
    EXPECT_LE(spy.count(), 7);
    EXPECT_EQ(service.selectFileIndex(), 0);
    for (const auto& photo : service.imageList()) {
        EXPECT_TRUE(photo->borderSettingInfo.initialized);
    }
}

// A second choice adds to the set: the photo on screen stays until the
// first new photo is read, which is then shown.
TEST(ImportRun, ASecondImportAddsToTheSetAndShowsItsFirstPhoto) {
    QTemporaryDir dir;
    PhotoService service;
    service.setPreviewEnabled(false);
    service.loadSelectedFiles(
        {writeJpeg(dir.path(), "a.jpg", 80, 60), writeJpeg(dir.path(), "b.jpg", 80, 60)});
    ASSERT_TRUE(waitUntil([&] { return !service.processingThumbnail() && service.selectFileIndex() == 0; }));
    service.loadSelectedFiles({writeJpeg(dir.path(), "c.jpg", 80, 60)});
    EXPECT_EQ(service.selectFileIndex(), 0);
    EXPECT_EQ(service.imageList().size(), 3);
    ASSERT_TRUE(waitUntil([&] { return !service.processingThumbnail() && service.selectFileIndex() == 2; }));
    EXPECT_EQ(service.getSelectItem()->file, service.imageList().last()->file);
}

TEST(ImportRun, AnEmptyListStartsNothing) {
    PhotoService service;
    service.loadSelectedFiles({});
    EXPECT_FALSE(service.processingThumbnail());
    EXPECT_TRUE(service.imageList().isEmpty());
}
