// Looks at the template panel as the user sees it: builds the real main
// window, imports the test photos, optionally switches the current photo's
// template through the panel and the language, and saves the window to a PNG.
//
//   templatepanel_shot <out.png> [template key | "info" | "apply"] [locale]
//
// "info" and "apply" save the window while the panel's prompt is open.
#include "core/i18n/S.h"
#include "core/photos/PhotoService.h"
#include "ui/app/AppHomePage.h"
#include "ui/app/ApplicationFonts.h"
#include "ui/app/ApplicationTheme.h"
#include "ui/app/MainWindow.h"
#include "ui/app/QuorvelApp.h"
#include "ui/panels/TemplateSettings.h"
#include "ui/widgets/CommonButton.h"
#include "ui/widgets/CommonDropdown.h"
#include "ui/widgets/IconWithHoverEffect.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

namespace {
bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QTest::qWait(50);
    return done();
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    applyApplicationTheme(app);
    registerApplicationFonts();
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    PhotoService& service = PhotoService::instance();
    if (args.size() > 3) {
        S::load(QLocale(args.at(3)));
        service.setSystemLocale(QLocale(args.at(3)));
    }

    MainWindow window;
    auto* root = new QuorvelApp(service, &window);
    auto* home = new AppHomePage(service);
    root->setPage(home);
    window.setCentralWidget(root);
    window.prepareAndShow();

    QDir photos(QStringLiteral(QUORVEL_TEST_DATA "/photos"));
    QStringList files;
    for (const QString& name : photos.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        files << photos.filePath(name);
    service.loadSelectedFiles(files);
    waitFor([&] { return service.imageList().size() == files.size() && !service.processingThumbnail(); },
            30000);
    service.setSelectFileIndex(0);
    waitFor([&] { return service.previewImage.has_value(); }, 30000);

    auto* panel = window.findChild<TemplateSettings*>();
    const QString action = args.size() > 2 ? args.at(2) : QString();
    if (panel && (action == QStringLiteral("info") || action == QStringLiteral("apply"))) {
        QTimer::singleShot(1500, [&] {
            window.grab().save(args.at(1));
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        if (action == QStringLiteral("info"))
            QTest::mouseClick(panel->infoIcon(), Qt::LeftButton);
        else
            QTest::mouseClick(panel->applyAllButton(), Qt::LeftButton);
        return 0;
    }
    if (panel && !action.isEmpty()) {
        CommonDropdown* dropdown = panel->templateDropdown();
        Q_EMIT dropdown->activated(dropdown->findData(args.at(2)));
    }
    QTest::qWait(4000);
    window.grab().save(args.at(1));
    if (panel)
        panel->grab().save(QString(args.at(1)).replace(QStringLiteral(".png"), QStringLiteral("-panel.png")));
    return 0;
}
