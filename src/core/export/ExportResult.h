#pragma once

#include "core/i18n/Reason.h"

#include <QList>
#include <QString>
#include <QStringList>

// A photo written under another name than its naming rule gives: a file of
// that name is not one an export may replace.
struct ExportRename {
    enum class Reason {
        sameNameInRun, // an earlier photo of the same run took the name
        foreignFile,   // a file Quorvel did not write as an export has it
        readOnlyFile,  // a read-only file has it
    };
    QString fileName; // the photo's file name
    QString path;     // the target path it was written to
    Reason reason = Reason::sameNameInRun;
    bool operator==(const ExportRename&) const = default;
};

// A photo written with something of its frame left out (a logo that could
// not be drawn, the brand text printed in its place).
struct ExportWarning {
    QString fileName; // the photo's file name
    Reason reason;
    bool operator==(const ExportWarning&) const = default;
};

// A photo of the run that was not written, and why.
struct ExportProblem {
    QString fileName;
    Reason reason;
    bool operator==(const ExportProblem&) const = default;
};

// The outcome of one export run. Everything the summary says comes from
// here: new kinds of outcome get a field (a count or a list) and a line of
// ExportSummary, which prints only what is present.
struct ExportResult {
    QString folder;              // where the run wrote
    int total = 0;               // photos the run was asked to write
    QStringList written;         // target paths written
    QStringList failed;          // file names of the photos that could not be written
    QList<Reason> failedReasons; // why, at the same index as in `failed`
    // Photos the import already knew to be unreadable: not read again, and
    // not counted as failures of this run.
    QList<ExportProblem> skipped;
    QList<ExportRename> renamed;
    // How many of the written files kept the photo's own JPEG data.
    int writtenLosslessly = 0;
    // Anything else the user should know about written files (a logo that
    // could not be drawn), one sentence each.
    QList<ExportWarning> warnings;
    // The run was stopped: photos not started then are neither written nor
    // failed, and files being written were removed.
    bool canceled = false;
    bool allWritten() const { return failed.isEmpty() && skipped.isEmpty() && !canceled; }
};
