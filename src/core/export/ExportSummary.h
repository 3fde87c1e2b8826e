#pragma once

#include "core/export/ExportResult.h"

#include <QString>
#include <QStringList>

// What an export run says when it ends, in the interface language: a
// headline ("Wrote 28 of 30 photos to ~/framed.") and the details that
// follow it, each group a heading and one line per photo ("2 could not be
// written:", "fake.jpg: The file is not a photo"). Only what the result holds
// is said; an empty group is left out.
struct ExportSummary {
    QString headline;
    QStringList details;

    // The whole text, one line each.
    QString text() const;

    // `folderGone`: the target folder no longer exists (it went away during
    // the run), which is then the first thing said.
    static ExportSummary of(const ExportResult& result, bool folderGone = false);

    // A folder for a message: the home folder written as "~", names that
    // are not UTF-8 with \xNN.
    static QString shownFolder(const QString& folder);
};
