// Times the preview as the window drives it, in the real PhotoService on the
// offscreen platform: photos imported (thumbnails made), then each one
// selected in turn, and one frame text edited on each.
//
//   preview_bench VIEW_WIDTH VIEW_HEIGHT PHOTO...
//
// Per selection: the UI thread's own share of the selection call, the time to
// the first picture handed to the view (the frame drawn from the thumbnail)
// and to the sharp picture; per text edit: the time to the laid-out frame
// with the new text. Prints one line per photo, then the medians; the last
// line is "preview ms M", M the median time to the sharp picture.
#include "core/fonts/FontRegistry.h"
#include "core/frame/FrameKeys.h"
#include "core/photos/PhotoService.h"
#include "core/render/PreviewRenderer.h"
#include "support/Wait.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>

#include <algorithm>
#include <limits>

namespace {

double medianOf(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

double ms(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    FontRegistry::registerBundledFonts();
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        out << "usage: preview_bench VIEW_WIDTH VIEW_HEIGHT PHOTO...\n";
        return 2;
    }
    const QSizeF view(args.at(1).toDouble(), args.at(2).toDouble());
    const QStringList photos = args.mid(3);
    constexpr int forever = std::numeric_limits<int>::max();

    PhotoService service;
    service.previewRenderer().setViewPixels(view);
    bool imported = false;
    QObject::connect(&service, &PhotoService::importEnded, [&] { imported = true; });
    service.loadSelectedFiles(photos);
    if (!quorvel::test::waitUntil([&] { return imported; }, forever))
        return 3;
    // The import selects the first photo: let its render end first.
    quorvel::test::waitUntil([&] { return !service.rendering(); }, forever);

    QList<double> callMs, firstMs, sharpMs, editMs;
    out << "photo  call ms  first ms  sharp ms  edit ms\n";
    // The first photo is selected already; start with the second.
    for (int n = 0; n < photos.size(); ++n) {
        const int index = (n + 1) % photos.size();
        QElapsedTimer timer;
        timer.start();
        QFuture<ImageDetailInfoPtr> selected = service.setSelectFileIndex(index);
        const double call = ms(timer);
        const double first = service.previewImage ? call : -1;
        if (!quorvel::test::waitFor(selected, forever))
            return 4;
        const double sharp = ms(timer);

        // A keystroke in the model field: the frame laid out with it.
        timer.restart();
        service.setBorderText(FrameKeys::cameraModel, QStringLiteral("Model %1").arg(n));
        quorvel::test::waitUntil([&] { return !service.rendering(); }, forever);
        const double edit = ms(timer);

        callMs << call;
        firstMs << first;
        sharpMs << sharp;
        editMs << edit;
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(index, 5)
                   .arg(call, 8, 'f', 1)
                   .arg(first, 9, 'f', 1)
                   .arg(sharp, 9, 'f', 1)
                   .arg(edit, 8, 'f', 1);
    }
    const QSize picture = service.previewImage ? service.previewImage->image.size() : QSize();
    out << QStringLiteral("medians: call %1 ms, first picture %2 ms, sharp picture %3 ms, text edit %4 ms; "
                          "picture %5 x %6 for a %7 x %8 view\n")
               .arg(medianOf(callMs), 0, 'f', 1)
               .arg(medianOf(firstMs), 0, 'f', 1)
               .arg(medianOf(sharpMs), 0, 'f', 1)
               .arg(medianOf(editMs), 0, 'f', 1)
               .arg(picture.width())
               .arg(picture.height())
               .arg(view.width())
               .arg(view.height());
    out << QStringLiteral("preview ms %1\n").arg(medianOf(sharpMs), 0, 'f', 1);
    return 0;
}
