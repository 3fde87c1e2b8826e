// A layout file's text, as a shared or hand-edited layout may hold anything.
// Reading it returns a layout or a reason, never crashes; whatever is
// accepted is written out and read back as the same layout; and the engine
// sizes and lays out its frame on photos of several shapes without a crash,
// a hang or a number that is not one.
#include "FuzzCheck.h"

#include "core/fonts/FontRegistry.h"
#include "core/layouts/Layout.h"
#include "core/layouts/LayoutEngine.h"
#include "core/photos/ImageDetailInfo.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

// Holds the application for the whole run; LLVMFuzzerInitialize creates it once, and the font
// registry and text layout below need it to exist.
std::unique_ptr<QGuiApplication> application;

// Builds a photo of the given size whose frame fields all hold fixed sample texts plus one custom
// text, so every run places the same non-empty texts.
ImageDetailInfoPtr photoOf(int width, int height) {
    PhotoBasicEntity entity;
    entity.width = width;
    entity.height = height;
    auto photo = std::make_shared<ImageDetailInfo>(QStringLiteral("fuzz.jpg"), entity, ImageThumbnail{});
    BorderSettingInfo& border = photo->borderSettingInfo;
    border.cameraBrand = QStringLiteral("Fujifilm");
    border.cameraModel = QStringLiteral("X-T5");
    border.lensModel = QStringLiteral("XF 35mm F1.4 R");
    border.focalLength = QStringLiteral("35mm");
    border.fNumber = QStringLiteral("f/1.4");
    border.exposureTime = QStringLiteral("1/500s");
    border.isoSpeed = QStringLiteral("ISO 160");
    border.shootDateTime = QStringLiteral("2024-03-02 18:05:09");
    border.customTextList = {{CustomText::commonType, QStringLiteral("mine"), 7}};
    return photo;
}

// False as soon as either coordinate is NaN or infinite.
bool finite(const QPointF& point) {
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

// Checks the frame geometry for one photo shape, then places the layout's texts and lines on a
// fresh photo and checks every placed value.
void layOut(const Layout& layout, int width, int height) {
    LayoutEngine::Choices choices;
    // Every option is set to the opposite of its default, so each input is tried with the choices
    // a plain layout would not take.
    for (const LayoutOption& option : layout.options)
        choices.options.insert(option.id, !option.defaultValue);
    const FrameGeometry g = LayoutEngine::geometry(layout, width, height, choices);
    // Example: a 600x400 photo needs a canvas at least 600 wide and 400 high, with the whole photo
    // rectangle inside it.
    FUZZ_CHECK(g.canvasWidth >= width && g.canvasHeight >= height, "a frame smaller than its photo");
    FUZZ_CHECK(g.photoX >= 0 && g.photoY >= 0 && g.photoX + width <= g.canvasWidth &&
                   g.photoY + height <= g.canvasHeight,
               "the photo is not on its canvas");
    // The blur must be a finite number; the blur and both shadows may be zero but not negative.
    FUZZ_CHECK(std::isfinite(g.blur) && g.blur >= 0 && g.shadow1 >= 0 && g.shadow2 >= 0, "a bad blur");
    // A frame the image library would refuse is refused before any layout.
    if (static_cast<qint64>(g.canvasWidth) * g.canvasHeight > 200000000LL)
        return;
    // Built only after the size check, so a refused canvas never reaches placement.
    const ImageDetailInfoPtr photo = photoOf(width, height);
    photo->templateSettingInfo._selectValue = layout.id;
    // Placing twice on the same photo catches a second pass that breaks on what the first one left
    // behind.
    for (int run = 0; run < 2; ++run) {
        // No logo is passed, and the returned future must already be finished; nothing here waits
        // on it.
        QFuture<void> placed = LayoutEngine::place(photo, layout, g, std::nullopt, choices);
        FUZZ_CHECK(placed.isFinished(), "a layout without a logo waited");
    }
    for (const TextWatermarkPtr& text : photo->templateSettingInfo.textWatermarkList) {
        FUZZ_CHECK(finite(text->position), "a text at no place");
        // The font size is optional, but every placed text must have one that is finite and not
        // negative.
        FUZZ_CHECK(text->textStyle.fontSize && std::isfinite(*text->textStyle.fontSize) &&
                       *text->textStyle.fontSize >= 0,
                   "a text of no size");
        // A missing maximum width is allowed; a given one must be finite and not negative.
        FUZZ_CHECK(!text->maxWidth || (std::isfinite(*text->maxWidth) && *text->maxWidth >= 0), "a bad room");
    }
    for (const LineInfoPtr& line : photo->templateSettingInfo.lineInfoList)
        FUZZ_CHECK(finite(line->position), "a line at no place");
}

} // namespace

// The offscreen platform is set before the application is built, because Qt picks its platform at
// construction; fonts are registered only once the application exists.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = std::make_unique<QGuiApplication>(*argc, *argv);
    FontRegistry::registerBundledFonts();
    return 0;
}

// Input that is not a JSON object is skipped with no checks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return 0;
    QString error;
    const std::optional<Layout> layout = Layout::fromJson(document.object(), &error);
    if (!layout) {
        FUZZ_CHECK(!error.isEmpty(), "a refused layout without a reason");
        return 0;
    }
    FUZZ_CHECK(!layout->name.trimmed().isEmpty(), "a layout without a name was accepted");
    // Round trip: the accepted layout is written, parsed and read again, and must compare equal to
    // what was first read.
    const QByteArray written = QJsonDocument(layout->toJson()).toJson();
    const QJsonDocument again = QJsonDocument::fromJson(written);
    FUZZ_CHECK(again.isObject(), "a written layout is not a JSON object");
    QString againError;
    const std::optional<Layout> reread = Layout::fromJson(again.object(), &againError);
    FUZZ_CHECK(reread.has_value(), "a written layout cannot be read again");
    FUZZ_CHECK(*reread == *layout, "a layout changed on the way through its file");

    // Three shapes: landscape 3:2, portrait 1:3 and an extreme 150:1 strip.
    for (const auto& [width, height] : {std::pair{600, 400}, std::pair{300, 900}, std::pair{3000, 20}})
        layOut(*layout, width, height);
    return 0;
}
