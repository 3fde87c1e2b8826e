// Imports the same photos several times through the real PhotoService (the
// path the window takes: thumbnails in the worker pool, the first photo
// selected and its preview composed) and prints the process's memory after
// each import. With --make it writes the photos first.
//
//   soak_import --make DIR COUNT [WIDTHxHEIGHT]
//   soak_import [--rounds N] PHOTO...
#include "core/fonts/FontRegistry.h"
#include "core/photos/PhotoService.h"
#include "core/util/AppLogging.h"
#include "support/Wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextStream>
#include <QUndoStack>

#include <cstdio>

namespace {

// VmHWM (peak) and VmRSS (now) of this process, in MB.
QPair<double, double> memoryMb() {
    // Reads the process's own status file on Linux, where both lines give kilobytes, so dividing
    // by 1024 yields MB; if the file cannot be opened, both values stay 0.
    QFile status(QStringLiteral("/proc/self/status"));
    double peak = 0;
    double now = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            // simplified() turns the tab and the runs of spaces into single spaces, so "VmHWM:\t
            // 204800 kB" splits into "VmHWM:", "204800", "kB", which gives 200 MB.
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() >= 2 && parts[0] == "VmHWM:") {
                peak = parts[1].toDouble() / 1024.0;
            } else if (parts.size() >= 2 && parts[0] == "VmRSS:") {
                now = parts[1].toDouble() / 1024.0;
            }
        }
    }
    return {peak, now};
}

// Draws one picture and copies it under the other names, so every photo decodes alike; returns the
// process exit code, 1 only if the first file cannot be written.
int makePhotos(const QString& folder, int count, QSize size) {
    QDir().mkpath(folder);
    QImage image(size, QImage::Format_RGB32);
    // The fixed seed draws the same rectangles on every run.
    QRandomGenerator generator(1);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(30, 60, 120));
    gradient.setColorAt(1, QColor(220, 180, 90));
    painter.fillRect(image.rect(), gradient);
    // Four hundred 60 x 40 blocks in random colours break up the gradient, so the JPEG is not
    // almost empty.
    for (int i = 0; i < 400; ++i) {
        painter.fillRect(generator.bounded(size.width()), generator.bounded(size.height()), 60, 40,
                         QColor::fromRgb(generator.generate()));
    }
    painter.end();
    const QString first = QDir(folder).filePath(QStringLiteral("photo0001.jpg"));
    if (!image.save(first, "JPEG", 92)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(first));
        return 1;
    }
    // Names run from photo0002.jpg up to the count, zero-padded to four digits; a count of 1 or
    // less writes only photo0001.jpg. The old file is removed first because QFile::copy does not
    // overwrite an existing file.
    for (int i = 2; i <= count; ++i) {
        const QString path =
            QDir(folder).filePath(QStringLiteral("photo%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        QFile::remove(path);
        QFile::copy(first, path);
    }
    return 0;
}

// Waits up to 30 minutes for the thumbnails to end, the first photo to be selected and its preview
// to exist, but reports only whether the thumbnails ended.
bool waitForImport(PhotoService& service) {
    waitUntil(
        [&] {
            return !service.processingThumbnail() && service.selectFileIndex() == 0 && service.previewImage;
        },
        30 * 60 * 1000);
    return !service.processingThumbnail();
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    AppLogging::install();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QGuiApplication app(argc, argv);
    QStringList args = QGuiApplication::arguments().mid(1);
    if (!args.isEmpty() && args.first() == QLatin1String("--make")) {
        if (args.size() < 3) {
            std::fprintf(stderr, "usage: soak_import --make DIR COUNT [WIDTHxHEIGHT]\n");
            return 2;
        }
        // Without a size the photos are 3000 x 2000; a size part that is missing or not a number
        // becomes 0.
        QSize size(3000, 2000);
        if (args.size() >= 4) {
            const QStringList wh = args[3].split(QLatin1Char('x'));
            size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
        }
        return makePhotos(args[1], args[2].toInt(), size);
    }
    int rounds = 2;
    // --rounds is read only as the first argument, and the arguments after its value are the
    // photos; a count of 0 or less runs no import.
    if (args.size() >= 2 && args.first() == QLatin1String("--rounds")) {
        rounds = args[1].toInt();
        args = args.mid(2);
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: soak_import [--rounds N] PHOTO...\n");
        return 2;
    }
    FontRegistry::registerBundledFonts();
    PhotoService service;
    // The baseline is taken once the service exists and before any photo is read.
    const auto [startPeak, startNow] = memoryMb();
    std::printf("start: peak %.0f MB, resident %.0f MB\n", startPeak, startNow);
    for (int round = 1; round <= rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        // Every round reads all the photos again: the set is emptied first,
        // and so is its history, which would keep the last round's photos
        // for an undo.
        service.clearPhotos();
        service.photoSet().undoStack()->clear();
        service.loadSelectedFiles(args);
        if (!waitForImport(service)) {
            std::fprintf(stderr, "import %d did not end\n", round);
            return 1;
        }
        qint64 thumbnailBytes = 0;
        int withThumbnail = 0;
        for (const ImageDetailInfoPtr& photo : service.imageList()) {
            thumbnailBytes += photo->thumbnail.bytes.size();
            withThumbnail += photo->thumbnail.bytes.isEmpty() ? 0 : 1;
        }
        // The peak is the high-water mark of the whole process, so it can only grow from round to
        // round; the resident figure shows what the last round left in memory.
        const auto [peak, now] = memoryMb();
        std::printf(
            "import %d: %d photos (%d thumbnails, %.1f MB) in %.1f s: peak %.0f MB, resident %.0f MB\n",
            round, static_cast<int>(service.imageList().size()), withThumbnail, thumbnailBytes / 1048576.0,
            timer.elapsed() / 1000.0, peak, now);
        // Flushing makes each round's line appear at once when the output goes to a pipe or a
        // file.
        std::fflush(stdout);
    }
    return 0;
}
