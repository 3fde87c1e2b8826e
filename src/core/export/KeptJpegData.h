#pragma once

#include "core/export/ExportOptions.h"
#include "core/layouts/FrameGeometry.h"

#include <QRect>

class PhotoBasicEntity;

// Whether an export asks the image library to keep a JPEG photo's coded data
// and encode only the frame around it: the option is on, the photo is a JPEG,
// the layout lays the photo unscaled on a plain frame (no blurred
// background, shade or rounded corners; with the ratio's padding), the frame is not
// scaled to a long edge, and no text, logo or line lies over the photo.
// `inked` is the part of the frame the components cover (frame pixels; empty
// for none). The library has the last word: it checks the photo's coding
// (block grid, colour space, a turn its size allows) and every pixel of ink,
// and re-encodes the photo when its data cannot be kept.
bool asksToKeepJpegData(const FrameGeometry& geometry, const PhotoBasicEntity& photo,
                        const ExportOptions& options, const QRect& inked);
