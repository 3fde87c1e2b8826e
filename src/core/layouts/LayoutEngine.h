#pragma once

#include "core/frame/FrameStyle.h"
#include "core/layouts/FrameGeometry.h"
#include "core/layouts/Layout.h"

#include <QColor>
#include <QHash>
#include <QRectF>

#include <optional>

// The one engine that draws every layout from its file: it sizes the frame
// of a photo from the layout's lengths and tells where its bands lie, which
// options hold and which colours its texts take.
namespace LayoutEngine {

// What a photo chose for its layout: the options' values (a missing one
// takes the layout's default) and the Frame section's choices.
struct Choices {
    QHash<QString, bool> options;
    FrameStyle style;
    // The photo's dominant colour, for an "auto" background.
    std::optional<QColor> photoColour;
};

// Every option of the layout with its value for these choices.
QHash<QString, bool> optionValues(const Layout& layout, const QHash<QString, bool>& chosen);

// The frame of an upright w x h photo.
FrameGeometry geometry(const Layout& layout, int photoWidth, int photoHeight, const Choices& choices = {});

// A band of the layout on this frame, in canvas pixels.
QRectF bandRect(const Layout& layout, const LayoutBand& band, const FrameGeometry& geometry);

// The keys of the texts the layout places (a logo's stand-in, the brand,
// included): texts with other keys are the photo's custom texts.
QStringList textKeys(const Layout& layout);

// The keys of the texts an option shows, hides or moves: those of the
// elements whose condition, or whose row's or column's, names it.
QStringList textKeysDependingOn(const Layout& layout, const QString& option);
// Whether an option changes the framed image itself (the shade), not only
// what lies on it.
bool optionShapesCanvas(const Layout& layout, const QString& option);

// The colour of a text role ("primary", "secondary", "tertiary") or of an
// explicit "#RRGGBB" on a background; light roles on a dark one.
QColor colourFor(const QString& colour, bool darkBackground);

} // namespace LayoutEngine
