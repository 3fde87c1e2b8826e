#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

// What an export writes besides the frame: the JPEG quality, the longer side
// of the written image, the ratio of its canvas, whether a JPEG photo's data
// is kept and whether colours are converted to sRGB. One value for a whole
// run; the export panel, the batch program and remembered settings carry it.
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
    // A JPEG photo placed unscaled on a light frame keeps its coded data:
    // only the frame is encoded ("Keep the photo's JPEG data").
    bool keepJpegData = true;
    // The written file is sRGB whatever the photo's colour space, for sites
    // that ignore colour profiles; otherwise a wide-gamut photo keeps its
    // profile and the frame's colours are converted into it.
    bool convertToSrgb = false;

    // "same", or the number; and back (none for anything else).
    static QString qualityText(int quality);
    static std::optional<int> parseQuality(const QString& text);

    // The long edges and ratios offered, "original" and "as framed" first.
    static QList<int> longEdges();
    static QList<QSize> ratios();

    // "4:5"; empty for "as framed".
    static QString ratioText(const QSize& ratio);
    // "4:5" (any W:H of whole numbers from 1 to kMaxRatioTerm) into a ratio;
    // none for anything else.
    static constexpr int kMaxRatioTerm = 100;
    static std::optional<QSize> parseRatio(const QString& text);

    // The canvas of the ratio for a frame of `frame`: the smallest canvas of
    // that ratio around it, and where the frame's top-left corner goes so
    // that it sits centred (never cropped). The frame itself when the ratio
    // is "as framed".
    struct Placement {
        QSize canvas;
        QPoint frameAt;
    };
    // With `grid` > 0 (the block grid of a JPEG photo whose data can be
    // kept) the frame's place is moved up and left onto that grid, a few
    // pixels from the centre at most.
    Placement placeOnCanvas(const QSize& frame, int grid = 0) const;
    // The size written for a canvas of `canvas` (after placeOnCanvas): scaled
    // down so that its longer side is longEdge, never enlarged.
    QSize writtenSize(const QSize& canvas) const;

    bool operator==(const ExportOptions&) const = default;
};
