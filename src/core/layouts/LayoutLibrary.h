#pragma once

#include "core/layouts/Layout.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// Every layout the programs offer: the built-in ones (files compiled in from
// assets/layouts/) in their order, then the user's own from
// config/layouts/*.json in the data folder, by name. A user layout's id is
// "user:" and its file's name without ".json"; a built-in layout's id is its
// "id" member (the template keys saved presets, settings and the batch
// program's --template name). A file that cannot be read as a layout is
// skipped with a warning in the log.
//
// The list is read once and kept; reload() reads the user's folder again.
// Safe to call from any thread.
namespace LayoutLibrary {

// The id of the layout new photos get and unknown ids fall back to.
QString defaultId();

std::shared_ptr<const QList<Layout>> all();
// The layout with this id; the default layout for an unknown id.
Layout find(const QString& id);
bool contains(const QString& id);

// The folder of the user's layouts.
QString userFolder();
// Reads the user's folder again (after a file was saved there).
void reload();

// A layout file read from anywhere; nullopt with the reason when it is not
// one. Its id: "user:" and its name for a file in the user's folder,
// "file:" and its absolute path for any other.
std::optional<Layout> loadFile(const QString& path, QString* error);

// Lists a layout read from elsewhere (a batch run's --layout file) until the
// list is read again.
void useForThisRun(const Layout& layout);

// The layout a command line names: an id, a name (in any of its
// languages, letter case aside) or a layout file.
std::optional<Layout> byNameOrFile(const QString& nameOrFile, QString* error);

// Writes `layout` into the user's folder as a file named after it (an
// existing file of that name is replaced); its id on success.
std::optional<QString> saveUserLayout(Layout layout, QString* error);

// The id a user layout saved under `name` gets.
QString userIdFor(const QString& name);

} // namespace LayoutLibrary
