#pragma once

#include "batch/BatchRunner.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace quorvel::test {

// What one run of the batch program returned and printed.
struct BatchOutcome {
    int status = 0;
    QString out;
    QString err;
};

// Runs the batch program in this process, `args` after its name.
inline BatchOutcome runBatch(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int status = BatchRunner::run(QStringList{"quorvel-batch"} + args, o, e);
    o.flush();
    e.flush();
    return {status, out, err};
}

} // namespace quorvel::test

using quorvel::test::BatchOutcome;
using quorvel::test::runBatch;
