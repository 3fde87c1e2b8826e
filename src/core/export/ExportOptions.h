#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

// What an export writes besides the frame: the JPEG quality, the longer side
// of the written image, and the ratio of its canvas. One value for a whole
// run; the export panel, the batch program and remembered settings carry it.
struct ExportOptions {
    static constexpr int kMinQuality = 60;
    static constexpr int kMaxQuality = 100;
    static constexpr int kDefaultQuality = 92;
    static constexpr int kMaxLongEdge = 65500;

    int quality = kDefaultQuality;
    int longEdge = 0; // pixels of the longer side; 0: the frame's own size
    QSize ratio;      // width:height of the canvas; empty: as framed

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
    Placement placeOnCanvas(const QSize& frame) const;
    // The size written for a canvas of `canvas` (after placeOnCanvas): scaled
    // down so that its longer side is longEdge, never enlarged.
    QSize writtenSize(const QSize& canvas) const;

    bool operator==(const ExportOptions&) const = default;
};
