#pragma once

#include <QString>
#include <QStringList>

class BorderSettingInfo;

// The facts the frame's exposure line can print, by field name, and their
// texts as the frame prints them: the one place that formats them. The
// border settings choose which fields a frame prints and in which order;
// every text comes from the photo's frame texts (BorderSettingInfo), so a
// fact the user edited prints as edited.
//
//   field      text (example)     from
//   focal      "50mm"             focalLength
//   focal35    "75mm"             focalLength35: the 35 mm equivalent
//   aperture   "f/2.8"            fNumber
//   shutter    "1/250s"           exposureTime
//   iso        "ISO 400"          isoSpeed
//   ev         "-0.3 EV"          exposureBias: the exposure compensation
//   film       "Classic Chrome"   filmSimulation: the Fujifilm film simulation
namespace ExposureFields {

inline const QString focal = QStringLiteral("focal");
inline const QString focal35 = QStringLiteral("focal35");
inline const QString aperture = QStringLiteral("aperture");
inline const QString shutter = QStringLiteral("shutter");
inline const QString iso = QStringLiteral("iso");
inline const QString ev = QStringLiteral("ev");
inline const QString film = QStringLiteral("film");

// Every field, in the order a chooser offers them.
const QStringList& all();
// The fields the exposure line printed before it could be chosen, in their
// order: focal, aperture, shutter, iso.
const QStringList& classicLine();

// The field's text for the frame; empty when the photo has no such fact (a
// text that is only its unit, "mm", "f/", "s", "ISO", counts as none) or the
// name is no field.
QString text(const BorderSettingInfo& border, const QString& field);

// The texts of the fields that have one, in the given order: separated by a
// blank, by two before "ISO" ("50mm f/2.8 1/250s  ISO 400").
QString line(const BorderSettingInfo& border, const QStringList& fields);

} // namespace ExposureFields
