#include "RenderTestSupport.h"
#include "service/PhotoService.h"
#include "service/TemplateComposer.h"

#include <QFile>
#include <QImage>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace render_test;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

class PreviewRender : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A render still held back (a failed test) is let go, so it does not hold
    // a render thread for the tests that follow.
    void TearDown() override {
        held.release(100);
        setPhotoReaderForTesting({});
        waitFor(QtFuture::makeReadyFuture());
    }

    void select(int index) { service.selectFileIndex = index; }

    QImage previewImage() const {
        return service.templateImageBytes ? QImage::fromData(*service.templateImageBytes) : QImage();
    }

    QTemporaryDir dir;
    QSemaphore held;
    PhotoService service;
};

// The first photo's file read is held back: its render cannot finish until
// the test lets it go, long after the second photo's render has finished.
TEST_F(PreviewRender, EarlierRenderFinishingLastDoesNotReplaceTheNewerPhoto) {
    const QString slowPath = dir.filePath(QStringLiteral("slow.jpg"));
    const QString slowPhoto = testPhoto(QStringLiteral("orientation-landscape_1.jpg"));
    setPhotoReaderForTesting([this, slowPath, slowPhoto](const QString& file) {
        if (file != slowPath)
            return RegularFile::read(file, RegularFile::kPhotoLimit);
        held.acquire();
        return RegularFile::read(slowPhoto, RegularFile::kPhotoLimit);
    });
    service.imageList = {makePhoto(slowPath, 600, 450),
                         makePhoto(testPhoto(QStringLiteral("gps-DSCN0010.jpg")), 640, 480)};
    QSignalSpy changed(&service, &PhotoService::changed);

    select(0);
    QFuture<void> first = service.createTemplateImageWithSelectItem(false);
    select(1);
    QFuture<void> second = service.createTemplateImageWithSelectItem(false);
    ASSERT_TRUE(waitFor(second));
    EXPECT_FALSE(first.isFinished());
    EXPECT_EQ(previewImage().size(), QSize(640, 480 + 57));

    held.release();
    ASSERT_TRUE(waitFor(first));
    // Still the second photo's frame; both renders announced themselves.
    EXPECT_EQ(previewImage().size(), QSize(640, 480 + 57));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(PreviewRender, RefreshKeepsTheImageAndFailureKeepsItSilently) {
    service.imageList = {makePhoto(testPhoto(QStringLiteral("orientation-landscape_1.jpg")), 600, 450)};
    select(0);
    ASSERT_TRUE(waitFor(service.createTemplateImageWithSelectItem(false)));
    const QByteArray framed = service.templateImageBytes.value_or(QByteArray());
    ASSERT_EQ(QImage::fromData(framed).size(), QSize(600, 504));

    QSignalSpy changed(&service, &PhotoService::changed);
    ASSERT_TRUE(waitFor(service.createTemplateImageWithSelectItem(true)));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(service.templateImageBytes, framed);

    // A photo whose size is unknown: no new image, no notification.
    service.imageList.first()->basicEntity.width.reset();
    ASSERT_TRUE(waitFor(service.createTemplateImageWithSelectItem(false)));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(service.templateImageBytes, framed);
}

TEST_F(PreviewRender, WithoutFrameThePreviewShowsTheFileAsStored) {
    const QString turned = testPhoto(QStringLiteral("orientation-landscape_6.jpg"));
    service.imageList = {makePhoto(turned, 600, 450)};
    service.showWatermark = false;
    select(0);
    ASSERT_TRUE(waitFor(service.createTemplateImageWithSelectItem(false)));
    EXPECT_EQ(service.templateImageBytes, fileBytes(turned));
}

TEST_F(PreviewRender, NoSelectionClearsThePreviewImage) {
    service.templateImageBytes = QByteArray("old");
    QSignalSpy changed(&service, &PhotoService::changed);
    ASSERT_TRUE(waitFor(service.createTemplateImageWithSelectItem(false)));
    EXPECT_FALSE(service.templateImageBytes.has_value());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(PreviewRender, ResetWatermarkDataPushesEditedTextsIntoTheFrame) {
    service.imageList = {makePhoto(testPhoto(QStringLiteral("orientation-landscape_1.jpg")), 600, 450)};
    select(0);
    ImageDetailInfoPtr photo = service.imageList.first();
    ASSERT_TRUE(waitFor(service.createTemplateImageWithSelectItem(false)));
    const QByteArray framed = service.templateImageBytes.value_or(QByteArray());
    auto& texts = photo->templateSettingInfo.textWatermarkList;
    texts.first()->position = QPointF(33, 44);

    photo->borderSettingInfo.cameraModel = QStringLiteral("EOS 5D");
    photo->borderSettingInfo.isoSpeed = QStringLiteral("ISO 3200");
    QSignalSpy changed(&service, &PhotoService::changed);
    ASSERT_TRUE(waitFor(resetWatermarkData(service)));
    EXPECT_EQ(changed.count(), 1);
    QHash<QString, QString> byKey;
    for (const auto& t : texts)
        byKey.insert(t->key, t->text);
    EXPECT_EQ(byKey.value(QStringLiteral("cameraModel")), QStringLiteral("EOS 5D"));
    EXPECT_TRUE(byKey.value(QStringLiteral("rightInfo")).endsWith(QStringLiteral("  ISO 3200")));
    EXPECT_EQ(texts.first()->position, QPointF(33, 44));
    // Only the components changed; the image is the one already shown.
    EXPECT_EQ(service.templateImageBytes, framed);
}

} // namespace
