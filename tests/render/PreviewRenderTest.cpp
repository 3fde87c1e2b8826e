#include "RenderTestSupport.h"
#include "core/photos/PhotoService.h"
#include "core/render/PreviewRenderer.h"
#include "core/render/TemplateComposer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace render_test;

namespace {

// The import's thumbnail of a photo file: 300 wide, upright, JPEG.
QByteArray thumbnailOf(const QString& file) {
    const QImage image = QImage(file).scaledToWidth(300, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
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

    void select(int index) { service.photoSet().setCurrent(index); }

    QSize frameSize() const { return service.previewImage ? service.previewImage->frameSize : QSize(); }
    qint64 picture() const { return service.previewImage ? service.previewImage->image.cacheKey() : 0; }

    // Reads of `slowPath` wait for the test to let them go.
    void holdReadsOf(const QString& slowPath, const QString& photo) {
        setPhotoReaderForTesting([this, slowPath, photo](const QString& file) {
            if (file != slowPath)
                return RegularFile::read(file, RegularFile::kPhotoLimit);
            held.acquire();
            return RegularFile::read(photo, RegularFile::kPhotoLimit);
        });
    }

    QTemporaryDir dir;
    QSemaphore held;
    PhotoService service;
};

// The first photo's file read is held back: its render cannot finish until
// the test lets it go, long after the second photo's render has finished.
TEST_F(PreviewRender, EarlierRenderFinishingLastDoesNotReplaceTheNewerPhoto) {
    const QString slowPath = dir.filePath(QStringLiteral("slow.jpg"));
    holdReadsOf(slowPath, testPhoto(QStringLiteral("orientation-landscape_1.jpg")));
    putPhotos(service, {makePhoto(slowPath, 600, 450),
                        makePhoto(testPhoto(QStringLiteral("gps-DSCN0010.jpg")), 640, 480)});
    QSignalSpy changed(&service, &PhotoService::changed);

    select(0);
    QFuture<void> first = service.createTemplateImageWithSelectItem(false);
    select(1);
    QFuture<void> second = service.createTemplateImageWithSelectItem(false);
    ASSERT_TRUE(waitFor(second));
    EXPECT_FALSE(first.isFinished());
    EXPECT_EQ(frameSize(), QSize(640, 480 + 57));

    held.release();
    ASSERT_TRUE(waitFor(first));
    // Still the second photo's frame; both renders announced themselves.
    EXPECT_EQ(frameSize(), QSize(640, 480 + 57));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(PreviewRender, RefreshKeepsThePictureAndFailureKeepsItSilently) {
    putPhotos(service, {makePhoto(testPhoto(QStringLiteral("orientation-landscape_1.jpg")), 600, 450)});
    select(0);
    ASSERT_TRUE(waitFor(service.createTemplateImageWithSelectItem(false)));
    ASSERT_EQ(frameSize(), QSize(600, 504));
    const qint64 framed = picture();

    QSignalSpy changed(&service, &PhotoService::changed);
    ASSERT_TRUE(waitFor(service.createTemplateImageWithSelectItem(true)));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(picture(), framed);

    // The same frame rendered again (a text edit, the template chosen again):
    // the picture is kept, nothing is read or drawn.
    setPhotoReaderForTesting([](const QString&) -> FileRead {
        ADD_FAILURE() << "the photo was read again";
        return {};
    });
    ASSERT_TRUE(waitFor(service.createTemplateImageWithSelectItem(false)));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(picture(), framed);
    setPhotoReaderForTesting({});

    // A photo whose size is unknown: no new picture, no notification.
    service.imageList().first()->basicEntity.width.reset();
    ASSERT_TRUE(waitFor(service.createTemplateImageWithSelectItem(false)));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(picture(), framed);
}

TEST_F(PreviewRender, WithoutFrameThePreviewShowsThePhotoUpright) {
    // Stored 450 x 600 with orientation 6: upright it is 600 x 450.
    putPhotos(service, {makePhoto(testPhoto(QStringLiteral("orientation-landscape_6.jpg")), 600, 450)});
    service.setShowWatermark(false);
    select(0);
    ASSERT_TRUE(waitFor(service.createTemplateImageWithSelectItem(false)));
    ASSERT_EQ(frameSize(), QSize(600, 450));
    const QImage& image = service.previewImage->image;
    EXPECT_NEAR(double(image.width()) / image.height(), 600.0 / 450.0, 0.01);
}

TEST_F(PreviewRender, NoSelectionClearsThePreviewPicture) {
    service.previewImage = PreviewImage::ofFrame(QImage(4, 3, QImage::Format_RGB32), QSize(40, 30));
    QSignalSpy changed(&service, &PhotoService::changed);
    ASSERT_TRUE(waitFor(service.createTemplateImageWithSelectItem(false)));
    EXPECT_FALSE(service.previewImage.has_value());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(PreviewRender, ResetWatermarkDataPushesEditedTextsIntoTheFrame) {
    putPhotos(service, {makePhoto(testPhoto(QStringLiteral("orientation-landscape_1.jpg")), 600, 450)});
    select(0);
    ImageDetailInfoPtr photo = service.imageList().first();
    ASSERT_TRUE(waitFor(service.createTemplateImageWithSelectItem(false)));
    const qint64 framed = picture();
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
    // Only the components changed; the picture is the one already shown.
    EXPECT_EQ(picture(), framed);
}

// The picture holds what the view needs, not the frame's pixels: about twice
// the view's, and more once the view zooms in, always over the same frame.
TEST_F(PreviewRender, PictureFollowsTheViewAndAZoomSharpensIt) {
    // 2048 x 1536 in the bottom frame: 2048 x 1720.
    putPhotos(service, {makePhoto(testPhoto(QStringLiteral("Reconyx_HC500_Hyperfire.jpg")), 2048, 1536)});
    select(0);
    PreviewRenderer& renderer = service.previewRenderer();
    renderer.setViewPixels(QSizeF(400, 300));
    ASSERT_TRUE(waitFor(service.createTemplateImageWithSelectItem(false)));
    ASSERT_EQ(frameSize(), QSize(2048, 1720));
    const double fit = std::min(400.0 / 2048, 300.0 / 1720);
    EXPECT_NEAR(service.previewImage->image.width(), 2 * fit * 2048, 2);
    const ImageDetailInfoPtr photo = service.imageList().first();
    const int texts = photo->templateSettingInfo.textWatermarkList.size();
    EXPECT_GT(texts, 0);

    // Zoomed to 90 %: the whole frame's pixels, in the background.
    QSignalSpy changed(&service, &PhotoService::changed);
    renderer.showScale(0.9);
    EXPECT_TRUE(renderer.rendering());
    ASSERT_TRUE(waitUntil([&] { return !renderer.rendering(); }));
    EXPECT_EQ(service.previewImage->image.width(), 2048);
    EXPECT_EQ(frameSize(), QSize(2048, 1720));
    EXPECT_EQ(changed.count(), 1);
    // A view that needs no more asks for nothing.
    renderer.showScale(0.5);
    EXPECT_FALSE(renderer.rendering());
}

// Selecting a photo shows its frame drawn from the thumbnail at once, before
// its file is even read; the sharp picture replaces it.
TEST_F(PreviewRender, ThumbnailFrameShowsAtOnceThenTheSharpOne) {
    const QString slowPath = dir.filePath(QStringLiteral("slow.jpg"));
    const QString file = testPhoto(QStringLiteral("gps-DSCN0010.jpg"));
    holdReadsOf(slowPath, file);
    ImageDetailInfoPtr photo = makePhoto(slowPath, 640, 480);
    photo->thumbnail.bytes = thumbnailOf(file);
    putPhotos(service, {photo});
    service.previewRenderer().setViewPixels(QSizeF(1000, 800));
    select(0);
    QSignalSpy changed(&service, &PhotoService::changed);
    QFuture<void> render = service.createTemplateImageWithSelectItem(false);
    ASSERT_TRUE(service.previewImage.has_value());
    EXPECT_EQ(frameSize(), QSize(640, 537));
    EXPECT_EQ(service.previewImage->image.width(), 300);
    // Told once the texts are in place, while the file is still being read.
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 1; }));
    EXPECT_FALSE(render.isFinished());

    held.release();
    ASSERT_TRUE(waitFor(render));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(frameSize(), QSize(640, 537));
    EXPECT_EQ(service.previewImage->image.width(), 640);
}

} // namespace
