#pragma once

#include <QStringList>

class QTextStream;

// The command line of quorvel-batch: imports photos through the same path as
// the window, then exports them framed, or prints their information rows.
namespace BatchRunner {

// args as QCoreApplication::arguments() gives them (program name first).
// Returns the exit status: 0 only when every photo was written (or, with
// --info, described).
int run(const QStringList& args, QTextStream& out, QTextStream& err, bool interactive = false);
int run(const QStringList& args);

} // namespace BatchRunner
