// A program that leaves while logo drawings are still running on the render
// threads, as the window does when it is closed in the middle of a preview.
// It must end with status 0, not crash in its exit.
#include "core/layouts/WatermarkLayout.h"
#include "core/util/CommonUtils.h"

#include <QGuiApplication>
#include <QThread>

#include <cstdlib>

int main(int argc, char* argv[]) {
    // Registered first, so it runs last in the exit, after Qt's own global
    // objects are gone: the exit of a bigger program (the window, a test
    // program) takes that long, and render threads keep going meanwhile.
    std::atexit([] { QThread::msleep(300); });
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Canon's wordmark picture and Nikon's SVG mark.
    const CammeraLogo picture = CommonUtils::cameraLogoOptions().at(1);
    const CammeraLogo svg = CommonUtils::cameraLogoOptions().at(2);
    if (picture.imageData.isEmpty() || svg.imageData.isEmpty()) {
        return 3;
    }
    QList<QFuture<LogoPaintInfoPtr>> jobs;
    for (int i = 0; i < 200; ++i) {
        jobs << getLogoPaintInfo(i % 2 ? svg : picture, LogoFit{60.0 + i, 2.0}, QColor(Qt::black));
    }
    // Let the first drawings get under way, then leave.
    while (!jobs.first().isRunning() && !jobs.first().isFinished()) {
        QThread::msleep(1);
    }
    return 0;
}
