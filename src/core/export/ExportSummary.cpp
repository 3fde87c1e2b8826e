/*
 * Turns an ExportResult into the end-of-run message in the current interface language. The
 * headline counts the written photos against the run's total and, for a canceled run, is prefixed
 * with the canceled text. The details follow in a fixed order: the folder being gone, failures,
 * skips, renames grouped by reason, the lossless count and warnings. Each group is added only when
 * the result holds something for it. Every file name passes through FilePath::printable.
 */
#include "core/export/ExportSummary.h"

#include "core/files/FilePath.h"
#include "core/i18n/S.h"

#include <QDir>
#include <QFileInfo>

QString ExportSummary::text() const {
    QStringList lines{headline};
    lines += details;
    return lines.join(QLatin1Char('\n'));
}

QString ExportSummary::shownFolder(const QString& folder) {
    const QString home = QDir::homePath();
    QString shown = QDir::cleanPath(folder);
    // The check needs the slash after home: with home "/home/u", "/home/u/framed/" is cleaned to
    // "/home/u/framed" and shown as "~/framed", while "/home/user2" is left whole. A home of "/"
    // is not abbreviated.
    if (!home.isEmpty() && home != QStringLiteral("/")) {
        if (shown == home)
            shown = QStringLiteral("~");
        else if (shown.startsWith(home + QLatin1Char('/')))
            shown = QStringLiteral("~") + shown.mid(home.size());
    }
    return FilePath::printable(shown);
}

ExportSummary ExportSummary::of(const ExportResult& result, bool folderGone) {
    const S& s = S::current();
    ExportSummary summary;
    const int written = int(result.written.size());
    const QString folder = shownFolder(result.folder);
    // "Wrote 30 photos" when every photo of the run was written; with any
    // photo left out, how many of how many.
    const QString wrote = written == result.total && result.failed.isEmpty() && result.skipped.isEmpty()
                              ? s.exportSummaryWrote(written, folder)
                              : s.exportSummaryWroteOf(written, result.total, folder);
    // The canceled text and the count are joined by one space.
    summary.headline = result.canceled ? s.exportSummaryCanceled() + QLatin1Char(' ') + wrote : wrote;

    QStringList& details = summary.details;
    if (folderGone)
        details << s.messageSaveLocationGone();
    if (!result.failed.isEmpty()) {
        details << s.exportSummaryFailed(int(result.failed.size()));
        for (qsizetype i = 0; i < result.failed.size(); ++i) {
            const QString name = FilePath::printable(result.failed.at(i));
            // value() returns a default Reason when there is none at this index; when its text is
            // empty, the line holds the name alone.
            const QString reason = result.failedReasons.value(i).text();
            details << (reason.isEmpty() ? name : name + QStringLiteral(": ") + reason);
        }
    }
    if (!result.skipped.isEmpty()) {
        details << s.exportSummarySkipped(int(result.skipped.size()));
        for (const ExportProblem& skipped : result.skipped)
            details << FilePath::printable(skipped.fileName) + QStringLiteral(": ") + skipped.reason.text();
    }
    // Renamed photos under the reason their name was not used.
    const struct {
        ExportRename::Reason reason;
        QString heading;
    } renameGroups[] = {
        {ExportRename::Reason::sameNameInRun, s.messageExportRenamed()},
        {ExportRename::Reason::foreignFile, s.messageExportRenamedForeign()},
        {ExportRename::Reason::readOnlyFile, s.messageExportRenamedReadOnly()},
    };
    // The table's order decides the order of the groups, and each group keeps the result's order
    // of renames. A rename whose reason is not in the table is not listed.
    for (const auto& group : renameGroups) {
        QStringList lines;
        for (const ExportRename& rename : result.renamed) {
            if (rename.reason == group.reason)
                lines << FilePath::printable(rename.fileName) + QStringLiteral(" → ") +
                             FilePath::printable(QFileInfo(rename.path).fileName());
        }
        if (!lines.isEmpty())
            details << group.heading << lines;
    }
    // The lossless count is one line with no per-photo list.
    if (result.writtenLosslessly > 0)
        details << s.exportSummaryLossless(result.writtenLosslessly);
    if (!result.warnings.isEmpty()) {
        // Written, but not as framed: the user should look at these.
        details << s.messageExportLogoNotDrawn();
        for (const ExportWarning& warning : result.warnings)
            details << FilePath::printable(warning.fileName) + QStringLiteral(": ") + warning.reason.text();
    }
    return summary;
}
