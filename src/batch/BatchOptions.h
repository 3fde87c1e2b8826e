#pragma once

#include "core/export/ExportOptions.h"
#include "core/frame/FrameKeys.h"
#include "core/layouts/LayoutLibrary.h"

#include <QString>
#include <QStringList>

#include <optional>

// What one run of quorvel-batch is asked to do, read from its command line.
struct BatchOptions {
    enum class Action {
        Export,      // frame the photos into outFolder
        Info,        // print each photo's information rows as one JSON line
        Help,        // print helpText
        Version,     // print the program's name and version
        ListPresets, // print the names of the frame presets, one a line
        ListLayouts, // print the layouts, one a line: id, a tab, name
    };
    Action action = Action::Export;
    // A layout's id (the template keys of the built-in layouts).
    QString templateKey = LayoutLibrary::defaultId();
    // A layout's name or id, or a layout file; empty for none. It stands
    // for the template.
    QString layout;
    // The frame's background colour ("#RRGGBB") instead of the layout's.
    std::optional<QString> frameColor;
    QString naming = FrameKeys::namingDatetimeFilename;
    bool showText = true;
    // A preset's name, or a preset file (a path ending in .json, or any file
    // that exists); empty for none. It stands for the template and the
    // layout.
    QString preset;
    ExportOptions exportOptions;
    QString outFolder;
    QStringList photos;
    QString helpText;
};

// The options, or the one-line reason the command line was refused (without
// the program's name).
struct ParsedBatchOptions {
    std::optional<BatchOptions> options;
    QString error;
};

// args as QCoreApplication::arguments() gives them (program name first).
// Checks only the command line itself; whether the output folder can be
// written is for the run to find out.
ParsedBatchOptions parseBatchOptions(const QStringList& args);
