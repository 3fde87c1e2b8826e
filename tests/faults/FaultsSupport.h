/*
 * Helpers that start an import or an export on a PhotoService and wait for it to finish, a printer
 * that shows QString values as text in gtest failures, and a folder listing that includes hidden
 * entries.
 */
#pragma once

#include "core/photos/PhotoService.h"
#include "support/Wait.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <functional>
#include <ostream>

// Readable failures: texts as texts, not as lists of UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace faults {

inline bool importAndWait(PhotoService& service, const QStringList& paths) {
    // Preview is switched off before loading, so the wait condition only needs the thumbnail
    // processing to end; the result is what waitUntil returns.
    service.setPreviewEnabled(false);
    service.loadSelectedFiles(paths);
    return waitUntil([&] { return !service.processingThumbnail(); });
}

struct ExportOutcome {
    bool finished = false;
    ExportResult result;
};

inline ExportOutcome exportAndWait(PhotoService& service, const QString& folder,
                                   const QString& naming = QStringLiteral("filename_no")) {
    // The callback writes into the local outcome by reference, and waitUntil's result is not
    // returned, so callers check finished to see whether the export ended.
    ExportOutcome outcome;
    service.exportImagesAsync(folder, naming, [&](const ExportResult& r) {
        outcome.result = r;
        outcome.finished = true;
    });
    waitUntil([&] { return outcome.finished; });
    return outcome;
}

// Every entry of a folder, hidden ones (temporary files) included.
inline QFileInfoList entriesOf(const QString& folder) {
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace faults
