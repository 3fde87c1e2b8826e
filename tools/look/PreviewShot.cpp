// Not a test: builds the real main window, imports a photo through the photo
// service and saves pictures of the window for each frame template, with a
// text selected and after zoom steps, for looking at the preview.
// Usage: preview_shot <out-prefix> [photo]
#include "core/photos/PhotoService.h"
#include "ui/app/AppHomePage.h"
#include "ui/app/ApplicationFonts.h"
#include "ui/app/MainWindow.h"
#include "ui/app/QuorvelApp.h"
#include "ui/preview/CustomMovedWidget.h"
#include "ui/preview/PhotoEditor.h"
#include "ui/preview/ZoomableImageWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFutureWatcher>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

namespace {

// Processes events while waiting up to 120 s; returns false on timeout.
template <typename T> bool waitFor(const QFuture<T>& future) {
    return QTest::qWaitFor([&] { return future.isFinished(); }, 120000);
}

// Waits 400 ms so pending repaints reach the window before the whole window is grabbed.
void save(QWidget& window, const QString& path) {
    QTest::qWait(400);
    window.grab().save(path);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    registerApplicationFonts();
    const QStringList args = app.arguments();
    // An output prefix is required. Exit codes: 2 for missing arguments, 3 for an import timeout,
    // 4 for no editor, 5 for a render timeout.
    if (args.size() < 2)
        return 2;
    const QString prefix = args[1];
    const QString photo =
        args.size() > 2 ? args[2] : QStringLiteral(QUORVEL_TEST_DATA "/photos/Canon_40D.jpg");

    PhotoService& service = PhotoService::instance();
    MainWindow window;
    auto* root = new QuorvelApp(service, &window);
    auto* home = new AppHomePage(service);
    root->setPage(home);
    window.setCentralWidget(root);
    window.prepareAndShow();

    service.loadSelectedFiles({photo});
    if (!QTest::qWaitFor([&] { return !service.processingThumbnail() && service.previewImage; }, 120000))
        return 3;
    // The editor is found by type anywhere in the window's child tree.
    auto* editor = window.findChild<PhotoEditor*>();
    if (!editor)
        return 4;
    ZoomableImageWidget* view = editor->view();

    // For each key the template is set, the template settings are reset, and the frame is
    // rendered. The render future must finish before the grab, or the window still shows the
    // previous template.
    for (const QString& key : {QStringLiteral("templateBottomNormal"), QStringLiteral("templateAroundBoder"),
                               QStringLiteral("templateGaussianBlur")}) {
        ImageDetailInfoPtr item = service.getSelectItem();
        item->templateSettingInfo.setSelectTemplateValue(key);
        item->templateSettingInfo.reset();
        QElapsedTimer timer;
        timer.start();
        if (!waitFor(service.createTemplateImageWithSelectItem(false)))
            return 5;
        // Covers only the render future, not the later repaint.
        qInfo("%s rendered in %lld ms", qPrintable(key), timer.elapsed());
        if (qEnvironmentVariableIsSet("SHOT_DUMP") && service.previewImage)
            service.previewImage->image.save(prefix + key + QStringLiteral(".preview.png"));
        save(window, prefix + key + QStringLiteral(".png"));
        // How long a notification (no new picture) and a repaint take.
        timer.restart();
        // Ten notifications without a new picture are timed apart from ten editor grabs, to
        // separate refresh cost from paint cost.
        for (int i = 0; i < 10; ++i)
            service.notifyListeners();
        const qint64 refreshMs = timer.elapsed();
        timer.restart();
        for (int i = 0; i < 10; ++i)
            editor->grab();
        qInfo("%s: 10 refreshes %lld ms, 10 repaints %lld ms", qPrintable(key), refreshMs, timer.elapsed());

        // Select the first text by a click on it, as a user would.
        if (!item->templateSettingInfo.textWatermarkList.isEmpty()) {
            const auto text = item->templateSettingInfo.textWatermarkList.first();
            // The position is in image coordinates. imageToView maps it to viewport pixels, and
            // the 5 px offset puts the click inside the text's area rather than on its corner.
            const QPointF at = view->imageToView(text->position + QPointF(5, 5));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
            save(window, prefix + key + QStringLiteral("-selected.png"));
        }
    }

    // Three Control-wheel steps in.
    for (int i = 0; i < 3; ++i) {
        const QPointF at(view->viewport()->width() / 2.0, view->viewport()->height() / 2.0);
        // Each event is one 120-unit wheel notch with Control held, aimed at the viewport centre.
        // It is sent straight to the viewport, so no real pointer is needed.
        QWheelEvent event(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &event);
    }
    // The pointer over the second text shows the hover border.
    if (auto item = service.getSelectItem(); item && item->templateSettingInfo.textWatermarkList.size() > 1) {
        const auto text = item->templateSettingInfo.textWatermarkList.at(1);
        const QPointF at = view->imageToView(text->position + QPointF(5, 5));
        // A move with no buttons pressed, so the text is hovered but not dragged.
        QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &move);
    }
    save(window, prefix + QStringLiteral("zoomed.png"));
    // The editor alone is grabbed without a wait, straight after the window shot.
    editor->grab().save(prefix + QStringLiteral("editor-zoomed.png"));
    return 0;
}
