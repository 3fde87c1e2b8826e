#pragma once

#include <QString>
#include <QStringList>

// The ids of the built-in layouts, for tests (the programs read them from
// the layout files).
namespace LayoutIds {
inline const QString bottom = QStringLiteral("templateBottomNormal");
inline const QString around = QStringLiteral("templateAroundBoder");
inline const QString blur = QStringLiteral("templateGaussianBlur");
inline const QString center = QStringLiteral("templateCenter");
inline const QString overlay = QStringLiteral("templateOverlay");
inline const QString instant = QStringLiteral("templateInstant");
inline const QString filmStrip = QStringLiteral("filmStrip");
inline const QString minimalLine = QStringLiteral("minimalLine");
// The six the program had before layouts were files.
inline const QStringList classic{bottom, around, blur, center, overlay, instant};
inline const QStringList all{bottom, around, blur, center, overlay, instant, filmStrip, minimalLine};
} // namespace LayoutIds
