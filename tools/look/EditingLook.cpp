// Not a test: builds the real home page, imports photos, restyles texts,
// adds an address text and opens the logo dialog with two custom logos, and
// saves pictures of each step, for looking at the editing views by eye.
// Usage: editing_look <output folder> [photo ...]
#include "EditingTestSupport.h"

#include "core/fonts/FontRegistry.h"
#include "core/layouts/WatermarkLayout.h"
#include "core/photos/PhotoService.h"
#include "core/util/CommonUtils.h"
#include "ui/app/AppHomePage.h"
#include "ui/app/ApplicationFonts.h"
#include "ui/dialogs/AddCustomTextDialog.h"
#include "ui/dialogs/LogoSettingDialog.h"
#include "ui/panels/BorderSettings.h"
#include "ui/panels/DrawComponentEditor.h"
#include "ui/widgets/CommonButton.h"
#include "ui/widgets/CommonTextField.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Pending events are flushed and the tool waits 300 ms so queued repaints and deferred layout
// reach the widget before the grab; without this the picture can show the previous step. The path
// is printed so the caller sees each file as it is written.
void save(QWidget* widget, const QString& path) {
    QCoreApplication::processEvents();
    QTest::qWait(300);
    widget->grab().save(path);
    qInfo("%s", qPrintable(path));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    registerApplicationFonts();
    FontRegistry::registerBundledFonts();
    const QStringList args = app.arguments();
    // Both the output folder and at least one photo are required; with fewer than three arguments
    // the tool exits with code 2 before any window is built.
    if (args.size() < 3)
        return 2;
    const QString out = QDir(args.at(1)).absolutePath();
    QStringList photos;
    // Paths are made absolute here, before the working folder changes below, so relative arguments
    // still point at the caller's files.
    for (int i = 2; i < args.size(); ++i)
        photos << QFileInfo(args.at(i)).absoluteFilePath();

    // A working folder of its own, for the custom logos.
    QTemporaryDir work;
    // The custom logo PNGs are later saved under bare names, so they land in this temporary
    // folder, which is removed when work goes out of scope at the end of main.
    QDir::setCurrent(work.path());

    // A place-name endpoint on this machine.
    QTcpServer server;
    // Port 0 lets the system pick a free port; serverPort() below reads the one it chose.
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        // Every pending connection is taken, because one newConnection signal can stand for
        // several.
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                // The request is read and discarded. Every request gets the same JSON answer, with
                // a Content-Length computed from the body, and the connection is closed after
                // writing.
                socket->readAll();
                const QByteArray body = R"({"data":{"desc":"Via Roma 12, Firenze, Italia"}})";
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                              "Content-Length: " +
                              QByteArray::number(body.size()) + "\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
        }
    });
    // The variable carries the local server's address and is set before any address text is
    // requested below.
    qputenv("QUORVEL_REGEO_URL", QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()).toUtf8());

    // While host lives it is the dialog host instance, so file pickers and dialog exec calls below
    // are answered from its fields instead of windows.
    TestDialogHost host;
    PhotoService& service = PhotoService::instance();
    AppHomePage page(service);
    page.resize(1270, 950);
    page.show();
    service.loadSelectedFiles(photos);
    // Waits up to 30 s for a selected photo, a preview and no thumbnail work. The result is not
    // checked, so on a timeout the tool still saves whatever is shown.
    waitUntil(
        [&] { return service.getSelectItem() && service.previewImage && !service.processingThumbnail(); },
        30000);
    QTest::qWait(1000);
    save(&page, out + "/1-imported.png");

    auto* border = page.findChild<BorderSettings*>();
    DrawComponentEditor* editor = border->styleEditor();
    const ImageDetailInfoPtr photo = service.getSelectItem();

    // Three texts in three fonts and colours.
    struct Restyle {
        const char* key;
        const char* family;
        QColor color;
    };
    const Restyle restyles[] = {{"cameraModel", "Sheftira", QColor(0xC0, 0x30, 0x30)},
                                {"shootDateTime", "Timeless", QColor(0x20, 0x60, 0xC0)},
                                {"rightInfo", "NexaBold", QColor(0x20, 0x90, 0x40)}};
    // Keys with no matching text are skipped. Each text is selected and listeners are notified
    // before the editor changes it, so the font and colour go to that text.
    for (const Restyle& r : restyles) {
        TextWatermarkPtr text =
            getTextWatermarkListByKey(photo->templateSettingInfo.textWatermarkList, r.key);
        if (!text)
            continue;
        photo->templateSettingInfo.selectDrawComponent(text);
        service.notifyListeners();
        editor->chooseFontFamily(r.family);
        editor->changeColor(r.color);
        QTest::qWait(200);
    }
    save(&page, out + "/2-restyled.png");

    // The add-custom-text dialog as it opens over the window.
    {
        // The dialog is shown rather than executed, so it stays open for the grab; it is destroyed
        // at the closing brace.
        AddCustomTextDialog dialog(&page);
        dialog.addressRadio()->click();
        dialog.show();
        save(&page, out + "/3-add-custom-text-dialog.png");
    }

    // An address text with the place name.
    host.onExec = [](QDialog& dialog) {
        auto* add = qobject_cast<AddCustomTextDialog*>(&dialog);
        add->addressRadio()->click();
        add->confirmButton()->click();
        return add->result();
    };
    border->addCustomText();
    // The address text arrives later. A text starting with "Via" matches the body the local server
    // sends.
    waitUntil([&] {
        return !photo->borderSettingInfo.customTextList.isEmpty() &&
               photo->borderSettingInfo.customTextList.first().text.startsWith("Via");
    });
    QTest::qWait(1500);
    save(&page, out + "/3-address.png");
    save(border, out + "/3-border-panel.png");

    // The logo dialog with two custom logos.
    auto png = [](const QString& name, const QColor& color, const QString& text) {
        QImage image(300, 90, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setPen(color);
        QFont font = p.font();
        font.setPixelSize(60);
        font.setBold(true);
        p.setFont(font);
        p.drawText(image.rect(), Qt::AlignCenter, text);
        p.end();
        image.save(name);
        return QFileInfo(name).absoluteFilePath();
    };
    {
        LogoSettingDialog dialog(service, &page);
        // chooseImage asks the host for files, which returns this list, so the dialog takes the
        // logo just drawn.
        host.files = {png("studio.png", QColor(0xD0, 0x40, 0x40), "STUDIO")};
        dialog.chooseImage();
        dialog.nameField()->lineEdit()->setText("Studio");
        dialog.valueField()->lineEdit()->setText("Studio");
        dialog.save();
        host.files = {png("lomo.png", QColor(0x30, 0x30, 0xA0), "LOMO")};
        dialog.chooseImage();
        dialog.nameField()->lineEdit()->setText("Lomography");
        dialog.valueField()->lineEdit()->setText("Lomo");
        dialog.save();
        dialog.selectEntry(0);
        dialog.show();
        save(&page, out + "/4-logo-dialog.png");
    }
    // "Studio" is the name given to the first saved logo.
    border->chooseLogo("Studio");
    waitUntil([&] { return photo->borderSettingInfo.selectLogo == "Studio"; });
    QTest::qWait(1500);
    save(&page, out + "/5-custom-logo.png");

    // The same frame written by the export, to set beside the preview.
    QDir(out).mkpath("export");
    // The export runs asynchronously. main waits up to 60 s for it, because returning ends the
    // process.
    QFuture<ExportResult> written = service.exportImagesAsync(out + "/export", "filename_no");
    waitUntil([&] { return written.isFinished(); }, 60000);
    return 0;
}
