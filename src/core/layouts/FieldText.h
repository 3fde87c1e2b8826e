#pragma once

#include "core/frame/BorderSettingInfo.h"

#include <QString>
#include <QStringList>

// The words a layout's text prints: its pattern with the photo's facts put
// in for its {fields}.
//
//   {make} {model} {lens}                the frame's maker, model and lens texts
//   {focal} {focal35} {aperture}         one fact of the exposure ("50mm", "75mm", "f/2.8",
//   {shutter} {iso} {ev} {film}          "1/250s", "ISO 400", "-0.3 EV", "Classic Chrome"):
//                                        ExposureFields' names and texts
//   {exposure}                           the exposure line: the chosen facts in order
//   {date} {date:yyyy.MM.dd}             the shooting date, in the frame's or the given format
//   {place}                              the place name of the photo's first address text
//   {custom1} ... {custom5}              the photo's custom texts, in the order they were added
//
// Words between two fields print only when both fields print something, and
// words before the first or after the last field only when a field beside
// them does: "{model} · {lens}" is just the model for a photo without a lens
// name. A pattern without fields prints as it is.
namespace FieldText {

struct Source {
    const BorderSettingInfo* border = nullptr;
    // The facts of the exposure line, in order; empty: the classic line
    // (focal length, aperture, exposure time, ISO).
    QStringList facts;
    // The date's format; empty: the date as the photo gives it.
    QString dateFormat;
};

QString fill(const QString& pattern, const Source& source);

// The names of the fields a pattern uses ("model", "date", "custom1"), in
// order; a field's format ("date:yyyy") is not part of its name.
QStringList fieldsOf(const QString& pattern);

// The key the layout stores a text under: the frame's own keys for the
// patterns the frame always printed ("{model}" is "cameraModel", "{exposure}"
// is "rightInfo", ...), else the pattern itself.
QString keyFor(const QString& pattern);

// The date text (as the photo gives it, "yyyy-MM-dd HH:mm:ss") in `format`;
// a text that is no such date, or an empty format, gives the text as it is.
QString formatDate(const QString& date, const QString& format);

// One fact of the exposure ("focal", "aperture", "shutter", "iso"): empty
// when the photo has none (a text that is only its unit counts as none).
QString fact(const BorderSettingInfo& border, const QString& field);
// The facts that print, in order, as the exposure line writes them: one
// blank between them, two before the ISO.
QString exposureLine(const BorderSettingInfo& border, const QStringList& facts);
// Every fact the exposure line can print, in the order a chooser offers.
QStringList allFacts();
// The facts the exposure line prints unless chosen otherwise.
QStringList classicFacts();

} // namespace FieldText
