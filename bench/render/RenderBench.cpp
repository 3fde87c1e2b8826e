// Times one export composition of a large photo per template, and the parts
// the engine adds to the image library's work: the layout and the overlay
// (painting and PNG encoding). Compare the bottom template with
// `vips embed PHOTO OUT.jpg[Q=92] 0 0 W H --extend white` on the same photo.
//
//   render_bench PHOTO WIDTH HEIGHT [RUNS]
//
// A test photo: vips gaussnoise n.v 6000 4000 --mean 128 --sigma 50 &&
//   vips bandjoin "n.v n.v n.v" n3.v && vips cast n3.v n3u.v uchar &&
//   vips copy n3u.v photo.jpg[Q=92]
#include "core/fonts/FontRegistry.h"
#include "core/frame/FrameKeys.h"
#include "core/layouts/WatermarkLayout.h"
#include "core/photos/ImageDetailInfo.h"
#include "core/render/TemplateComposer.h"
#include "support/LayoutIds.h"
#include "support/TestPhotos.h"
#include "support/Wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// The photo record of the tests, with the Canon logo on its frame.
ImageDetailInfoPtr makeBenchPhoto(const QString& file, int width, int height, const QString& templateKey) {
    ImageDetailInfoPtr photo = makePhoto(file, width, height, templateKey);
    photo->borderSettingInfo.setSelectLogo(QStringLiteral("Canon"));
    return photo;
}

template <typename T> T wait(QFuture<T> future) {
    waitFor(future, std::numeric_limits<int>::max());
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

double medianOf(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    FontRegistry::registerBundledFonts();
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        out << "usage: render_bench PHOTO WIDTH HEIGHT [RUNS]\n";
        return 2;
    }
    const QString file = args.at(1);
    const int width = args.at(2).toInt();
    const int height = args.at(3).toInt();
    const int runs = args.size() > 4 ? std::max(1, args.at(4).toInt()) : 5;

    for (const QString& key : {LayoutIds::bottom, LayoutIds::blur}) {
        QList<double> exportMs, previewMs, overlayMs;
        qsizetype bytes = 0;
        for (int i = 0; i < runs; ++i) {
            auto photo = makeBenchPhoto(file, width, height, key);
            QElapsedTimer timer;
            timer.start();
            bytes = wait(createTemplateImage(photo, true)).size();
            exportMs.append(timer.nsecsElapsed() / 1e6);

            // The preview composes the same frame with a small empty overlay:
            // close to what an export costs once its overlay is only the part
            // of the frame that carries components.
            timer.restart();
            wait(createTemplateImage(photo, false));
            previewMs.append(timer.nsecsElapsed() / 1e6);

            const FrameGeometry g = frameGeometry(key, width, height);
            timer.restart();
            wait(_createWatermarkImage(photo, g.canvasWidth, g.canvasHeight));
            overlayMs.append(timer.nsecsElapsed() / 1e6);
        }
        out << key << ": export " << medianOf(exportMs) << " ms (" << bytes << " bytes), preview "
            << medianOf(previewMs) << " ms, full-canvas overlay " << medianOf(overlayMs) << " ms, median of "
            << runs << "\n";
    }
    return 0;
}
