/*
 * Drives the border settings panel against a real PhotoService: a photo from the test data is
 * imported, then the panel's fields, logo choice, custom texts and revert are exercised. Each
 * effect is checked both in the photo's borderSettingInfo and in the text watermarks laid out on
 * its frame. RegeoServer answers place-name lookups with a canned HTTP reply on localhost and
 * points QUORVEL_REGEO_URL at itself for its lifetime. The fixture counts PhotoService::changed
 * notifications so settle() can wait for an edit's render, and TestDialogHost answers the dialogs
 * the panel runs. photo is null until load() has run.
 */
#include "EditingTestSupport.h"

#include "core/layouts/WatermarkLayout.h"
#include "core/photos/PhotoService.h"
#include "core/util/CommonUtils.h"
#include "ui/dialogs/AddCustomTextDialog.h"
#include "ui/panels/BorderSettings.h"
#include "ui/widgets/CommonButton.h"
#include "ui/widgets/CommonDropdown.h"
#include "ui/widgets/CommonTextField.h"
#include "ui/widgets/CommonTwoCellRow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPromise>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <sys/stat.h>

namespace {

// A one-route HTTP server on 127.0.0.1 answering every request with a fixed
// status and body; remembers the last request's target.
class RegeoServer {
public:
    // Port 0 lets the system choose a free port; the resulting URL is exported so lookups made
    // while this object lives are sent here.
    RegeoServer(int status, QByteArray body) : _status(status), _body(std::move(body)) {
        _server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = _server.nextPendingConnection()) {
                // Each connection gets its own buffer shared with the lambda, because one request
                // can arrive split over several readyRead signals.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    // Nothing is answered until the blank line ending the headers has arrived; any
                    // request body is ignored.
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    // The request line has the form "METHOD target VERSION", so space-separated
                    // section 1 is the target, e.g. "GET /service/regeo?longitude=a&latitude=b
                    // HTTP/1.1" gives the path and query the tests check.
                    target =
                        QUrl(QString::fromLatin1(buffer->left(buffer->indexOf("\r\n"))).section(' ', 1, 1));
                    ++requests;
                    // The reason phrase is arbitrary; only the status chosen by the test matters,
                    // e.g. 500 to make the lookup fail.
                    QByteArray response = "HTTP/1.1 " + QByteArray::number(_status) + " X\r\n";
                    response += "Content-Type: application/json\r\nConnection: close\r\n";
                    // Content-Length and Connection: close let the client read exactly the body
                    // and then see the socket close.
                    response += "Content-Length: " + QByteArray::number(_body.size()) + "\r\n\r\n" + _body;
                    socket->write(response);
                    socket->disconnectFromHost();
                });
            }
        });
        qputenv("QUORVEL_REGEO_URL", baseUrl().toUtf8());
    }
    // Unsetting the variable keeps later tests from sending lookups to a port that no longer
    // listens.
    ~RegeoServer() { qunsetenv("QUORVEL_REGEO_URL"); }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(_server.serverPort()); }

    // The last request's target, read by tests to check the path and query sent.
    QUrl target;
    // The number of complete requests answered, used to check how often a lookup happened.
    int requests = 0;

private:
    QTcpServer _server;
    int _status;
    QByteArray _body;
};

class BorderSettingsTest : public ::testing::Test {
protected:
    // Imports one photo of the test data and waits until it is selected,
    // initialised and framed.
    void load(const QString& name) {
        service.loadSelectedFiles({testPhoto(name)});
        // Waits up to 30 s for selection, border defaults, preview and frame text watermarks, and
        // for thumbnail work to finish, so tests never read settings that are still being filled.
        ASSERT_TRUE(waitUntil(
            [&] {
                return service.getSelectItem() && service.getSelectItem()->borderSettingInfo.initialized &&
                       service.previewImage && !service.processingThumbnail() &&
                       !service.getSelectItem()->templateSettingInfo.textWatermarkList.isEmpty();
            },
            30000));
        photo = service.getSelectItem();
    }
    // Answers the add-custom-text dialog with a type, or cancels it.
    void answerAddDialog(const std::optional<QString>& type) {
        // The optional is captured by value, so the stored lambda still holds the answer after
        // this method returns. It keeps answering the add dialog on every run until replaced.
        host.onExec = [type](QDialog& dialog) {
            auto* add = qobject_cast<AddCustomTextDialog*>(&dialog);
            EXPECT_NE(add, nullptr);
            if (!add || !type) {
                dialog.reject();
                return int(QDialog::Rejected);
            }
            (*type == "address" ? add->addressRadio() : add->commonRadio())->click();
            add->confirmButton()->click();
            return add->result();
        };
    }
    // Waits for the render that every edit ends with, and for any render it
    // started in turn.
    // Waits for the notification of the edit just made and its render. An
    // edit may notify before this is called (a keystroke does at once):
    // then nothing more comes, and a moment without a render is enough.
    bool settle() {
        // The count taken before waiting: a newer notification, or more than 2 s passing, ends the
        // wait once no render runs.
        const int before = notifications;
        QElapsedTimer waited;
        waited.start();
        return waitUntil(
            [&] { return !service.rendering() && (notifications > before || waited.elapsed() > 2000); });
    }
    // A reference into the photo's own list, so it shows the panel's changes without being looked
    // up again.
    QList<CustomText>& customTexts() { return photo->borderSettingInfo.customTextList; }

    void SetUp() override {
        // Connected before any import, so every change notification during the test is counted.
        QObject::connect(&service, &PhotoService::changed, [this] { ++notifications; });
    }

    TestDialogHost host;
    PhotoService service;
    ImageDetailInfoPtr photo;
    // The number of PhotoService::changed signals seen so far; only settle() reads it.
    int notifications = 0;
};

} // namespace

TEST_F(BorderSettingsTest, EmptyWithoutPhotoThenFilledFromTheCurrentPhoto) {
    // The panel is built before the first import, so the empty, disabled state is visible and the
    // photo has to reach the panel afterwards.
    BorderSettings panel(service);
    // Before the first import: the rows are shown, empty and greyed.
    EXPECT_TRUE(panel.showsContent());
    EXPECT_FALSE(panel.textField("cameraModel")->isEnabled());
    EXPECT_EQ(panel.textField("cameraModel")->text(), QString());
    load("Canon_40D.jpg");
    ASSERT_TRUE(panel.showsContent());
    EXPECT_TRUE(panel.textField("cameraModel")->isEnabled());
    EXPECT_EQ(panel.chosenLogo(), "Canon");
    EXPECT_EQ(panel.logoDropdown()->value(), "Canon");
    EXPECT_EQ(panel.textField("cameraBrand")->text(), photo->borderSettingInfo.cameraBrand);
    EXPECT_EQ(panel.textField("cameraModel")->text(), "Canon EOS 40D");
    // The logo picture appears later than the fields, so it is polled with a long timeout.
    EXPECT_TRUE(waitUntil([&] { return !panel.logoPreview()->pixmap().isNull(); }, 60000));

    // Choosing a logo puts its value into the brand field and the frame.
    panel.chooseLogo("Panasonic");
    EXPECT_EQ(panel.textField("cameraBrand")->text(), "Panasonic");
    ASSERT_TRUE(settle());
    EXPECT_EQ(photo->borderSettingInfo.selectLogo, "Panasonic");
    EXPECT_EQ(photo->borderSettingInfo.cameraBrand, "Panasonic");
}

TEST_F(BorderSettingsTest, KeystrokeKeepsFocusCursorAndFieldWhileTheFrameFollows) {
    BorderSettings panel(service);
    load("Canon_40D.jpg");
    panel.show();
    // The panel must be the active window for setFocus to take effect and for focus to be checked
    // afterwards.
    QApplication::setActiveWindow(&panel);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    QLineEdit* model = panel.textField("cameraModel")->lineEdit();
    model->setFocus();
    ASSERT_TRUE(waitUntil([&] { return model->hasFocus(); }));
    // Position 5 is just after "Canon", so typing x then y gives "Canonxy EOS 40D" with the cursor
    // at 7.
    model->setCursorPosition(5); // "Canon| EOS 40D"
    QTest::keyClick(model, Qt::Key_X);
    ASSERT_TRUE(settle());
    QTest::keyClick(model, Qt::Key_Y);
    ASSERT_TRUE(settle());

    // The same QLineEdit pointer shows the row was not rebuilt by the refresh each keystroke
    // causes.
    EXPECT_EQ(panel.textField("cameraModel")->lineEdit(), model);
    EXPECT_TRUE(model->hasFocus());
    EXPECT_EQ(model->cursorPosition(), 7);
    EXPECT_EQ(model->text(), "Canonxy EOS 40D");
    EXPECT_EQ(photo->borderSettingInfo.cameraModel, "Canonxy EOS 40D");
    // The frame's watermark under key cameraModel must carry the edit too, not only the panel.
    const TextWatermarkPtr shown =
        getTextWatermarkListByKey(photo->templateSettingInfo.textWatermarkList, "cameraModel");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, "Canonxy EOS 40D");
}

TEST_F(BorderSettingsTest, AddressTextTakesThePlaceNameFromTheLookup) {
    // A canned success reply; its desc must become the new address text.
    RegeoServer server(200, R"({"data":{"desc":"Tuscany, Italy"}})");
    BorderSettings panel(service);
    load("gps-DSCN0010.jpg");
    // The test photo must carry a position, or no lookup would be made.
    ASSERT_FALSE(photo->borderSettingInfo.gpsInfo.isEmpty());

    answerAddDialog(QStringLiteral("address"));
    panel.addCustomText();
    ASSERT_EQ(customTexts().size(), 1);
    EXPECT_EQ(customTexts().first().type, "address");
    // The name arrives only after the server replies, so it is polled.
    ASSERT_TRUE(waitUntil([&] { return customTexts().first().text == "Tuscany, Italy"; }));
    const qint64 id = customTexts().first().id;
    ASSERT_TRUE(panel.customTextField(id));
    EXPECT_EQ(panel.customTextField(id)->text(), "Tuscany, Italy");
    EXPECT_EQ(server.requests, 1);
    EXPECT_EQ(server.target.path(), "/service/regeo");
    // gpsInfo is "longitude,latitude": each half must be sent under its own query name and decode
    // back to the same text.
    const QStringList position = photo->borderSettingInfo.gpsInfo.split(',');
    EXPECT_EQ(QUrlQuery(server.target).queryItemValue("longitude", QUrl::FullyDecoded), position.at(0));
    EXPECT_EQ(QUrlQuery(server.target).queryItemValue("latitude", QUrl::FullyDecoded), position.at(1));
    // A custom text's frame watermark is keyed by its id written as a decimal string.
    ASSERT_TRUE(waitUntil([&] {
        const TextWatermarkPtr text =
            getTextWatermarkListByKey(photo->templateSettingInfo.textWatermarkList, QString::number(id));
        return text && text->text == "Tuscany, Italy";
    }));

    // A general text on the same photo starts empty: it is no place.
    answerAddDialog(QStringLiteral("common"));
    // A common text on the same photo must send no request, so the count stays at 1.
    panel.addCustomText();
    ASSERT_EQ(customTexts().size(), 2);
    settle();
    EXPECT_TRUE(customTexts().at(1).text.isEmpty());
    EXPECT_EQ(server.requests, 1);
}

TEST_F(BorderSettingsTest, FailedLookupGivesTheOfflinePlace) {
    // A server error: the text must fall back to the name found offline for the photo's position,
    // still after exactly one request.
    RegeoServer server(500, "oops");
    BorderSettings panel(service);
    load("gps-DSCN0021.jpg");
    answerAddDialog(QStringLiteral("address"));
    panel.addCustomText();
    ASSERT_EQ(customTexts().size(), 1);
    ASSERT_TRUE(waitUntil([&] { return customTexts().first().text == "Arezzo, Tuscany, Italy"; }, 30000));
    EXPECT_EQ(panel.customTextField(customTexts().first().id)->text(), "Arezzo, Tuscany, Italy");
    EXPECT_EQ(server.requests, 1);
}

TEST_F(BorderSettingsTest, WithoutAServiceTheAddressComesFromTheGazetteer) {
    // With the variable unset no request reaches a test server, yet the address must still resolve
    // and reach the frame.
    qunsetenv("QUORVEL_REGEO_URL");
    BorderSettings panel(service);
    load("gps-DSCN0010.jpg");
    answerAddDialog(QStringLiteral("address"));
    panel.addCustomText();
    ASSERT_EQ(customTexts().size(), 1);
    ASSERT_TRUE(waitUntil([&] { return customTexts().first().text == "Arezzo, Tuscany, Italy"; }, 30000));
    const qint64 id = customTexts().first().id;
    ASSERT_TRUE(waitUntil([&] {
        const TextWatermarkPtr text =
            getTextWatermarkListByKey(photo->templateSettingInfo.textWatermarkList, QString::number(id));
        return text && text->text == "Arezzo, Tuscany, Italy";
    }));
}

TEST_F(BorderSettingsTest, PhotoWithoutPositionKeepsTheAddressPlaceholder) {
    RegeoServer server(200, R"({"data":{"desc":"Somewhere"}})");
    BorderSettings panel(service);
    // A photo without a position: no request is made, and the address text keeps its placeholder
    // label.
    load("Canon_40D.jpg");
    ASSERT_TRUE(photo->borderSettingInfo.gpsInfo.isEmpty());
    answerAddDialog(QStringLiteral("address"));
    panel.addCustomText();
    ASSERT_TRUE(settle());
    ASSERT_EQ(customTexts().size(), 1);
    EXPECT_EQ(customTexts().first().text, "Custom(Address)");
    EXPECT_EQ(server.requests, 0);
}

TEST_F(BorderSettingsTest, CancelledDialogAddsNothingAndASixthTextIsRefused) {
    BorderSettings panel(service);
    load("Canon_40D.jpg");
    // Cancelling the add dialog leaves the list empty.
    answerAddDialog(std::nullopt);
    panel.addCustomText();
    EXPECT_TRUE(customTexts().isEmpty());

    answerAddDialog(QStringLiteral("common"));
    // Five confirmed adds reach the limit; their ids must all differ and each must get a visible
    // row.
    for (int i = 0; i < 5; ++i)
        panel.addCustomText();
    ASSERT_TRUE(settle());
    ASSERT_EQ(customTexts().size(), 5);
    QSet<qint64> ids;
    for (const CustomText& text : customTexts())
        ids.insert(text.id);
    EXPECT_EQ(ids.size(), 5);
    EXPECT_EQ(panel.visibleCustomRows().size(), 5);

    // Cleared so that messages() holds only what the sixth add shows.
    host.prompts.clear();
    panel.addCustomText();
    // Seven runs in total: the cancelled dialog, five confirmed ones, and exactly one for the
    // refused sixth add.
    EXPECT_EQ(host.execCalls, 7);
    EXPECT_EQ(customTexts().size(), 5);
    EXPECT_EQ(host.messages(),
              QStringList{"The number of custom text fields exceeds the limit. A maximum of 5 "
                          "custom text fields are allowed!"});
}

TEST_F(BorderSettingsTest, DeletingACustomTextAsksAndRemovesItsFrameText) {
    BorderSettings panel(service);
    load("Canon_40D.jpg");
    answerAddDialog(QStringLiteral("common"));
    panel.addCustomText();
    ASSERT_TRUE(settle());
    const qint64 id = customTexts().first().id;
    ASSERT_TRUE(getTextWatermarkListByKey(photo->templateSettingInfo.textWatermarkList, QString::number(id)));

    // A cancelled confirmation keeps the text; only a confirmed one removes it.
    host.answer = DialogHost::Answer::Cancelled;
    panel.deleteCustomText(id);
    EXPECT_EQ(customTexts().size(), 1);

    host.answer = DialogHost::Answer::Confirmed;
    panel.deleteCustomText(id);
    EXPECT_EQ(host.messages().last(), "Are you sure you want to delete this custom text?");
    EXPECT_TRUE(customTexts().isEmpty());
    // A confirmed delete removes the frame watermark keyed by the id and the panel's field for it,
    // as well as the list entry.
    EXPECT_FALSE(
        getTextWatermarkListByKey(photo->templateSettingInfo.textWatermarkList, QString::number(id)));
    EXPECT_EQ(panel.customTextField(id), nullptr);
    // The delete may already have notified (and the panel refreshed) before
    // this line: wait for the state itself, not for one more notification.
    EXPECT_TRUE(waitUntil([&] { return !service.rendering() && panel.visibleCustomRows().isEmpty(); }));
}

TEST_F(BorderSettingsTest, RevertRestoresEveryTextAndRemovesCustomTexts) {
    BorderSettings panel(service);
    load("Canon_40D.jpg");
    const QString model = photo->borderSettingInfo.cameraModel;
    const QString lens = photo->borderSettingInfo.lensModel;
    const TextWatermarkPtr original =
        getTextWatermarkListByKey(photo->templateSettingInfo.textWatermarkList, "cameraModel");
    ASSERT_TRUE(original);
    // Position and size are recorded before any edit, so the state after revert can be compared
    // with them.
    const QPointF place = original->position;
    const double size = original->textStyle.fontSize.value_or(0);

    // Edit texts, move and restyle one, add a custom text.
    retype(panel.textField("cameraModel")->lineEdit(), "Mine");
    ASSERT_TRUE(settle());
    retype(panel.textField("lensModel")->lineEdit(), "Glass");
    ASSERT_TRUE(settle());
    // Position and style are changed directly on the watermark, bypassing the panel, so revert
    // must restore layout and style as well as text.
    original->position = QPointF(3, 4);
    original->textStyle.fontSize = size * 2;
    original->textStyle.fontFamily = "Helvetica";
    answerAddDialog(QStringLiteral("common"));
    panel.addCustomText();
    ASSERT_TRUE(settle());
    ASSERT_EQ(photo->borderSettingInfo.cameraModel, "Mine");
    ASSERT_EQ(customTexts().size(), 1);

    panel.revert();
    ASSERT_TRUE(settle());
    EXPECT_EQ(photo->borderSettingInfo.cameraModel, model);
    EXPECT_EQ(photo->borderSettingInfo.lensModel, lens);
    EXPECT_TRUE(customTexts().isEmpty());
    EXPECT_EQ(panel.textField("cameraModel")->text(), model);
    EXPECT_EQ(panel.textField("lensModel")->text(), lens);
    EXPECT_TRUE(panel.visibleCustomRows().isEmpty());
    const TextWatermarkPtr again =
        getTextWatermarkListByKey(photo->templateSettingInfo.textWatermarkList, "cameraModel");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text, model);
    EXPECT_EQ(again->position, place);
    EXPECT_DOUBLE_EQ(again->textStyle.fontSize.value_or(0), size);
    // After revert the family is "Aileron", not the "Helvetica" set above.
    EXPECT_EQ(again->textStyle.fontFamily, "Aileron");
}

namespace {

// The custom-text kind to add on the blurred template, and whether the lookup's answer comes only
// after addCustomText has returned.
struct BlurCustomTextCase {
    const char* name;
    const char* type;
    bool answerLater; // otherwise the answer is there when it is asked for
};

// Joins the fixture with the parameter, so each case gets a fresh service, dialog host and
// notification count.
class BlurCustomText : public BorderSettingsTest, public ::testing::WithParamInterface<BlurCustomTextCase> {};

} // namespace

// On the blurred template the frame is laid out at once; with a place name
// that is there at once too, the panel must still show one row with the
// answer instead of looking the name up again and again; a general text is
// never looked up.
TEST_P(BlurCustomText, OnAGpsPhotoItIsOneRowShowingThePlaceName) {
    const BlurCustomTextCase& c = GetParam();
    const QVariantMap answer{{"data", QVariantMap{{"desc", "Tuscany, Italy"}}}};
    // Shared so the lookup lambda and the test body hold the same promise; the test finishes it
    // only after the add has returned.
    auto later = std::make_shared<QPromise<QVariantMap>>();
    int asked = 0;
    // Replaces the network lookup: it counts each call and answers either with a ready future or
    // with the pending one.
    service.setPlaceNameLookup([&](const QString&, const QString&) {
        ++asked;
        if (!c.answerLater)
            return QtFuture::makeReadyFuture(answer);
        later->start();
        return later->future();
    });
    BorderSettings panel(service);
    load("gps-DSCN0010.jpg");
    // The template is switched and its render awaited before the text is added, so the add happens
    // on the blurred layout.
    service.changeTemplate(QStringLiteral("templateGaussianBlur"));
    ASSERT_TRUE(waitUntil([&] { return !service.rendering(); }));

    answerAddDialog(QString::fromLatin1(c.type));
    panel.addCustomText();
    // The answer is delivered after the row already exists, covering a name that arrives after its
    // text was laid out.
    if (c.answerLater) {
        later->addResult(answer);
        later->finish();
    }
    ASSERT_EQ(customTexts().size(), 1);
    const qint64 id = customTexts().first().id;
    // Only an address text is a place: a general one starts empty.
    const bool address = QString::fromLatin1(c.type) == QStringLiteral("address");
    const QString expected = address ? QStringLiteral("Tuscany, Italy") : QString();
    ASSERT_TRUE(waitUntil([&] { return customTexts().first().text == expected && !service.rendering(); }));
    // An address text asks exactly once despite the re-layouts that follow; a common text never
    // asks.
    EXPECT_EQ(asked, address ? 1 : 0);
    // Exactly one row, with no duplicate from repeated refreshes.
    EXPECT_EQ(panel.visibleCustomRows().size(), 1);
    ASSERT_TRUE(panel.customTextField(id));
    EXPECT_EQ(panel.customTextField(id)->text(), expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BlurCustomText,
                         ::testing::Values(BlurCustomTextCase{"AddressAtOnce", "address", false},
                                           BlurCustomTextCase{"GeneralAtOnce", "common", false},
                                           BlurCustomTextCase{"AddressLater", "address", true},
                                           BlurCustomTextCase{"GeneralLater", "common", true}),
                         [](const ::testing::TestParamInfo<BlurCustomTextCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

TEST(AddCustomTextDialog, AnswersTheChosenTypeOnlyOnConfirm) {
    {
        AddCustomTextDialog dialog;
        // The type is "common" before any click.
        EXPECT_EQ(dialog.customTextType(), "common");
        EXPECT_TRUE(dialog.commonRadio()->isChecked());
        dialog.confirmButton()->click();
        EXPECT_EQ(dialog.answer(), std::optional<QString>("common"));
    }
    {
        // Of the two radio clicks, the last one decides the answer.
        AddCustomTextDialog dialog;
        dialog.addressRadio()->click();
        dialog.commonRadio()->click();
        dialog.confirmButton()->click();
        EXPECT_EQ(dialog.answer(), std::optional<QString>("common"));
    }
    {
        AddCustomTextDialog dialog;
        dialog.addressRadio()->click();
        EXPECT_TRUE(dialog.addressRadio()->isChecked());
        EXPECT_FALSE(dialog.commonRadio()->isChecked());
        // Cancel gives no answer even though a type was chosen.
        dialog.cancelButton()->click();
        EXPECT_EQ(dialog.answer(), std::nullopt);
    }
}

// Custom logos whose picture is a link to /dev/zero or a pipe: choosing them
// neither crashes nor freezes the panel; the frame prints the brand instead.
TEST_F(BorderSettingsTest, LogoPictureThatIsNoRegularFileLeavesTheLogoOut) {
    // A temporary directory serves as both working directory and QUORVEL_HOME, so the logo list
    // and pictures are written there.
    QTemporaryDir workDir;
    const QString previous = QDir::currentPath();
    const QByteArray previousHome = qgetenv("QUORVEL_HOME");
    ASSERT_TRUE(QDir::setCurrent(workDir.path()));
    qputenv("QUORVEL_HOME", QFile::encodeName(workDir.path()));
    // The guard restores both values and reloads the logo options even when an ASSERT leaves
    // early, so later tests see the normal logo list.
    const auto restore = qScopeGuard([&] {
        QDir::setCurrent(previous);
        qputenv("QUORVEL_HOME", previousHome);
        service.reloadLogoOptions();
    });
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("config/images")));
    // Reading /dev/zero never ends, and opening the FIFO for reading blocks without a writer; both
    // pictures must be left out.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), QStringLiteral("config/images/Zeros_1.png")));
    ASSERT_EQ(::mkfifo("config/images/Pipe_2.png", 0600), 0);
    CammeraLogo zeros(QStringLiteral("config/images/Zeros_1.png"), 1, QStringLiteral("Zeros"),
                      QStringLiteral("Zeros"), 0, 0, true);
    CammeraLogo pipe(QStringLiteral("config/images/Pipe_2.png"), 2, QStringLiteral("Pipe"),
                     QStringLiteral("Pipe"), 0, 0, true);
    // Written before load, and reloadLogoOptions is called after it, so the service offers these
    // two logos to the panel.
    ASSERT_TRUE(CommonUtils::writeLogoList({zeros, pipe}));

    BorderSettings panel(service);
    load("Canon_40D.jpg");
    service.reloadLogoOptions();
    for (const QString& value : {QStringLiteral("Zeros"), QStringLiteral("Pipe")}) {
        SCOPED_TRACE(value.toStdString());
        panel.chooseLogo(value);
        // The frame is laid out again, perhaps before chooseLogo returns (the
        // unreadable picture is refused at once): wait for the state itself.
        const auto brand = [&] {
            return getTextWatermarkListByKey(photo->templateSettingInfo.textWatermarkList,
                                             QStringLiteral("cameraBrand"));
        };
        // With no usable picture, the frame's brand text must show the chosen logo's value.
        ASSERT_TRUE(waitUntil([&] { return brand() && brand()->text == value; }, 60000));
        EXPECT_EQ(photo->borderSettingInfo.selectLogo, value);
        // No logo is painted, a single line remains, and the panel shows no preview picture.
        EXPECT_TRUE(photo->templateSettingInfo.logoPaintInfoList.isEmpty());
        EXPECT_EQ(photo->templateSettingInfo.lineInfoList.size(), 1);
        EXPECT_TRUE(panel.logoPreview()->pixmap().isNull());
    }
}
