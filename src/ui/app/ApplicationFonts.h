#pragma once

#include <QStringList>

// Registers the program's fonts: every font file under the resource folder
// :/assets/fonts/, and the interface family "SourceHanSans", which resolves to
// Noto Sans CJK (the same design) when no font of that name is shipped, so
// Chinese interface text never shows as boxes. Call once after the
// application object exists. Returns the families now available to the program.
QStringList registerApplicationFonts();
