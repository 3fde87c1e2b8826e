#pragma once

#include "core/logos/CammeraLogo.h"

#include <QList>
#include <QString>

#include <optional>

class BorderSettingInfo;

class CommonUtils {
public:
    // The value of a rational text "a/b"; absent for anything else and for a
    // zero divisor.
    static std::optional<double> evelSimpleDivisionExpression(const QString& text);

    // Milliseconds since 1970-01-01 UTC; ids of custom texts and custom logos.
    static qint64 generateUniqueId();

    // The exposure line of a frame: focal length, aperture, exposure time, then
    // two blanks and the ISO text (ExposureFields::line of the classic
    // fields). A fact with nothing but its unit ("mm", "f/", "s", "ISO") is
    // left out with its blanks; with none the line is empty.
    static QString getRightInfo(const BorderSettingInfo& borderSettings);

    // The built-in logos: "Others" first, then the makers' marks in the order
    // of LogoMarks::builtIns(). Created once, on first use, with their images
    // loaded; shared for the life of the program.
    static const QList<CammeraLogo>& cameraLogoOptions();

    // The user's own logos from the logo data file, in file order. A missing,
    // blank or malformed file gives an empty list.
    static QList<CammeraLogo> loadLogoList();
    // The same list, read once and kept: read again only when the file has
    // changed since (written by this program or by anyone else), so building
    // the logo options for every photo costs no file read.
    static QList<CammeraLogo> customLogos();

    // Writes the user's logos as the logo data file (compact JSON array),
    // creating its folder when missing. A file already there that cannot be
    // read or parsed is first kept as "<file>.bak", so what the user had is
    // never silently lost. On failure returns false and sets error.
    static bool writeLogoList(const QList<CammeraLogo>& logos, QString* error = nullptr);

    // Deletes a file. True when it was deleted or did not exist (an empty path
    // counts as not existing), false when deleting failed.
    static bool deleteFile(const QString& path);

    // A user's name made fit to be (part of) a file name: every character a
    // file name cannot hold, path separators above all, becomes "_".
    static QString safeFileName(const QString& name);
};
