// Not a test: builds the real main window, imports photos through the photo
// service and saves a picture of the window, for looking at the home page.
// Usage: home_page_shot <out.png> <locale> [template key] [photos...]
#include "core/frame/FrameKeys.h"
#include "core/photos/PhotoService.h"
#include "ui/app/AppHomePage.h"
#include "ui/app/ApplicationFonts.h"
#include "ui/app/MainWindow.h"
#include "ui/app/QuorvelApp.h"
#include "ui/dialogs/BasicSettingDialog.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    registerApplicationFonts();
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString out = args[1];
    const QLocale locale(args[2]);
    const QString templateKey = args.size() > 3 ? args[3] : QString();
    QStringList photos = args.mid(4);
    if (photos.isEmpty()) {
        const QDir dir(QStringLiteral(QUORVEL_TEST_DATA "/photos"));
        for (const char* name :
             {"Canon_40D.jpg", "Nikon_D70.jpg", "gps-DSCN0010.jpg", "orientation-portrait_6.jpg",
              "Pentax_K10D.jpg", "Fujifilm_FinePix_E500.jpg"})
            photos << dir.filePath(QString::fromLatin1(name));
    }

    PhotoService& service = PhotoService::instance();
    MainWindow window;
    auto* root = new QuorvelApp(service, &window);
    auto* home = new AppHomePage(service);
    root->setPage(home);
    window.setCentralWidget(root);
    window.prepareAndShow();
    service.setSystemLocale(locale);

    service.loadSelectedFiles(photos);
    if (!QTest::qWaitFor([&] { return !service.processingThumbnail() && service.selectFileIndex() == 0; },
                         120000))
        return 3;
    if (!templateKey.isEmpty()) {
        // As the template dropdown does: the new frame is laid out afresh.
        service.changeTemplate(templateKey);
    }
    QTest::qWait(3000);
    // Optional extras to look at: a progress line, the settings dialog.
    QTemporaryDir exportFolder;
    if (qEnvironmentVariableIsSet("SHOT_EXPORT_NUM")) {
        // A real run into a scratch folder, shot once that many photos are
        // written.
        const int written = qEnvironmentVariableIntValue("SHOT_EXPORT_NUM");
        service.exportImagesAsync(exportFolder.path(), FrameKeys::namingFilenameNo);
        QTest::qWaitFor([&] { return service.exportNum() >= written; }, 120000);
    }
    if (qEnvironmentVariableIsSet("SHOT_SETTINGS")) {
        auto* dialog = new BasicSettingDialog(
            service.getLanguageOptions(), service.getLocale(),
            [&service](const QLocale& locale) { service.setSystemLocale(locale); }, home);
        dialog->show();
    }
    QTest::qWait(300);
    if (!window.grab().save(out))
        return 4;
    return 0;
}
