#include "BatchRunner.h"

#include "QuorvelVersion.h"
#include "core/files/FilePath.h"
#include "core/files/PhotoFormats.h"
#include "core/frame/FrameKeys.h"
#include "core/layouts/LayoutLibrary.h"
#include "core/photos/PhotoService.h"
#include "core/places/PlaceNames.h"
#include "core/presets/FramePresets.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QUndoStack>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void waitForImport(PhotoService& service) {
    if (!service.processingThumbnail()) {
        return;
    }
    QEventLoop loop;
    QObject::connect(&service, &PhotoService::changed, &loop, [&] {
        if (!service.processingThumbnail()) {
            loop.quit();
        }
    });
    loop.exec();
}

QString progressBar(int done, int total) {
    const int width = 30;
    const int filled = total > 0 ? done * width / total : width;
    return QStringLiteral("[") + QString(filled, QLatin1Char('#')) +
           QString(width - filled, QLatin1Char(' ')) + QStringLiteral("] %1/%2").arg(done).arg(total);
}

QString checkOutputFolder(const QString& folder) {
    // By its bytes: a folder whose name is not UTF-8 is still a folder.
    const QByteArray native = FilePath::toNative(folder);
    const QString shown = FilePath::printable(folder);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0) {
        return QStringLiteral("The output folder %1 does not exist.").arg(shown);
    }
    if (!S_ISDIR(info.st_mode)) {
        return QStringLiteral("The output path %1 is not a folder.").arg(shown);
    }
    // Ask the file system rather than the permission bits: it is the one that
    // decides (read-only mounts, ACLs, root).
    QByteArray probe = native + "/.quorvel-write-test-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        return QStringLiteral("The output folder %1 is not writable.").arg(shown);
    }
    ::close(fd);
    ::unlink(probe.constData());
    return QString();
}

// Where a photo was taken, as the gazetteer names it in English; empty
// without a position.
QString placeOf(const PhotoBasicEntity& photo) {
    if (!photo.latitude || !photo.longitude)
        return {};
    bool latitudeOk = false;
    bool longitudeOk = false;
    const double latitude = photo.latitude->toDouble(&latitudeOk);
    const double longitude = photo.longitude->toDouble(&longitudeOk);
    return latitudeOk && longitudeOk ? PlaceNames::placeName(latitude, longitude) : QString();
}

// The preset --preset names: a file when the argument is one, else a saved
// preset by its name. What was left out of it goes to *warnings.
std::optional<FramePreset> findPreset(const QString& argument, QString* error, QList<Reason>* warnings) {
    const QFileInfo file(argument);
    if (argument.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive) || file.isFile()) {
        QString reason;
        std::optional<FramePreset> preset = FramePresets::loadFile(argument, &reason, warnings);
        if (!preset)
            *error = QStringLiteral("the preset file %1 cannot be used: %2").arg(argument, reason);
        return preset;
    }
    std::optional<FramePreset> preset = FramePresets::find(argument, warnings);
    if (!preset)
        *error = QStringLiteral("there is no preset \"%1\" (see --list-presets).").arg(argument);
    return preset;
}

// Why a photo was written under a numbered name.
QString renameReason(ExportRename::Reason reason) {
    switch (reason) {
    case ExportRename::Reason::sameNameInRun:
        break;
    case ExportRename::Reason::foreignFile:
        return QStringLiteral("a file of that name that Quorvel did not export is never replaced");
    case ExportRename::Reason::readOnlyFile:
        return QStringLiteral("a read-only file of that name is never replaced");
    }
    return QStringLiteral("an earlier photo of this run has its name");
}

} // namespace

int runBatch(const BatchOptions& options, QTextStream& out, QTextStream& err, bool interactive) {
    if (options.action == BatchOptions::Action::Help) {
        out << options.helpText;
        return 0;
    }
    if (options.action == BatchOptions::Action::Version) {
        out << "quorvel-batch " QUORVEL_VERSION << Qt::endl;
        return 0;
    }
    if (options.action == BatchOptions::Action::ListLayouts) {
        for (const Layout& layout : *LayoutLibrary::all())
            out << layout.id << '\t' << layout.name << Qt::endl;
        return 0;
    }
    if (options.action == BatchOptions::Action::ListPresets) {
        out << FramePreset::defaultName() << Qt::endl;
        for (const FramePreset& preset : FramePresets::loadAll())
            out << preset.name << Qt::endl;
        return 0;
    }
    std::optional<FramePreset> preset;
    if (!options.preset.isEmpty() && options.action == BatchOptions::Action::Export) {
        QString problem;
        QList<Reason> warnings;
        preset = findPreset(options.preset, &problem, &warnings);
        for (const Reason& warning : std::as_const(warnings))
            err << "quorvel-batch: warning: " << warning.text() << Qt::endl;
        if (!preset) {
            err << "quorvel-batch: " << problem << Qt::endl;
            return 2;
        }
    }
    // Files of other types are named and left out, as the window does.
    const PhotoFormats::Split given = PhotoFormats::split(options.photos);
    for (const QString& refused : given.refused) {
        err << "quorvel-batch: skipping " << FilePath::printable(refused) << ": only "
            << PhotoFormats::acceptedExtensions().join(QStringLiteral(", ")) << " photos are supported."
            << Qt::endl;
    }
    const QStringList photos = given.accepted;
    if (photos.isEmpty()) {
        err << "quorvel-batch: no photos to frame." << Qt::endl;
        return 2;
    }
    const bool info = options.action == BatchOptions::Action::Info;
    QString templateKey = options.templateKey;
    if (!options.layout.isEmpty() && !info) {
        QString problem;
        const std::optional<Layout> layout = LayoutLibrary::byNameOrFile(options.layout, &problem);
        if (!layout) {
            err << "quorvel-batch: the layout " << FilePath::printable(options.layout)
                << " cannot be used: " << problem << " (see --list-layouts)." << Qt::endl;
            return 2;
        }
        // A layout file from elsewhere serves this run.
        LayoutLibrary::useForThisRun(*layout);
        templateKey = layout->id;
    }
    const QString& naming = options.naming;
    const QString& folder = options.outFolder;
    if (!info) {
        const QString problem = checkOutputFolder(folder);
        if (!problem.isEmpty()) {
            err << "quorvel-batch: " << problem << Qt::endl;
            return 2;
        }
    }

    PhotoService& service = PhotoService::instance();
    // A run frames exactly the photos it is given: photos of an earlier run
    // in the same process (the tests run it several times) are not kept.
    service.clearPhotos();
    service.photoSet().undoStack()->clear();
    service.setPreviewEnabled(false);
    service.setNewPhotoPreset(std::nullopt);
    if (!info) {
        // Every photo starts with the preset, or with the template chosen,
        // exactly as new photos do in the window.
        FramePreset start = preset ? *preset : FramePresets::builtInDefault();
        if (!preset)
            start.templateKey = templateKey;
        if (!options.showText)
            start.showTextAndLogo = false;
        if (options.frameColor)
            start.frame.background = *options.frameColor;
        service.setNewPhotoPreset(start);
        // Address texts are named offline below, at once, not by a lookup
        // that could answer during the export.
        service.setPlaceNameLookup(
            [](const QString&, const QString&) { return QtFuture::makeReadyFuture(QVariantMap()); });
    }
    // Connected for this run only.
    QObject run;
    QObject::connect(&service, &PhotoService::warned, &run, [&err](const Reason& warning) {
        err << "quorvel-batch: warning: " << warning.text() << Qt::endl;
    });
    if (const PhotoSet::Added added = service.loadSelectedFiles(photos); added.alreadyThere > 0)
        err << "quorvel-batch: " << added.alreadyThere
            << " photos were given more than once; each is framed once." << Qt::endl;
    waitForImport(service);

    if (info) {
        // A photo that could not be read says why, and the run says it
        // failed.
        int unread = 0;
        for (const ImageDetailInfoPtr& photo : service.imageList()) {
            QJsonArray rows;
            for (const InfoRow& row : *photo->basicEntity.showInfo) {
                // The file name keeps a name's bytes that are not UTF-8 as
                // lone surrogates, which strict JSON readers refuse: they
                // are printed as \xNN, as in "file".
                const QString value =
                    row.label == FrameKeys::fileName ? FilePath::printable(row.value) : row.value;
                rows.append(
                    QJsonObject{{QStringLiteral("Label"), row.label}, {QStringLiteral("Value"), value}});
            }
            QJsonObject line{{QStringLiteral("file"), FilePath::printable(photo->file)},
                             {QStringLiteral("rows"), rows}};
            if (!photo->thumbnail.error.isEmpty()) {
                line.insert(QStringLiteral("error"), FilePath::printable(photo->thumbnail.error.text()));
                ++unread;
            }
            // The offline place, always in English, so scripts can rely on it.
            const QString place = placeOf(photo->basicEntity);
            if (!place.isEmpty())
                line.insert(QStringLiteral("place"), place);
            out << QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)) << Qt::endl;
        }
        return unread == 0 && given.refused.isEmpty() ? 0 : 1;
    }

    // Address texts name the place at once, offline.
    for (const ImageDetailInfoPtr& photo : service.imageList()) {
        const QString place = placeOf(photo->basicEntity);
        for (CustomText& custom : photo->borderSettingInfo.customTextList) {
            if (custom.type == CustomText::addressType && !place.isEmpty())
                custom.text = place;
        }
    }

    const int total = int(service.imageList().size());
    int done = 0;
    QEventLoop loop;
    QObject::connect(
        &service, &PhotoService::exportPhotoDone, &loop,
        [&](int, const QString& fileName, const QString& error, bool skipped) {
            ++done;
            const QString name = FilePath::printable(fileName);
            // A photo the import could not read is skipped, not tried again.
            const QString outcome = skipped ? QStringLiteral("skipped") : QStringLiteral("failed");
            if (interactive) {
                // A failure stays on its own line above the bar.
                if (!error.isEmpty())
                    out << '\r' << QString(progressBar(0, total).size(), QLatin1Char(' ')) << '\r'
                        << QStringLiteral("%1 %2: %3").arg(name, outcome, error) << Qt::endl;
                out << '\r' << progressBar(done, total) << Qt::flush;
            } else if (error.isEmpty()) {
                out << QStringLiteral("%1/%2 %3").arg(done).arg(total).arg(name) << Qt::endl;
            } else {
                out << QStringLiteral("%1/%2 %3 %4: %5").arg(done).arg(total).arg(name, outcome, error)
                    << Qt::endl;
            }
        });
    ExportResult result;
    bool finished = false;
    service.setExportOptions(options.exportOptions);
    service.exportImagesAsync(folder, naming, [&](const ExportResult& r) {
        result = r;
        finished = true;
        loop.quit();
    });
    if (!finished) {
        loop.exec();
    }
    if (interactive) {
        out << Qt::endl;
    }
    out << QStringLiteral("Wrote %1 of %2 photos to %3")
               .arg(result.written.size())
               .arg(total)
               .arg(FilePath::printable(folder));
    // Those whose JPEG data was kept: only their frame was encoded.
    if (result.writtenLosslessly > 0)
        out << QStringLiteral(" (%1 written losslessly)").arg(result.writtenLosslessly);
    out << Qt::endl;
    for (const ExportRename& rename : result.renamed) {
        out << QStringLiteral("%1 was written as %2: %3")
                   .arg(FilePath::printable(rename.fileName),
                        FilePath::printable(QFileInfo(rename.path).fileName()), renameReason(rename.reason))
            << Qt::endl;
    }
    for (const ExportWarning& warning : result.warnings) {
        err << "quorvel-batch: warning: " << FilePath::printable(warning.fileName) << ": "
            << warning.reason.text() << Qt::endl;
    }
    for (qsizetype i = 0; i < result.failed.size(); ++i) {
        err << "quorvel-batch: could not export " << FilePath::printable(result.failed.at(i)) << ": "
            << result.failedReasons.value(i).text() << Qt::endl;
    }
    for (const ExportProblem& skipped : std::as_const(result.skipped)) {
        err << "quorvel-batch: skipped " << FilePath::printable(skipped.fileName)
            << ", which could not be read: " << skipped.reason.text() << Qt::endl;
    }
    return result.allWritten() && result.written.size() == total && given.refused.isEmpty() ? 0 : 1;
}

namespace BatchRunner {

int run(const QStringList& args, QTextStream& out, QTextStream& err, bool interactive) {
    const ParsedBatchOptions parsed = parseBatchOptions(args);
    if (!parsed.options) {
        err << "quorvel-batch: " << FilePath::printable(parsed.error) << Qt::endl;
        return 2;
    }
    return runBatch(*parsed.options, out, err, interactive);
}

int run(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    return run(args, out, err, isatty(fileno(stdout)) != 0);
}

} // namespace BatchRunner
