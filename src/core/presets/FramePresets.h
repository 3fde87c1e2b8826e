#pragma once

#include "core/photos/ImageDetailInfo.h"
#include "core/presets/FramePreset.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

struct FrameGeometry;

// The user's frame presets: one JSON file each in configDir()/presets (the
// format is described in docs/presets.md), and their use on photos.
namespace FramePresets {

// configDir()/presets.
QString folder();
// The file a preset of that name is kept in: its name made fit for a file
// name, ".json" appended.
QString fileFor(const QString& name);

// The built-in "Default": the bottom template as the program starts it.
FramePreset builtInDefault();
// True for the built-in name, which no preset of the user's may take.
bool isReserved(const QString& name);

// The user's presets, by name. A file that cannot be read, or that is not a
// preset, is skipped with a WARNING and left on disk; a newer version is read
// as far as it is understood, with a WARNING. What was left out of a preset
// is logged and kept in *leftOutByName under its name.
QList<FramePreset> loadAll(QHash<QString, QList<Reason>>* leftOutByName = nullptr);
// "Default" or one of the user's presets; what was left out of it is logged
// and added to *warnings.
std::optional<FramePreset> find(const QString& name, QList<Reason>* warnings = nullptr);
// A preset file anywhere (one shared by someone); nullopt with the reason.
// What was left out of it is logged and added to *warnings.
std::optional<FramePreset> loadFile(const QString& path, QString* error, QList<Reason>* warnings = nullptr);

// Writes the preset atomically, replacing one of the same name. False, with
// the reason, when nothing was written (a reserved or empty name too).
bool save(const FramePreset& preset, QString* error);
bool remove(const QString& name, QString* error);
// Renames a preset; refused when a preset of the new name exists.
bool rename(const QString& from, const QString& to, QString* error);

// The frame of a photo as a preset: its template and options, its logo
// choice and scale, the style of each placed text and the place of the ones
// the user moved, its custom texts. A photo not laid out yet gives its
// template and options only.
FramePreset capture(const ImageDetailInfo& photo, const QString& name);

// Gives the photo the preset's template, options, logo and custom texts (new
// ids); its placed components are dropped, and the texts' styles and places
// wait as the pending look for the next layout.
void apply(ImageDetailInfo& photo, const FramePreset& preset);

// Called by the layout once the components are placed: applies and drops the
// photo's pending look. Completes once a rescaled logo is in place.
QFuture<void> applyPendingLook(const ImageDetailInfoPtr& photo, const FrameGeometry& geometry);

} // namespace FramePresets
