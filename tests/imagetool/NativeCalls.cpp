/*
 * Calls each image_tool export directly with the tests' byte arrays and turns what comes back into
 * a native::Result. Wrappers with a length cell start it at -1, and error cells start at null, so
 * a result that still reads -1 shows the export never wrote its length. finish copies the buffer
 * and error text into Qt types, then releases both through releaseImageToolMemory. Exports with an
 * info or report cell parse it as JSON after finish, record whether it held an object, and release
 * it. Every pointer is released only after its copy is made.
 */
#include "NativeCalls.h"

#include "image_tool.h"

#include <QJsonDocument>

namespace native {

namespace {

// A null QByteArray, such as a default-constructed one, passes a null pointer. An empty but
// non-null array passes its non-null buffer, so the export sees null and empty as different
// inputs.
const uint8_t* data(const QByteArray& bytes) {
    return bytes.isNull() ? nullptr : reinterpret_cast<const uint8_t*>(bytes.constData());
}

// nullWithLengthZero is set only for the exact pair null and 0. Null with a nonzero length, or a
// buffer with length 0, leaves it false and bytes empty. errorPresent is true for any non-null
// error cell, even one holding an empty string, so "no text" and "empty text" stay
// distinguishable.
Result finish(uint8_t* out, int32_t length, char* error) {
    Result result;
    result.length = length;
    result.nullWithLengthZero = out == nullptr && length == 0;
    if (out != nullptr && length > 0) {
        result.bytes = QByteArray(reinterpret_cast<const char*>(out), length);
    }
    result.errorPresent = error != nullptr;
    if (error) {
        result.error = QString::fromUtf8(error);
    }
    // Both cells are released after copying, whether or not they are null.
    releaseImageToolMemory(out);
    releaseImageToolMemory(error);
    return result;
}

} // namespace

Result compress(const QByteArray& input, uint32_t width, uint32_t height, int quality) {
    int32_t length = -1;
    char* error = nullptr;
    char* info = nullptr;
    uint8_t* out = compressImage(data(input), static_cast<int32_t>(input.size()), &length, width, height,
                                 quality, &error, &info);
    Result result = finish(out, length, error);
    // Text that is not a JSON object, such as an array or unparseable text, leaves infoIsObject
    // false. document.object() then yields an empty object, so info is empty rather than partial.
    if (info) {
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray(info));
        result.infoIsObject = document.isObject();
        result.info = document.object();
    }
    // Released outside the if, so a null info cell is handed over too.
    releaseImageToolMemory(info);
    return result;
}

// overlayX and overlayY default to 0 in the header.
Result composite(const QByteArray& base, const QByteArray& overlay, int canvasWidth, int canvasHeight,
                 int originX, int originY, int overlayX, int overlayY) {
    int32_t length = -1;
    char* error = nullptr;
    uint8_t* out = compositeImages(data(base), data(overlay), static_cast<int32_t>(base.size()),
                                   static_cast<int32_t>(overlay.size()), &length, canvasWidth, canvasHeight,
                                   originX, originY, overlayX, overlayY, &error);
    return finish(out, length, error);
}

Result blurShadow(const QByteArray& photo, int left, int top, int right, int bottom, int shadow1, int shadow2,
                  float blur) {
    int32_t length = -1;
    char* error = nullptr;
    uint8_t* out = applyBlurShadow(data(photo), static_cast<int32_t>(photo.size()), left, top, right, bottom,
                                   shadow1, shadow2, blur, &length, &error);
    return finish(out, length, error);
}

Result composeExport(const QByteArray& base, const QByteArray& overlay, int canvasWidth, int canvasHeight,
                     int originX, int originY, int overlayX, int overlayY, int quality, int longEdge) {
    int32_t length = -1;
    char* error = nullptr;
    uint8_t* out = composeExportImage(
        data(base), data(overlay), static_cast<int32_t>(base.size()), static_cast<int32_t>(overlay.size()),
        &length, canvasWidth, canvasHeight, originX, originY, overlayX, overlayY, quality, longEdge, &error);
    return finish(out, length, error);
}

// The frame fields are spread in the same order applyBlurShadow takes them: left, top, right,
// bottom, shadow1, shadow2, blur.
Result composeBlurred(const QByteArray& photo, const QByteArray& overlay, const BlurredFrame& frame,
                      int overlayX, int overlayY, int quality, int longEdge) {
    int32_t length = -1;
    char* error = nullptr;
    uint8_t* out = composeBlurredExportImage(
        data(photo), data(overlay), static_cast<int32_t>(photo.size()), static_cast<int32_t>(overlay.size()),
        &length, frame.left, frame.top, frame.right, frame.bottom, frame.shadow1, frame.shadow2, frame.blur,
        overlayX, overlayY, quality, longEdge, &error);
    return finish(out, length, error);
}

namespace {

// Takes the finished result by value and adds the report exactly as compress adds its info cell,
// so both framed exports share one parse-and-release path.
Result withReport(Result result, char* report) {
    if (report) {
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray(report));
        result.infoIsObject = document.isObject();
        result.info = document.object();
    }
    releaseImageToolMemory(report);
    return result;
}

} // namespace

// canvas becomes width and height, then photoAt and overlayAt become their x and y pairs, in that
// argument order.
Result composeFramed(const QByteArray& photo, const QByteArray& overlay, QSize canvas, QPoint photoAt,
                     QPoint overlayAt, int quality, int longEdge, int flags) {
    int32_t length = -1;
    char* error = nullptr;
    char* report = nullptr;
    // The two zeros fill outputWidth and outputHeight, so callers of this wrapper cannot set them.
    uint8_t* out = composeFramedExport(data(photo), data(overlay), static_cast<int32_t>(photo.size()),
                                       static_cast<int32_t>(overlay.size()), &length, canvas.width(),
                                       canvas.height(), photoAt.x(), photoAt.y(), overlayAt.x(),
                                       overlayAt.y(), quality, longEdge, 0, 0, flags, &error, &report);
    return withReport(finish(out, length, error), report);
}

Result composeBlurredFramed(const QByteArray& photo, const QByteArray& overlay, const BlurredFrame& frame,
                            QPoint overlayAt, int quality, int longEdge, int flags) {
    int32_t length = -1;
    char* error = nullptr;
    char* report = nullptr;
    uint8_t* out = composeBlurredFramedExport(
        data(photo), data(overlay), static_cast<int32_t>(photo.size()), static_cast<int32_t>(overlay.size()),
        &length, frame.left, frame.top, frame.right, frame.bottom, frame.shadow1, frame.shadow2, frame.blur,
        overlayAt.x(), overlayAt.y(), quality, longEdge, 0, 0, flags, &error, &report);
    return withReport(finish(out, length, error), report);
}

// The blur and scale floats reach the export unchanged.
Result blurred(const QByteArray& input, float blur, float scale) {
    int32_t length = -1;
    char* error = nullptr;
    uint8_t* out =
        generateBlurImage(data(input), static_cast<int32_t>(input.size()), blur, scale, &length, &error);
    return finish(out, length, error);
}

Result autoRotate(const QByteArray& input) {
    int32_t length = -1;
    uint8_t* out = autoRotateImage(data(input), static_cast<int32_t>(input.size()), &length);
    // nullptr is passed as the error, so finish copies no text and releases nothing for it.
    // errorPresent is then forced true for every call, so for this export it says nothing about
    // success.
    Result result = finish(out, length, nullptr);
    result.errorPresent = true; // this export has no error cell
    return result;
}

// getExif has neither a length nor an error cell. A null return gives a null QString, distinct
// from an empty one, and the text is released after copying.
QString exifText(const QByteArray& input) {
    char* text = getExif(data(input), static_cast<int32_t>(input.size()));
    const QString copy = text ? QString::fromUtf8(text) : QString();
    releaseImageToolMemory(text);
    return copy;
}

} // namespace native
