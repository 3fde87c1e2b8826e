#pragma once

#include "core/i18n/Reason.h"
#include "core/logos/CammeraLogo.h"

#include <QByteArray>
#include <QString>

// The picture a frame draws for a catalog logo, or why it cannot be drawn.
// Every layout asks here before it places a logo, so that a logo that cannot
// be drawn is one case with one rule: the brand text stands in its place and
// the photo's export says so (TemplateSettingInfo::logoProblem).
struct LogoPicture {
    QByteArray bytes; // the picture file as read
    Reason problem;   // why it cannot be drawn; empty when it can

    bool ok() const { return problem.isEmpty(); }

    // Reads and checks the logo's picture: a built-in logo's compiled-in
    // image, a custom logo's file (through the checked reader), which must
    // decode whole; a damaged or truncated file would otherwise be drawn as
    // an empty or grey box. Blocking file I/O and decoding: call it on a
    // render thread.
    static LogoPicture of(const CammeraLogo& logo);

    // The warning for a photo whose logo could not be drawn:
    // "The logo Leica could not be drawn (its picture file ... does not
    // exist); the brand name is printed in its place".
    static Reason notDrawn(const QString& logoName, const Reason& problem);
};
