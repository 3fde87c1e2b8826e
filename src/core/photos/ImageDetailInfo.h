#pragma once

#include "core/photos/Photo.h"

// The photo record under its older name, which the layout and render code
// still use.
using ImageDetailInfo = Photo;
using ImageDetailInfoPtr = PhotoPtr;
