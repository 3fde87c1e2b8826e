#pragma once

#include <QColor>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// The frame of one photo in one layout, in pixels of the upright photo.
struct FrameGeometry {
    // The layout the frame is built for (its id: the template keys of the
    // built-in layouts); an absent or unknown id is framed in the bottom
    // layout.
    QString templateKey;
    int photoWidth = 0;
    int photoHeight = 0;
    int canvasWidth = 0;
    int canvasHeight = 0;
    // The photo's top-left corner on the canvas.
    int photoX = 0;
    int photoY = 0;
    // The layout's bar (its size named "bar", else the height of its first
    // band of texts): 9% of the width for landscape photos, 10% otherwise in
    // the bar layouts.
    int barHeight = 0;
    // The rows at the bottom of the canvas that carry the texts (the bottom
    // border, or the shade of a layout whose texts lie on the photo): moved
    // texts of a preset are kept relative to it.
    int textBandHeight = 0;
    // The border on the left (a blurred background has margins instead).
    int sideBorder = 0;
    // The borders around the photo.
    int borderTop = 0;
    int borderRight = 0;
    int borderBottom = 0;
    int borderLeft = 0;
    // The dark shade over the photo's bottom rows, when the layout has one.
    int shadeTop = 0;
    int shadeHeight = 0;
    // The canvas' colour where the photo does not cover it; dark when its
    // texts and logo are drawn light.
    QColor background = QColor(0xFF, 0xFF, 0xFF);
    bool darkBackground = false;
    // The photo blurred and enlarged behind it: the margins of the blurred
    // canvas around the photo, the two shadow values and the blur strength.
    bool blurredBackground = false;
    int marginLeft = 0;
    int marginTop = 0;
    int marginRight = 0;
    int marginBottom = 0;
    int shadow1 = 0;
    int shadow2 = 0;
    double blur = 0;
    // The photo's corners rounded by this radius (0: square).
    int cornerRadius = 0;
    // The Frame section's border width: the borders and the bands on the
    // photo are multiplied by it.
    double borderScale = 1;
    // The block grid (8 or 16 pixels) of a JPEG photo whose coded data an
    // export can keep in this frame: the photo's place is on it. 0 for other
    // photos and for frames that re-encode (a blurred background, texts on
    // the photo, rounded corners).
    int blockGrid = 0;

    // The photo's rectangle on the canvas.
    QRect photoRect() const { return QRect(photoX, photoY, photoWidth, photoHeight); }

    // Blurred background: the margins of the blurred background around the
    // photo when the frame sits at `frameAt` on a larger `canvas` (the one
    // the export's ratio asks for): the background then fills that canvas.
    QMargins blurMarginsOn(const QSize& canvas, const QPoint& frameAt) const {
        return {marginLeft + frameAt.x(), marginTop + frameAt.y(),
                marginRight + canvas.width() - canvasWidth - frameAt.x(),
                marginBottom + canvas.height() - canvasHeight - frameAt.y()};
    }

    bool operator==(const FrameGeometry&) const = default;
};
