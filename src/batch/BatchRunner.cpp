#include "BatchRunner.h"

#include "QuorvelVersion.h"
#include "model/FrameKeys.h"
#include "service/PhotoService.h"
#include "service/PlaceNames.h"
#include "utils/PhotoFormats.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace {

void waitForImport(PhotoService& service) {
    if (!service.processingThumbnail) {
        return;
    }
    QEventLoop loop;
    QObject::connect(&service, &PhotoService::changed, &loop, [&] {
        if (!service.processingThumbnail) {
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
    const QFileInfo info(folder);
    if (!info.exists()) {
        return QStringLiteral("The output folder %1 does not exist.").arg(folder);
    }
    if (!info.isDir()) {
        return QStringLiteral("The output path %1 is not a folder.").arg(folder);
    }
    // Ask the file system rather than the permission bits: it is the one that
    // decides (read-only mounts, ACLs, root).
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".quorvel-write-test-XXXXXX")));
    if (!probe.open()) {
        return QStringLiteral("The output folder %1 is not writable.").arg(folder);
    }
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
    // Files of other types are named and left out, as the window does.
    const PhotoFormats::Split given = PhotoFormats::split(options.photos);
    for (const QString& refused : given.refused) {
        err << "quorvel-batch: skipping " << refused << ": only "
            << PhotoFormats::acceptedExtensions().join(QStringLiteral(", ")) << " photos are supported."
            << Qt::endl;
    }
    const QStringList photos = given.accepted;
    if (photos.isEmpty()) {
        err << "quorvel-batch: no photos to frame." << Qt::endl;
        return 2;
    }
    const bool info = options.action == BatchOptions::Action::Info;
    const QString& templateKey = options.templateKey;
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
    service.previewEnabled = false;
    service.loadSelectedFiles(photos);
    waitForImport(service);

    if (info) {
        for (int i = 0; i < service.imageList.size(); ++i) {
            const ImageDetailInfoPtr& photo = service.imageList.at(i);
            QJsonArray rows;
            for (const InfoRow& row : *photo->basicEntity.showInfo) {
                rows.append(
                    QJsonObject{{QStringLiteral("Label"), row.label}, {QStringLiteral("Value"), row.value}});
            }
            QJsonObject line{{QStringLiteral("file"), photos.at(i)}, {QStringLiteral("rows"), rows}};
            // The offline place, always in English, so scripts can rely on it.
            const QString place = placeOf(photo->basicEntity);
            if (!place.isEmpty())
                line.insert(QStringLiteral("place"), place);
            out << QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)) << Qt::endl;
        }
        return given.refused.isEmpty() ? 0 : 1;
    }

    // The template goes to every photo, the automatically selected one included.
    const bool showText = options.showText;
    service.setTemplateForAllImages(templateKey, showText);
    if (service.selectItem) {
        service.setSelectTemplateValue(templateKey);
        service.selectItem->templateSettingInfo.showTemplateTextAndLogo = showText;
        service.selectItem->templateSettingInfo.textWatermarkList.clear();
        service.selectItem->templateSettingInfo.logoPaintInfoList.clear();
        service.selectItem->templateSettingInfo.lineInfoList.clear();
    }

    const int total = service.imageList.size();
    int shown = 0;
    QEventLoop loop;
    QObject::connect(&service, &PhotoService::changed, &loop, [&] {
        while (shown < service.exportNum) {
            ++shown;
            if (interactive) {
                out << '\r' << progressBar(shown, total) << Qt::flush;
            } else {
                out << QStringLiteral("%1/%2 %3")
                           .arg(shown)
                           .arg(total)
                           .arg(service.imageList.at(shown - 1)->basicEntity.fileName)
                    << Qt::endl;
            }
        }
    });
    ExportResult result;
    bool finished = false;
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
    out << QStringLiteral("Wrote %1 of %2 photos to %3").arg(result.written.size()).arg(total).arg(folder)
        << Qt::endl;
    for (const QString& failed : result.failed) {
        err << "quorvel-batch: could not export " << failed << Qt::endl;
    }
    return result.allWritten() && result.written.size() == total && given.refused.isEmpty() ? 0 : 1;
}

namespace BatchRunner {

int run(const QStringList& args, QTextStream& out, QTextStream& err, bool interactive) {
    const ParsedBatchOptions parsed = parseBatchOptions(args);
    if (!parsed.options) {
        err << "quorvel-batch: " << parsed.error << Qt::endl;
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
