#pragma once

#include <QColor>

// The colours of the dark interface, shared by every control.
namespace CommonColors {
inline const QColor panel{0x2E, 0x2E, 0x2E};       // panel and list background
inline const QColor field{0x1E, 0x1E, 0x1E};       // fields, title bar separators, dialogs
inline const QColor button{0x49, 0x49, 0x49};      // button face
inline const QColor fieldBorder{0x3C, 0x3C, 0x3C}; // field border, icon hover background
inline const QColor focusBorder{0x5A, 0x5A, 0x5A}; // focused field border, swatch border
inline const QColor lightText{0xD2, 0xD2, 0xD2};   // light grey text and icons
inline const QColor greyIcon{0xA0, 0xA0, 0xA0};    // secondary icons (close, settings)
inline const QColor scrollThumb{0x5A, 0x5F, 0x66};
inline const QColor scrollThumbActive{0xD2, 0xD2, 0xD2};
inline const QColor warning{0xFB, 0xC7, 0x0D};
} // namespace CommonColors
