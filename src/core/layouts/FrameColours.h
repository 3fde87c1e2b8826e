#pragma once

#include <QColor>
#include <QImage>

// The colours of a frame that follow the photo or the frame's background.
namespace FrameColours {

// The relative luminance of a colour (0 black to 1 white, sRGB).
double luminance(const QColor& colour);

// Whether texts on this background are drawn light.
bool isDark(const QColor& background);

// The colour most of the picture has: its pixels grouped by similar colour,
// the largest group's average, colourful groups weighed a little more than
// grey ones. White for a null picture.
QColor dominantColour(const QImage& picture);

// The colour as a frame background that texts stay readable on: a colour of
// middle brightness is darkened or lightened (whichever is nearer) until
// white or black text on it has a contrast of at least 7:1.
QColor readableBackground(const QColor& colour);

} // namespace FrameColours
