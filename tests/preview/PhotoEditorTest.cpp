#include "ui/preview/PhotoEditor.h"

#include "core/imagebridge/ImageUtils.h"
#include "core/photos/PhotoService.h"
#include "core/render/WatermarkPainter.h"
#include "support/TestPhotos.h"
#include "ui/preview/CustomMovedWidget.h"
#include "ui/preview/PreviewGeometry.h"
#include "ui/preview/ZoomableImageWidget.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QSize kFramed(6000, 4540);

// The frame of a 6000 x 4000 photo in the bottom template, drawn at a fifth
// of its size as the renderer draws it for the view: everything the preview
// does stays in frame pixels.
PreviewImage framedPicture() {
    QImage image(kFramed / 5, QImage::Format_RGB32);
    image.fill(QColor(0x80, 0x90, 0xA0));
    return PreviewImage::ofFrame(image, kFramed);
}

QByteArray png(const QImage& image) {
    return ImageUtils::encodePng(image);
}

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        photo = std::make_shared<ImageDetailInfo>(QStringLiteral("/nowhere/photo.jpg"), PhotoBasicEntity{},
                                                  ImageThumbnail{});
        TemplateSettingInfo& settings = photo->templateSettingInfo;
        TextStyle style;
        style.fontSize = 108;
        style.bold = true;
        model = std::make_shared<TextWatermark>(QStringLiteral("cameraModel"), style,
                                                QStringLiteral("Canon EOS 40D"), QPointF(150, 4126));
        info = std::make_shared<TextWatermark>(QStringLiteral("rightInfo"), style,
                                               QStringLiteral("50mm f/2.8"), QPointF(4500, 4126));
        settings.textWatermarkList = {model, info};
        logo = std::make_shared<LogoPaintInfo>();
        logo->width = 300;
        logo->height = 60;
        QImage logoImage(300, 60, QImage::Format_ARGB32);
        logoImage.fill(Qt::red);
        logo->bytes = png(logoImage);
        logo->position = QPointF(2500, 4200);
        settings.logoPaintInfoList = {logo};
        line = std::make_shared<LineInfo>();
        const QImage lineImage = WatermarkPainter::renderSeparatorLine(400, 6);
        line->width = lineImage.width();
        line->height = lineImage.height();
        line->bytes = png(lineImage);
        line->position = QPointF(3500, 4070);
        settings.lineInfoList = {line};

        putPhotos(service, {photo}, 0);
        service.previewImage = framedPicture();
        QObject::connect(&service, &PhotoService::changed, [this] { ++notifications; });

        editor = std::make_unique<PhotoEditor>(service);
        editor->resize(812, 652);
        editor->show();
        QCoreApplication::processEvents();
        view = editor->view();
    }

    QWidget* viewport() const { return view->viewport(); }

    void send(QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, viewport()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport(), &event);
    }

    void clickImage(const QPointF& imagePoint) {
        const QPointF at = view->imageToView(imagePoint);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }

    // Presses on an image point and moves the pointer by `screenTravel`
    // view pixels in ten steps.
    void dragImage(const QPointF& imagePoint, const QPointF& screenTravel) {
        const QPointF from = view->imageToView(imagePoint);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int i = 1; i <= 10; ++i)
            send(QEvent::MouseMove, from + screenTravel * (i / 10.0), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from + screenTravel, Qt::NoButton);
    }

    void ctrlWheel(int angle) {
        const QPointF at(viewport()->width() / 2.0, viewport()->height() / 2.0);
        QWheelEvent event(at, viewport()->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport(), &event);
    }

    QString zoomText() const { return editor->zoomLabel()->text(); }

    PhotoService service;
    ImageDetailInfoPtr photo;
    TextWatermarkPtr model;
    TextWatermarkPtr info;
    LogoPaintInfoPtr logo;
    LineInfoPtr line;
    int notifications = 0;
    std::unique_ptr<PhotoEditor> editor;
    ZoomableImageWidget* view = nullptr;
};

TEST_F(PreviewTest, ShowsTheFramedImageWithItsComponentsInImagePixels) {
    EXPECT_EQ(editor->imageSize(), QSizeF(kFramed));
    ASSERT_EQ(editor->items().size(), 4);
    // The whole group, margin included, is fitted into the view and centred.
    const QSizeF area = viewport()->size();
    const double fit = std::min(area.width() / 6040.0, area.height() / 4580.0);
    EXPECT_NEAR(view->totalScale(), fit, 1e-9);
    const QPointF topLeft = view->imageToView(QPointF(-20, -20));
    const QPointF bottomRight = view->imageToView(QPointF(6020, 4560));
    EXPECT_NEAR(topLeft.x(), area.width() - bottomRight.x(), 1e-6);
    EXPECT_NEAR(topLeft.y(), area.height() - bottomRight.y(), 1e-6);
    // Items sit at their positions in image pixels: later lists on top.
    EXPECT_EQ(editor->itemFor(model.get())->pos(), QPointF(150, 4126));
    EXPECT_LT(editor->itemFor(info.get())->zValue(), editor->itemFor(logo.get())->zValue());
    EXPECT_LT(editor->itemFor(logo.get())->zValue(), editor->itemFor(line.get())->zValue());
    // The text's size is what the export measures.
    EXPECT_EQ(editor->itemFor(model.get())->contentSize(),
              WatermarkPainter::measureText(model->text, model->textStyle));
    // The view maps a point of the image both ways through one transform.
    const QPointF probe(1234.5, 3210.25);
    const QPointF back = view->viewToImage(view->imageToView(probe));
    EXPECT_NEAR(back.x(), probe.x(), 1e-6);
    EXPECT_NEAR(back.y(), probe.y(), 1e-6);
    EXPECT_EQ(view->mapFromScene(probe), view->imageToView(probe).toPoint());
}

// The label counts photo pixels per screen pixel: at Fit a 6000-pixel frame
// in an 800-pixel view shows about 13 %; each Control-wheel notch zooms by a
// tenth about the middle; the view zooms in to 800 % at most; Fit resets.
TEST_F(PreviewTest, ControlWheelStepsZoomByTenthsCentredAndFitResets) {
    const double fit = view->pixelScale();
    EXPECT_LT(fit, 0.2);
    EXPECT_EQ(zoomText(), PreviewGeometry::zoomPercentText(fit));
    double expected = fit;
    for (int i = 0; i < 5; ++i) {
        ctrlWheel(120);
        expected *= 1.1;
        EXPECT_NEAR(view->pixelScale(), expected, 1e-9);
        EXPECT_EQ(zoomText(), PreviewGeometry::zoomPercentText(expected));
    }
    EXPECT_NEAR(PreviewGeometry::maxAxisScale(view->viewTransform()), 1.61051, 1e-9);

    for (int i = 0; i < 80; ++i)
        ctrlWheel(120);
    EXPECT_EQ(zoomText(), QStringLiteral("800%"));
    const QTransform atMost = view->viewTransform();
    const double most = PreviewGeometry::maxAxisScale(atMost);
    EXPECT_NEAR(most * fit, PreviewGeometry::maxPixelZoom, 1e-9);
    // Placed by the zoom area's and the whole preview's sizes.
    const QSizeF area = viewport()->size();
    EXPECT_DOUBLE_EQ(atMost.dx(), (area.width() - editor->width() * most) / 2);
    EXPECT_DOUBLE_EQ(atMost.dy(), (area.height() - editor->height() * most) / 2);

    ctrlWheel(-120); // scrolling down zooms out
    EXPECT_EQ(zoomText(), QStringLiteral("720%"));

    QTest::mouseClick(editor->fitLabel(), Qt::LeftButton);
    EXPECT_EQ(zoomText(), PreviewGeometry::zoomPercentText(fit));
    EXPECT_TRUE(view->viewTransform().isIdentity());
    // "Fit" is not a click beside the items.
    EXPECT_EQ(notifications, 0);
}

// "1:1" shows one photo pixel on one screen pixel, about the middle of the
// view: the image point there stays there.
TEST_F(PreviewTest, OneToOneShowsEachPhotoPixelOnOneScreenPixel) {
    const QPointF middle(viewport()->width() / 2.0, viewport()->height() / 2.0);
    const QPointF before = view->viewToImage(middle);
    QTest::mouseClick(editor->actualSizeLabel(), Qt::LeftButton);
    EXPECT_NEAR(view->pixelScale(), 1.0, 1e-9);
    EXPECT_EQ(zoomText(), QStringLiteral("100%"));
    const QPointF after = view->viewToImage(middle);
    EXPECT_NEAR(after.x(), before.x(), 1e-6);
    EXPECT_NEAR(after.y(), before.y(), 1e-6);
    EXPECT_EQ(notifications, 0) << "not a click beside the items";
}

// Fit enlarges a frame smaller than the view, so a small photo fills it; the
// label then says how much larger than 1:1 it is shown.
TEST_F(PreviewTest, FitEnlargesAFrameSmallerThanTheView) {
    QImage small(200, 150, QImage::Format_RGB32);
    small.fill(Qt::white);
    service.previewImage = PreviewImage::ofFrame(small, QSize(200, 150));
    service.getSelectItem()->templateSettingInfo.textWatermarkList.clear();
    service.notifyListeners();
    const QSizeF area = viewport()->size();
    const double fit = std::min(area.width() / (200 + 2 * PhotoEditor::imageMargin),
                                area.height() / (150 + 2 * PhotoEditor::imageMargin));
    ASSERT_GT(fit, 1.0);
    EXPECT_NEAR(view->totalScale(), fit, 1e-9);
    EXPECT_EQ(zoomText(), PreviewGeometry::zoomPercentText(view->pixelScale()));
    QTest::mouseClick(editor->actualSizeLabel(), Qt::LeftButton);
    EXPECT_EQ(zoomText(), QStringLiteral("100%"));
}

// A plain wheel zooms about the pointer, within the same limits; the label
// follows.
TEST_F(PreviewTest, PlainWheelZoomsTheViewWithinLimitsAndTheLabelFollows) {
    const QPointF at(100, 80);
    for (int i = 0; i < 80; ++i) {
        QWheelEvent event(at, viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport(), &event);
    }
    EXPECT_NEAR(view->pixelScale(), PreviewGeometry::maxPixelZoom, 1e-9);
    EXPECT_EQ(zoomText(), QStringLiteral("800%"));
    // A touchpad's phase event without movement changes nothing.
    const QTransform before = view->viewTransform();
    QWheelEvent still(at, viewport()->mapToGlobal(at), QPoint(), QPoint(), Qt::NoButton, Qt::ControlModifier,
                      Qt::ScrollBegin, false);
    QCoreApplication::sendEvent(viewport(), &still);
    EXPECT_EQ(view->viewTransform(), before);
    EXPECT_EQ(zoomText(), QStringLiteral("800%"));

    // Dragging the background pans the view; it is no click and no drag of
    // an item.
    const QPointF image = view->viewToImage(at);
    ASSERT_EQ(view->movableItemAt(at), nullptr);
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(QEvent::MouseMove, at + QPointF(15, 5), Qt::LeftButton);
    send(QEvent::MouseMove, at + QPointF(30, 10), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at + QPointF(30, 10), Qt::NoButton);
    const QPointF moved = view->imageToView(image);
    EXPECT_NEAR(moved.x(), at.x() + 30, 1e-6);
    EXPECT_NEAR(moved.y(), at.y() + 10, 1e-6);
    EXPECT_EQ(notifications, 0);
}

TEST_F(PreviewTest, DraggedItemsStopAtTheImageEdgesAndNobodyIsTold) {
    // The 300 x 60 logo: far right, then far up.
    dragImage(QPointF(2600, 4230), QPointF(5000, 0));
    EXPECT_DOUBLE_EQ(logo->position.x(), 5700);
    EXPECT_DOUBLE_EQ(logo->position.y(), 4200);
    dragImage(QPointF(5800, 4230), QPointF(0, -5000));
    EXPECT_DOUBLE_EQ(logo->position.x(), 5700);
    EXPECT_DOUBLE_EQ(logo->position.y(), 0);
    EXPECT_EQ(editor->itemFor(logo.get())->pos(), QPointF(5700, 0));

    // A text is bounded by its measured size.
    const QSizeF size = WatermarkPainter::measureText(model->text, model->textStyle);
    dragImage(QPointF(200, 4150), QPointF(5000, 0));
    EXPECT_DOUBLE_EQ(model->position.x(), 6000 - size.width());
    dragImage(model->position + QPointF(20, 20), QPointF(0, 5000));
    EXPECT_DOUBLE_EQ(model->position.y(), 4540 - size.height());

    // A moderate drag moves by the pointer's travel over the total scale.
    const QPointF start = info->position;
    dragImage(start + QPointF(20, 20), QPointF(-30, -10));
    EXPECT_NEAR(info->position.x(), start.x() - 30 / view->totalScale(), 1e-6);
    EXPECT_NEAR(info->position.y(), start.y() - 10 / view->totalScale(), 1e-6);

    // Dragging neither selects nor notifies.
    EXPECT_EQ(notifications, 0);
    EXPECT_FALSE(model->isSelected || info->isSelected || logo->isSelected);
}

TEST_F(PreviewTest, ClicksSelectTextsAndLogosAndClearElsewhere) {
    clickImage(model->position + QPointF(30, 30));
    EXPECT_TRUE(model->isSelected);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(photo->templateSettingInfo.getDrawComponent(), model);
    EXPECT_TRUE(editor->itemFor(model.get())->isItemSelected());

    clickImage(logo->position + QPointF(150, 30));
    EXPECT_FALSE(model->isSelected);
    EXPECT_TRUE(logo->isSelected);
    EXPECT_FALSE(editor->itemFor(model.get())->isItemSelected());
    EXPECT_EQ(notifications, 2);

    // The separator line is never selected: a click on it clears.
    clickImage(line->position + QPointF(1, line->height / 2));
    EXPECT_EQ(photo->templateSettingInfo.getDrawComponent(), nullptr);
    EXPECT_FALSE(editor->itemFor(line.get())->isItemSelected());
    EXPECT_EQ(notifications, 3);

    // The image, its margin and the status bar beside "Fit" clear as well.
    const struct {
        const char* where;
        std::function<void()> click;
    } elsewhere[] = {
        {"image", [&] { clickImage(QPointF(3000, 1000)); }},
        {"margin", [&] { clickImage(QPointF(-10, -10)); }},
        {"status bar", [&] { QTest::mouseClick(editor->zoomLabel(), Qt::LeftButton); }},
    };
    for (const auto& place : elsewhere) {
        info->isSelected = true;
        const int before = notifications;
        place.click();
        EXPECT_FALSE(info->isSelected) << place.where;
        EXPECT_EQ(notifications, before + 1) << place.where;
    }
}

// On a small frame the texts stand closer together than the room left round
// each for glyphs that reach past their box: a press belongs to the text
// whose drawn box holds it, not to the topmost one whose painted area does.
TEST_F(PreviewTest, PressesHitTheDrawnBoxOfStackedTextsOnASmallFrame) {
    QImage small(640, 480, QImage::Format_RGB32);
    small.fill(Qt::white);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "JPG", 80);
    TextStyle style;
    style.fontSize = 16;
    QList<TextWatermarkPtr> stacked;
    const char* const texts[] = {"NIKON", "COOLPIX P6000", "6mm f/2.7 1/79s  ISO 64"};
    for (int i = 0; i < 3; ++i)
        stacked << std::make_shared<TextWatermark>(QStringLiteral("t%1").arg(i), style, texts[i],
                                                   QPointF(20, 400 + 22 * i));
    photo->templateSettingInfo.textWatermarkList = stacked;
    photo->templateSettingInfo.logoPaintInfoList = {};
    photo->templateSettingInfo.lineInfoList = {};
    service.previewImage = PreviewImage::ofFrame(QImage::fromData(jpeg), QSize(640, 480));
    service.notifyListeners();
    ASSERT_EQ(editor->imageSize(), QSizeF(640, 480));

    for (const TextWatermarkPtr& text : stacked) {
        const QSizeF box = editor->itemFor(text.get())->contentSize();
        ASSERT_LT(box.height(), 22) << "the texts do not overlap";
        clickImage(text->position + QPointF(box.width() / 2, box.height() / 2));
        EXPECT_EQ(photo->templateSettingInfo.getDrawComponent(), text) << text->text.toStdString();
    }
    // Beside every drawn box, though within the room round them, nothing is hit.
    clickImage(stacked.first()->position + QPointF(-10, -10));
    EXPECT_EQ(photo->templateSettingInfo.getDrawComponent(), nullptr);
}

TEST_F(PreviewTest, HiddenTextsAndLogoCannotBeSelectedOrDragged) {
    photo->templateSettingInfo.showTemplateTextAndLogo = false;
    service.notifyListeners();
    EXPECT_TRUE(editor->items().isEmpty());
    const QPointF before = model->position;
    dragImage(before + QPointF(30, 30), QPointF(200, 0));
    EXPECT_EQ(model->position, before);
    clickImage(before + QPointF(30, 30));
    EXPECT_FALSE(model->isSelected);

    // Still shown while the frame itself is hidden.
    photo->templateSettingInfo.showTemplateTextAndLogo = true;
    service.setShowWatermark(false);
    service.notifyListeners();
    EXPECT_EQ(editor->items().size(), 4);
}

TEST_F(PreviewTest, FollowsRestylingAndNewImagesInPlace) {
    CustomMovedWidget* item = editor->itemFor(model.get());
    // A restyle only bumps the redraw counter; the item takes the new size.
    model->textStyle.fontSize = 216;
    service.increaseRefreshCounter();
    EXPECT_EQ(editor->itemFor(model.get()), item);
    EXPECT_EQ(item->contentSize(), WatermarkPainter::measureText(model->text, model->textStyle));

    // A new frame replaces the picture; a component that left the lists
    // takes its item with it.
    QImage smaller(1200, 900, QImage::Format_RGB32);
    smaller.fill(Qt::darkGreen);
    service.previewImage = PreviewImage::ofFrame(smaller, smaller.size());
    photo->templateSettingInfo.lineInfoList.clear();
    service.notifyListeners();
    EXPECT_EQ(editor->imageSize(), QSizeF(1200, 900));
    EXPECT_EQ(editor->items().size(), 3);
    EXPECT_EQ(editor->itemFor(line.get()), nullptr);

    // Without a picture nothing is drawn; the view never reads the file.
    auto readable = std::make_shared<ImageDetailInfo>(testPhoto(QStringLiteral("Canon_40D.jpg")));
    readable->templateSettingInfo = photo->templateSettingInfo;
    service.photoSet().add({readable});
    service.photoSet().setCurrent(1);
    service.previewImage.reset();
    service.notifyListeners();
    EXPECT_TRUE(editor->imageSize().isEmpty());
    EXPECT_TRUE(editor->items().isEmpty());

    // Without a selected photo the preview shows nothing.
    service.photoSet().setCurrent(-1);
    service.notifyListeners();
    EXPECT_TRUE(editor->items().isEmpty());
    EXPECT_FALSE(editor->view()->isVisible());
}

TEST_F(PreviewTest, APictureSmallerThanItsFrameShowsAtTheFrameSize) {
    // The blurred frame of a 24-megapixel photo (6960 x 4850) drawn at a
    // quarter of its size, as the renderer draws it for a small view.
    QImage picture(1740, 1212, QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    service.previewImage = PreviewImage::ofFrame(picture, QSize(6960, 4850));
    service.notifyListeners();
    EXPECT_EQ(editor->imageSize(), QSizeF(6960, 4850));
    // Items keep frame coordinates: a text dragged far right stops at the
    // frame's edge, not at the edge of a reduced picture.
    const QSizeF size = WatermarkPainter::measureText(model->text, model->textStyle);
    dragImage(model->position + QPointF(20, 20), QPointF(5000, 0));
    EXPECT_DOUBLE_EQ(model->position.x(), 6960 - size.width());
}

} // namespace
