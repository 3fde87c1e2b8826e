/*
 * Bridges Qt code to the native image library, which is opened at run time. Each thread builds its
 * own Binding on first use: libraryPath() picks the file, binding() loads it and resolves every
 * export, and a failure throws ImageExToolError without storing anything. Every public call then
 * follows the same pattern. It fetches the thread's binding, returns an empty result when an input
 * is too long for the library's 32-bit lengths, and lets a NativeMemory own whatever the call
 * hands back. It then copies the bytes into a QByteArray and, for calls with reports, parses their
 * JSON.
 */
#include "core/imagebridge/ImageExTool.h"

// The library is opened at run time, never linked; its header still gives the
// function types, so the compiler checks every call against the library.
#include "image_tool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QLoggingCategory>
#include <QMutex>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

// Debug output from opening the library goes to this category.
Q_LOGGING_CATEGORY(lcImageExTool, "ImageExTool")

namespace {

// Both paths are resolved against the program's own folder in libraryPath(), never against the
// working folder.
const char* const kLibraryFile = "extlib/libimage-tool.so";
// Where an installed tree keeps it, from the program's bin/ folder.
const char* const kInstalledLibraryFile = "../lib/quorvel/extlib/libimage-tool.so";

// The override is shared by all threads, so setLibraryPathForTesting and libraryPath read and
// write it only under this mutex.
QMutex overrideMutex;
QString overridePath;

// Counts successful loads on this thread. It is raised before the exports are resolved, so a file
// that loads but lacks an export still counts as one opening.
thread_local int openCount = 0;

// Frees what the library handed out, on every path out of a call.
class NativeMemory {
public:
    // Construct this before the native call, so that the output pointers the call fills are
    // released even when a later check throws.
    explicit NativeMemory(ImageToolReleaseFn release) : release_(release) {}
    NativeMemory(const NativeMemory&) = delete;
    NativeMemory& operator=(const NativeMemory&) = delete;
    ~NativeMemory() {
        // The library's own release function frees all three outputs, whether or not the call
        // filled them.
        release_(bytes);
        release_(error);
        release_(info);
    }

    uint8_t* bytes = nullptr;
    char* error = nullptr;
    char* info = nullptr;
    int32_t length = 0;

    QByteArray copyBytes() const {
        // A non-positive length or a null buffer both give an empty array, which the public calls
        // pass on as "no result".
        if (length < 1 || bytes == nullptr) {
            return {};
        }
        return QByteArray(reinterpret_cast<const char*>(bytes), length);
    }

    // The bytes of a call that also hands out an error text, which it must.
    QByteArray checkedBytes() const {
        // A missing error text means the call did not keep its contract, so the failure is thrown
        // rather than treated as an empty result.
        if (error == nullptr) {
            throw ImageExToolError("the image library returned no error text");
        }
        return copyBytes();
    }

private:
    ImageToolReleaseFn release_;
};

// Margins arrive as reals and are truncated toward zero; values a 32-bit
// integer cannot hold are clamped rather than left to undefined behaviour.
int32_t truncatedMargin(double value) {
    // NaN maps to 0. For example, 12.9 becomes 12, -3.7 becomes -3, and 3e10 is clamped to
    // 2147483647.
    if (std::isnan(value)) {
        return 0;
    }
    const double truncated = std::trunc(value);
    if (truncated >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (truncated <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(truncated);
}

const uint8_t* data(const QByteArray& bytes) {
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

// The native length parameters are int32_t, so a larger array is refused before any call is made.
bool fitsLength(const QByteArray& bytes) {
    return bytes.size() <= std::numeric_limits<int32_t>::max();
}

} // namespace

// Owns the QLibrary, so the library stays loaded as long as these function pointers are used. Some
// exports are resolved only to check that they exist and are not stored here.
struct ImageExTool::Binding {
    QLibrary library;
    ImageToolCompressImageFn compressImage = nullptr;
    ImageToolCompositeImagesFn compositeImages = nullptr;
    ImageToolComposeExportImageFn composeExportImage = nullptr;
    ImageToolApplyBlurShadowFn applyBlurShadow = nullptr;
    ImageToolComposeBlurredExportImageFn composeBlurredExportImage = nullptr;
    ImageToolComposeFramedExportFn composeFramedExport = nullptr;
    ImageToolComposeBlurredFramedExportFn composeBlurredFramedExport = nullptr;
    ImageToolAutoRotateImageFn autoRotateImage = nullptr;
    ImageToolVoidFn shutdownGoVips = nullptr;
    ImageToolReleaseFn release = nullptr;
};

QString ImageExTool::libraryPath() {
    {
        // The lock is released before the file-system checks below, so setting the override never
        // waits on disk access.
        QMutexLocker lock(&overrideMutex);
        if (!overridePath.isEmpty()) {
            return overridePath;
        }
    }
    // Only where the program itself lives: a library under the working folder
    // (a folder of downloaded photos, say) would run foreign code in Quorvel.
    const QDir programFolder(QCoreApplication::instance()
                                 ? QCoreApplication::applicationDirPath()
                                 : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
    // Without an application object, the folder of /proc/self/exe stands in for the program
    // folder.
    const QString besideProgram = programFolder.absoluteFilePath(QString::fromLatin1(kLibraryFile));
    const QString installed =
        QDir::cleanPath(programFolder.absoluteFilePath(QString::fromLatin1(kInstalledLibraryFile)));
    // The installed path wins only when the build-tree file is missing and the installed one
    // exists; otherwise the path beside the program is returned, even if that file does not exist
    // either.
    if (!QFileInfo::exists(besideProgram) && QFileInfo::exists(installed)) {
        return installed;
    }
    return besideProgram;
}

void ImageExTool::setLibraryPathForTesting(const QString& path) {
    QMutexLocker lock(&overrideMutex);
    overridePath = path;
}

int ImageExTool::openCountForThisThread() {
    return openCount;
}

ImageExTool::Binding& ImageExTool::binding() {
    // One binding per thread, built on first use and kept until the thread
    // ends. A failed build leaves nothing behind, so the next call retries.
    thread_local std::unique_ptr<Binding> current;
    // Once built, the binding is reused for every later call on this thread, and libraryPath() is
    // not consulted again.
    if (current) {
        return *current;
    }
    auto fresh = std::make_unique<Binding>();
    const QString path = libraryPath();
    fresh->library.setFileName(path);
    // On a failed load, `fresh` is destroyed as the exception leaves, and `current` stays null for
    // the next attempt.
    if (!fresh->library.load()) {
        throw ImageExToolError(QStringLiteral("cannot open the image library %1: %2")
                                   .arg(path, fresh->library.errorString())
                                   .toStdString());
    }
    ++openCount;
    // Any missing export unloads the library and throws, so a partly bound library is never
    // stored.
    auto resolve = [&](const char* name) {
        QFunctionPointer symbol = fresh->library.resolve(name);
        if (symbol == nullptr) {
            fresh->library.unload();
            throw ImageExToolError(QStringLiteral("the image library %1 has no export %2")
                                       .arg(path, QLatin1String(name))
                                       .toStdString());
        }
        return symbol;
    };
    // Every export is looked up, in the library's documented order, so that a
    // wrong or outdated file is noticed at once rather than in the middle of
    // an export.
    fresh->compressImage = reinterpret_cast<ImageToolCompressImageFn>(resolve("compressImage"));
    fresh->compositeImages = reinterpret_cast<ImageToolCompositeImagesFn>(resolve("compositeImages"));
    fresh->composeExportImage =
        reinterpret_cast<ImageToolComposeExportImageFn>(resolve("composeExportImage"));
    // Looked up only to confirm the file has this export; no call here uses it.
    resolve("generateBlurImage");
    fresh->applyBlurShadow = reinterpret_cast<ImageToolApplyBlurShadowFn>(resolve("applyBlurShadow"));
    fresh->composeBlurredExportImage =
        reinterpret_cast<ImageToolComposeBlurredExportImageFn>(resolve("composeBlurredExportImage"));
    fresh->composeFramedExport =
        reinterpret_cast<ImageToolComposeFramedExportFn>(resolve("composeFramedExport"));
    fresh->composeBlurredFramedExport =
        reinterpret_cast<ImageToolComposeBlurredFramedExportFn>(resolve("composeBlurredFramedExport"));
    // Checked for presence only, like generateBlurImage and initializeVips below.
    resolve("getExif");
    fresh->autoRotateImage = reinterpret_cast<ImageToolAutoRotateImageFn>(resolve("autoRotateImage"));
    fresh->shutdownGoVips = reinterpret_cast<ImageToolVoidFn>(resolve("shutdownVips"));
    resolve("initializeVips");
    fresh->release = reinterpret_cast<ImageToolReleaseFn>(resolve("releaseImageToolMemory"));
    qCDebug(lcImageExTool) << "DynamicLibrary load complete!";
    // Stored only after every export has resolved.
    current = std::move(fresh);
    return *current;
}

CompressImageResult ImageExTool::compressImage(const QByteArray& bytes, int width, int height, int quality) {
    // The binding is fetched before the length check, so even an oversized input opens the library
    // on this thread.
    Binding& native = binding();
    CompressImageResult result;
    if (!fitsLength(bytes)) {
        return result;
    }
    NativeMemory memory(native.release);
    memory.bytes = native.compressImage(data(bytes), static_cast<int32_t>(bytes.size()), &memory.length,
                                        static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                        quality == 0 ? 100 : quality, &memory.error, &memory.info);
    // Both the error and information texts must come back, even when no image bytes do.
    if (memory.error == nullptr || memory.info == nullptr) {
        throw ImageExToolError("the image library returned no error or information text");
    }
    // The information text is read as a NUL-terminated string and must parse as a JSON object, or
    // the call throws.
    const QJsonDocument info = QJsonDocument::fromJson(QByteArray(memory.info));
    if (!info.isObject()) {
        throw ImageExToolError("the image library returned information that is not a JSON object");
    }
    // The bytes may be empty while the information map is still filled.
    result.imageBytes = memory.copyBytes();
    result.srcImageInfoMap = info.object().toVariantMap();
    return result;
}

// This signature takes the height before the width, but the native call below receives width, then
// height.
QByteArray ImageExTool::compositeImages(const QByteArray& base, int originX, int originY,
                                        const QByteArray& overlay, int canvasHeight, int canvasWidth,
                                        int overlayX, int overlayY) {
    Binding& native = binding();
    if (!fitsLength(base) || !fitsLength(overlay)) {
        return {};
    }
    NativeMemory memory(native.release);
    memory.bytes = native.compositeImages(data(base), data(overlay), static_cast<int32_t>(base.size()),
                                          static_cast<int32_t>(overlay.size()), &memory.length, canvasWidth,
                                          canvasHeight, originX, originY, overlayX, overlayY, &memory.error);
    // An empty array here means the library produced nothing but did return an error text. A
    // missing error text throws instead.
    return memory.checkedBytes();
}

QByteArray ImageExTool::composeExportImage(const QByteArray& base, int originX, int originY,
                                           const QByteArray& overlay, int canvasHeight, int canvasWidth,
                                           int overlayX, int overlayY, int quality, int longEdge) {
    Binding& native = binding();
    if (!fitsLength(base) || !fitsLength(overlay)) {
        return {};
    }
    NativeMemory memory(native.release);
    memory.bytes = native.composeExportImage(data(base), data(overlay), static_cast<int32_t>(base.size()),
                                             static_cast<int32_t>(overlay.size()), &memory.length,
                                             canvasWidth, canvasHeight, originX, originY, overlayX, overlayY,
                                             quality, longEdge, &memory.error);
    return memory.checkedBytes();
}

QByteArray ImageExTool::applyBlurShadow(int shadowValue1, int shadowValue2, double left, double top,
                                        double right, double bottom, const QByteArray& photo, double blur) {
    Binding& native = binding();
    if (!fitsLength(photo)) {
        return {};
    }
    NativeMemory memory(native.release);
    // The real margins are truncated toward zero, and blur is narrowed to float, before the
    // library sees them.
    memory.bytes = native.applyBlurShadow(data(photo), static_cast<int32_t>(photo.size()),
                                          truncatedMargin(left), truncatedMargin(top), truncatedMargin(right),
                                          truncatedMargin(bottom), shadowValue1, shadowValue2,
                                          static_cast<float>(blur), &memory.length, &memory.error);
    return memory.checkedBytes();
}

QByteArray ImageExTool::composeBlurredExportImage(const QByteArray& photo, const QByteArray& overlay,
                                                  int left, int top, int right, int bottom, int shadowValue1,
                                                  int shadowValue2, double blur, int overlayX, int overlayY,
                                                  int quality, int longEdge) {
    Binding& native = binding();
    if (!fitsLength(photo) || !fitsLength(overlay)) {
        return {};
    }
    NativeMemory memory(native.release);
    // Unlike applyBlurShadow, the margins arrive as integers and are passed through unchanged.
    memory.bytes = native.composeBlurredExportImage(
        data(photo), data(overlay), static_cast<int32_t>(photo.size()), static_cast<int32_t>(overlay.size()),
        &memory.length, left, top, right, bottom, shadowValue1, shadowValue2, static_cast<float>(blur),
        overlayX, overlayY, quality, longEdge, &memory.error);
    return memory.checkedBytes();
}

namespace {

// An exact output size, or 0 x 0 for none (an empty QSize is -1 x -1).
int32_t outputWidth(const ImageExTool::ExportChoices& choices) {
    // A size of 1080 x 1350 sends 1080 and 1350. Any size with a side at or below zero, including
    // the default -1 x -1, sends 0 x 0.
    return choices.size.isEmpty() ? 0 : choices.size.width();
}
int32_t outputHeight(const ImageExTool::ExportChoices& choices) {
    return choices.size.isEmpty() ? 0 : choices.size.height();
}

int32_t flagsOf(const ImageExTool::ExportChoices& choices) {
    // With both choices set, the two flags are combined with a bitwise OR. With neither set, 0 is
    // sent.
    return (choices.keepJpegData ? IMAGE_TOOL_KEEP_JPEG_DATA : 0) |
           (choices.convertToSrgb ? IMAGE_TOOL_CONVERT_TO_SRGB : 0);
}

// The bytes, the error and the report of a framed export; the report is a
// JSON object on every call.
ImageExTool::FramedExport framedExportOf(const NativeMemory& memory) {
    ImageExTool::FramedExport result;
    // The report is checked first, then checkedBytes() requires the error text. Either one missing
    // throws.
    if (memory.info == nullptr) {
        throw ImageExToolError("the image library returned no report");
    }
    result.bytes = memory.checkedBytes();
    result.error = QString::fromUtf8(memory.error);
    const QJsonDocument report = QJsonDocument::fromJson(QByteArray(memory.info));
    if (!report.isObject()) {
        throw ImageExToolError("the image library returned a report that is not a JSON object");
    }
    const QJsonObject object = report.object();
    // Keys absent from the report leave their defaults: false, an empty string, or 0.
    result.lossless = object.value(QStringLiteral("lossless")).toBool();
    result.whyNotLossless = object.value(QStringLiteral("whyNotLossless")).toString();
    result.quality = object.value(QStringLiteral("quality")).toInt();
    result.subsampling = object.value(QStringLiteral("subsampling")).toString();
    return result;
}

} // namespace

ImageExTool::FramedExport ImageExTool::composeFramedExport(const QByteArray& photo, const QByteArray& overlay,
                                                           QSize canvas, QPoint photoAt, QPoint overlayAt,
                                                           const ExportChoices& choices) {
    Binding& native = binding();
    if (!fitsLength(photo) || !fitsLength(overlay)) {
        // Oversized input gives a default FramedExport, whose bytes are empty and whose report
        // fields are unset.
        return {};
    }
    NativeMemory memory(native.release);
    memory.bytes = native.composeFramedExport(
        data(photo), data(overlay), static_cast<int32_t>(photo.size()), static_cast<int32_t>(overlay.size()),
        &memory.length, canvas.width(), canvas.height(), photoAt.x(), photoAt.y(), overlayAt.x(),
        overlayAt.y(), choices.quality, choices.longEdge, outputWidth(choices), outputHeight(choices),
        flagsOf(choices), &memory.error, &memory.info);
    return framedExportOf(memory);
}

ImageExTool::FramedExport
ImageExTool::composeBlurredFramedExport(const QByteArray& photo, const QByteArray& overlay,
                                        const QMargins& margins, int shadowValue1, int shadowValue2,
                                        double blur, QPoint overlayAt, const ExportChoices& choices) {
    Binding& native = binding();
    if (!fitsLength(photo) || !fitsLength(overlay)) {
        return {};
    }
    NativeMemory memory(native.release);
    // The canvas size comes from the photo plus these margins, so, unlike composeFramedExport, no
    // canvas size or photo position is passed.
    memory.bytes = native.composeBlurredFramedExport(
        data(photo), data(overlay), static_cast<int32_t>(photo.size()), static_cast<int32_t>(overlay.size()),
        &memory.length, margins.left(), margins.top(), margins.right(), margins.bottom(), shadowValue1,
        shadowValue2, static_cast<float>(blur), overlayAt.x(), overlayAt.y(), choices.quality,
        choices.longEdge, outputWidth(choices), outputHeight(choices), flagsOf(choices), &memory.error,
        &memory.info);
    return framedExportOf(memory);
}

QByteArray ImageExTool::autoRotateImage(const QByteArray& bytes) {
    Binding& native = binding();
    if (!fitsLength(bytes)) {
        return {};
    }
    NativeMemory memory(native.release);
    // This call has no error or report output, so an empty result never throws; it simply comes
    // back empty.
    memory.bytes = native.autoRotateImage(data(bytes), static_cast<int32_t>(bytes.size()), &memory.length);
    return memory.copyBytes();
}

void ImageExTool::shutdownGoVips() {
    // Goes through binding(), so calling this on a thread that has not yet opened the library
    // opens it first.
    binding().shutdownGoVips();
}
