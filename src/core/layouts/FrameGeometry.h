#pragma once

#include <QColor>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// The frame of one photo in one template, in pixels of the upright photo.
struct FrameGeometry {
    // The template the frame is built for: one of the template keys; an
    // absent or unknown key is framed as "templateBottomNormal".
    QString templateKey;
    int photoWidth = 0;
    int photoHeight = 0;
    int canvasWidth = 0;
    int canvasHeight = 0;
    // The photo's top-left corner on the canvas.
    int photoX = 0;
    int photoY = 0;
    // B: 9% of the width for landscape photos, 10% otherwise. The bar
    // templates and the on-photo template lay their texts out in the bottom B
    // rows; the centred and instant film templates in their bottom border.
    int barHeight = 0;
    // The rows at the bottom of the canvas that carry the texts: B, B + e for
    // the blurred template, the bottom border of the centred and instant film
    // templates, the shade of the on-photo template.
    int textBandHeight = 0;
    // Around, centred and instant film templates: the border on the left, top
    // and right.
    int sideBorder = 0;
    // On-photo template: the rows of the dark shade at the photo's bottom edge.
    int shadeTop = 0;
    int shadeHeight = 0;
    // A frame drawn from a layout file (LayoutEngine::geometry): the borders
    // around the photo; the canvas' colour where the photo does not cover
    // it, dark when its texts and logo are drawn light; whether the photo
    // lies on a blurred, enlarged copy of itself (the margins, shadow and
    // blur below then apply); the photo's corner radius; the Frame section's
    // border width the borders were multiplied by.
    int borderTop = 0;
    int borderRight = 0;
    int borderBottom = 0;
    int borderLeft = 0;
    QColor background = QColor(0xFF, 0xFF, 0xFF);
    bool darkBackground = false;
    bool blurredBackground = false;
    int cornerRadius = 0;
    double borderScale = 1;
    // Blurred template: the margins of the blurred canvas around the photo,
    // the two shadow values and the blur strength.
    int marginLeft = 0;
    int marginTop = 0;
    int marginRight = 0;
    int marginBottom = 0;
    int shadow1 = 0;
    int shadow2 = 0;
    double blur = 0;
    // The size of the transparent overlay laid over a preview frame.
    int emptyOverlayWidth = 0;
    int emptyOverlayHeight = 0;
    // The block grid (8 or 16 pixels) of a JPEG photo whose coded data an
    // export can keep in this frame: the photo's place is on it. 0 for other
    // photos and for the blurred and on-photo templates, which re-encode.
    int blockGrid = 0;

    // The photo's rectangle on the canvas.
    QRect photoRect() const { return QRect(photoX, photoY, photoWidth, photoHeight); }

    // Blurred template: the margins of the blurred background around the
    // photo when the frame sits at `frameAt` on a larger `canvas` (the one
    // the export's ratio asks for): the background then fills that canvas.
    QMargins blurMarginsOn(const QSize& canvas, const QPoint& frameAt) const {
        return {marginLeft + frameAt.x(), marginTop + frameAt.y(),
                marginRight + canvas.width() - canvasWidth - frameAt.x(),
                marginBottom + canvas.height() - canvasHeight - frameAt.y()};
    }

    bool operator==(const FrameGeometry&) const = default;
};
