#pragma once

#include "BatchOptions.h"

#include <QStringList>

class QTextStream;

// Runs what the options ask for: imports the photos through the same path as
// the window, then exports them framed or prints their information rows.
// Progress goes to out (a bar when interactive, else one line per photo),
// problems to err. Returns the exit status: 0 only when every photo was
// written (or, with --info, described); 2 when the output folder cannot be
// written to.
int runBatch(const BatchOptions& options, QTextStream& out, QTextStream& err, bool interactive = false);

// The command line of quorvel-batch.
namespace BatchRunner {

// args as QCoreApplication::arguments() gives them (program name first).
// A refused command line is one line on err and exit status 2; otherwise
// runBatch().
int run(const QStringList& args, QTextStream& out, QTextStream& err, bool interactive = false);
// The same on standard output and error; the bar only on a terminal.
int run(const QStringList& args);

} // namespace BatchRunner
