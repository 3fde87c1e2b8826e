#pragma once

#include <QString>
#include <QStringList>

// The texts the frame settings are stored, chosen and compared by. They are
// data (dropdown values, command-line arguments, keys of the display rows and
// of the placed texts), compared as exact texts everywhere, so every use goes
// through these constants: a misspelled name does not compile, where a
// misspelled text would silently mean nothing. The layouts' ids are their
// files' business (LayoutLibrary).

namespace FrameKeys {

// ---- export file naming rules
// "2024-03-02-DSC_0042.JPG": the day of the export, then the file name.
inline const QString namingDatetimeFilename = QStringLiteral("datetime_filename");
// "DSC_0042-3.JPG": the file name with the photo's number in the export
// before its extension (".jpg" for a photo that is not a JPEG).
inline const QString namingFilenameNo = QStringLiteral("filename_no");
// "2008-03-15-DSC_0042.JPG": the day the photo was taken (its EXIF
// DateTimeOriginal, else the day its file was last changed), then the file
// name.
inline const QString namingShootdateFilename = QStringLiteral("shootdate_filename");
inline const QStringList allNamings{namingDatetimeFilename, namingFilenameNo, namingShootdateFilename};

// ---- logos
// The logo value of a frame without a maker logo; the layout prints the brand
// text in the logo's place.
inline const QString othersLogo = QStringLiteral("Others");

// ---- display rows and frame texts
// A display row's "Label" and a placed text's key are the same key for the
// same fact: the border settings write the user's texts into the rows under
// these keys and the layout places texts under them.
inline const QString fileName = QStringLiteral("fileName");
inline const QString fileSize = QStringLiteral("fileSize");
inline const QString lastModified = QStringLiteral("lastModified");
inline const QString imageSize = QStringLiteral("imageSize");
inline const QString cameraMake = QStringLiteral("cameraMake");
inline const QString cameraBrand = QStringLiteral("cameraBrand");
inline const QString cameraModel = QStringLiteral("cameraModel");
inline const QString software = QStringLiteral("software");
inline const QString shootDateTime = QStringLiteral("shootDateTime");
inline const QString flashLight = QStringLiteral("flashLight");
inline const QString focalLength = QStringLiteral("focalLength");
inline const QString exposureTime = QStringLiteral("exposureTime");
inline const QString fNumber = QStringLiteral("fNumber");
inline const QString isoSpeed = QStringLiteral("isoSpeed");
inline const QString lensMake = QStringLiteral("lensMake");
inline const QString lensModel = QStringLiteral("lensModel");
// Rows a photo has only when its camera recorded the fact: the 35 mm
// equivalent focal length, the exposure compensation, the Fujifilm film
// simulation.
inline const QString focalLength35 = QStringLiteral("focalLength35");
inline const QString exposureBias = QStringLiteral("exposureBias");
inline const QString filmSimulation = QStringLiteral("filmSimulation");
inline const QString gpsInfo = QStringLiteral("gpsInfo");
// The exposure line (focal length, aperture, exposure time, ISO) of the frame;
// a placed text only, no display row. A custom text's key is its id.
inline const QString rightInfo = QStringLiteral("rightInfo");
// "Model · lens" on one line (the centred template); a placed text only.
inline const QString modelAndLens = QStringLiteral("modelAndLens");

} // namespace FrameKeys
