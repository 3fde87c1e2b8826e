#pragma once

#include "core/imagebridge/CompressImageResult.h"
#include "core/imagebridge/ImageExToolError.h"

#include <QByteArray>
#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QString>

// The bridge to the native image library (extlib/libimage-tool.so).
//
// Each thread opens the library on its first call and keeps its own bound
// entry points for the rest of its life; the library itself is safe to enter
// from several threads at once. Results are copied into Qt memory and the
// native buffers released at once. A native failure gives an empty result;
// ImageExToolError is thrown only when the library cannot be used (the next
// call in that thread tries to open it again).
class ImageExTool {
public:
    // What an export asks of the written JPEG beyond the frame.
    struct ExportChoices {
        int quality = 0; // 1-100, or 0: the photo's own
        int longEdge = 0;
        // Non-empty: the file is exactly that size (wins over longEdge), the
        // frame scaled up or down to fit inside it and centred.
        QSize size;
        bool keepJpegData = false;
        bool convertToSrgb = false;
    };
    // A written export and what the library reports about it.
    struct FramedExport {
        QByteArray bytes; // empty when the library failed
        QString error;
        bool lossless = false; // the photo's JPEG data was kept
        QString whyNotLossless;
        int quality = 0; // written at, or the photo's own when kept
        QString subsampling;
    };

    static CompressImageResult compressImage(const QByteArray& bytes, int width, int height, int quality);
    // The overlay goes at (overlayX, overlayY) on the canvas: the export lays
    // only the part of the frame that carries texts, not a canvas-sized PNG.
    static QByteArray compositeImages(const QByteArray& base, int originX, int originY,
                                      const QByteArray& overlay, int canvasHeight, int canvasWidth,
                                      int overlayX = 0, int overlayY = 0);
    // compositeImages for an export: the JPEG at `quality`, and with
    // longEdge > 0 the whole canvas scaled down to that longer side.
    static QByteArray composeExportImage(const QByteArray& base, int originX, int originY,
                                         const QByteArray& overlay, int canvasHeight, int canvasWidth,
                                         int overlayX, int overlayY, int quality, int longEdge);
    static QByteArray applyBlurShadow(int shadowValue1, int shadowValue2, double left, double top,
                                      double right, double bottom, const QByteArray& photo, double blur);
    // The blurred frame of an export in one pass: applyBlurShadow's canvas
    // from the photo file as read (the library turns it upright), the
    // overlay at (overlayX, overlayY), the JPEG at `quality`, and with
    // longEdge > 0 the whole canvas scaled down to that longer side.
    static QByteArray composeBlurredExportImage(const QByteArray& photo, const QByteArray& overlay, int left,
                                                int top, int right, int bottom, int shadowValue1,
                                                int shadowValue2, double blur, int overlayX, int overlayY,
                                                int quality, int longEdge);
    // A light frame: the upright photo (the file as read; the library turns
    // it) at photoAt on a canvas, the overlay at overlayAt, written with the
    // choices (composeFramedExport).
    static FramedExport composeFramedExport(const QByteArray& photo, const QByteArray& overlay, QSize canvas,
                                            QPoint photoAt, QPoint overlayAt, const ExportChoices& choices);
    // The blurred frame with the export's choices (composeBlurredFramedExport).
    static FramedExport composeBlurredFramedExport(const QByteArray& photo, const QByteArray& overlay,
                                                   const QMargins& margins, int shadowValue1,
                                                   int shadowValue2, double blur, QPoint overlayAt,
                                                   const ExportChoices& choices);
    static QByteArray autoRotateImage(const QByteArray& bytes);
    static void shutdownGoVips();

    // Where the library is looked for by threads that have not opened it yet
    // (empty: the normal search). For tests.
    static void setLibraryPathForTesting(const QString& path);
    // How many times the calling thread has opened the library.
    static int openCountForThisThread();

    // The file the next opening would use: the override, else
    // extlib/libimage-tool.so beside the running program (a build tree), else
    // ../lib/quorvel/extlib/libimage-tool.so from the program's folder (an
    // installed tree). When none exists, the one beside the program, so the
    // error names a sensible place.
    static QString libraryPath();

private:
    struct Binding;
    static Binding& binding();
};
