#pragma once

#include "core/frame/FrameStyle.h"
#include "core/layouts/FrameGeometry.h"
#include "core/layouts/Layout.h"
#include "core/logos/CammeraLogo.h"
#include "core/photos/ImageDetailInfo.h"

#include <QColor>
#include <QFuture>
#include <QHash>
#include <QRectF>

#include <optional>

// The one engine that draws every layout: it sizes the frame of a photo
// from its layout file and places the layout's texts, logo and lines on it
// as the photo's draw components (TemplateSettingInfo lists).
//
// Placing keeps what the user did: a text already placed keeps its style,
// and its place once the user moved it (a text the user never moved follows
// the layout, so an edited model name stays centred); only its words and the
// room of its place are refreshed. Logo and lines are placed anew on every
// run. Call on the UI thread; only the logo's sizing leaves it.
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

// The frame of an upright w x h photo. `blockGrid` (8 or 16; 0 for none):
// the block grid of a JPEG photo whose coded data an export may keep; the
// borders above and beside the photo are then rounded to it.
FrameGeometry geometry(const Layout& layout, int photoWidth, int photoHeight, const Choices& choices = {},
                       int blockGrid = 0);

// A band of the layout on this frame, in canvas pixels.
QRectF bandRect(const Layout& layout, const LayoutBand& band, const FrameGeometry& geometry);

// Places the layout's texts, custom texts, logo and lines into the photo's
// component lists. Texts are in place on return; the future completes once
// the logo is (at once without a logo), on the UI thread.
QFuture<void> place(const ImageDetailInfoPtr& photo, const Layout& layout, const FrameGeometry& geometry,
                    const std::optional<CammeraLogo>& logo, const Choices& choices);

// The key a text element's placed text is kept under: its `id`, else the
// key its pattern gives ("{model}" is "cameraModel").
QString textKeyOf(const LayoutItem& item);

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
