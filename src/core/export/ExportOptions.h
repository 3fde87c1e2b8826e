#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

// What an export writes besides the frame: the JPEG quality, the size of the
// written image (the frame's own, a longer side, or an exact width and
// height), the ratio of its canvas, whether a JPEG photo's data is kept and
// whether colours are converted to sRGB. One value for a whole run; the
// export panel, the batch program and remembered settings carry it.
struct ExportOptions {
    static constexpr int kMinQuality = 60;
    static constexpr int kMaxQuality = 100;
    // "Same as the photo": a JPEG's own quality, read from its quantisation
    // tables by the image library; kPlainQuality for any other photo.
    static constexpr int kSameAsPhoto = 0;
    static constexpr int kPlainQuality = 92;
    static constexpr int kDefaultQuality = kSameAsPhoto;
    static constexpr int kMaxLongEdge = 65500;

    int quality = kDefaultQuality; // kMinQuality..kMaxQuality or kSameAsPhoto
    int longEdge = 0;              // pixels of the longer side; 0: the frame's own size
    QSize ratio;                   // width:height of the canvas; empty: as framed
    // The exact pixel size of every written file; empty: none. The framed
    // image is scaled (up or down) to fit inside it and centred, the rest
    // filled with the frame's background. It stands for the long edge and
    // the ratio, which it decides itself (a scaled photo's data is never kept).
    QSize size;
    // A JPEG photo placed unscaled on a light frame keeps its coded data:
    // only the frame is encoded ("Keep the photo's JPEG data").
    bool keepJpegData = true;
    // Whether a photo's data may be kept: asked for, and at the photo's own
    // quality (a number asks for files of that quality, so it is re-encoded).
    bool keepsJpegData() const { return keepJpegData && quality == kSameAsPhoto; }
    // The written file is sRGB whatever the photo's colour space, for sites
    // that ignore colour profiles; otherwise a wide-gamut photo keeps its
    // profile and the frame's colours are converted into it.
    bool convertToSrgb = false;

    // "same", or the number; and back (none for anything else).
    static QString qualityText(int quality);
    static std::optional<int> parseQuality(const QString& text);

    // Writes every file at exactly `exact` (it stands for the long edge); the
    // sizes of sharing sites (sizes()) also convert to sRGB, since those
    // sites ignore colour profiles.
    void chooseSize(const QSize& exact);

    // The ratio the canvas is extended to: the exact size's, else `ratio`.
    QSize canvasRatio() const { return size.isEmpty() ? ratio : size; }

    // The long edges and ratios offered, "original" and "as framed" first,
    // and the exact sizes sharing sites ask for (Instagram's portrait 4:5,
    // square and story).
    static QList<int> longEdges();
    static QList<QSize> ratios();
    static QList<QSize> sizes();

    // "1080x1350"; empty for none.
    static QString sizeText(const QSize& size);
    // "1080x1350" (also with "X", "×" or spaces round it), each side from 1
    // to kMaxLongEdge; none for anything else.
    static std::optional<QSize> parseSize(const QString& text);

    // "4:5"; empty for "as framed".
    static QString ratioText(const QSize& ratio);
    // "4:5" (any W:H of whole numbers from 1 to kMaxRatioTerm) into a ratio;
    // none for anything else.
    static constexpr int kMaxRatioTerm = 100;
    static std::optional<QSize> parseRatio(const QString& text);

    // The canvas of the ratio (canvasRatio) for a frame of `frame`: the
    // smallest canvas of that ratio around it, and where the frame's top-left
    // corner goes so that it sits centred (never cropped). The frame itself
    // when the ratio is "as framed".
    struct Placement {
        QSize canvas;
        QPoint frameAt;
    };
    // With `grid` > 0 (the block grid of a JPEG photo whose data can be
    // kept) the frame's place is moved up and left onto that grid, a few
    // pixels from the centre at most.
    Placement placeOnCanvas(const QSize& frame, int grid = 0) const;
    // The size written for a canvas of `canvas` (after placeOnCanvas): the
    // exact size when there is one, else scaled down so that its longer side
    // is longEdge, never enlarged.
    QSize writtenSize(const QSize& canvas) const;

    bool operator==(const ExportOptions&) const = default;
};
