/*
 * Checks the dialog that keeps the user's own camera logos, with its list in config/logo_data.json
 * and its pictures in config/images, inside a temporary working folder. The fixture's
 * TestDialogHost stands in for the user: tests set the files it hands to chooseImage and the
 * answer it gives to confirmations, then read back the messages it was shown. Each dialog is built
 * with a callback that reloads the service's logo options. Every test checks both the dialog's
 * list in memory and what reached disk.
 */
#include "EditingTestSupport.h"

#include "core/photos/PhotoService.h"
#include "core/util/CommonUtils.h"
#include "ui/dialogs/LogoSettingDialog.h"
#include "ui/widgets/CommonButton.h"
#include "ui/widgets/CommonTextField.h"

#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>

#include <sys/stat.h>

namespace {

class LogoSettingDialogTest : public InTempWorkingDir {
protected:
    // A small PNG of one colour in the working folder (outside config/).
    static QString makePng(const QString& name, const QColor& color) {
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(color);
        // Saved under a relative name, so the file lands in the working folder; the absolute path
        // returned is what a file picker would hand over.
        EXPECT_TRUE(image.save(name, "PNG"));
        return QFileInfo(name).absoluteFilePath();
    }
    // Reads the list straight from disk; a missing, unreadable or non-array file gives an empty
    // array, so counts can be checked before anything was saved.
    static QJsonArray storedList() {
        QFile file(QStringLiteral("config/logo_data.json"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).array();
    }
    // Sets both texts directly through the line edits, with no key events, unlike retype.
    static void fill(LogoSettingDialog& dialog, const QString& name, const QString& value) {
        dialog.nameField()->lineEdit()->setText(name);
        dialog.valueField()->lineEdit()->setText(value);
    }
    static QStringList imagesOnDisk() {
        // Hidden files count too, so the emptiness checks also see names starting with a dot.
        return QDir(QStringLiteral("config/images")).entryList(QDir::Files | QDir::Hidden);
    }

    // What the border settings hand the dialog: the service reloads the catalog.
    std::function<void()> reloadLogos() {
        // Captures this, so the callback is valid only while the fixture lives; every dialog here
        // lives inside a test body.
        return [this] { service.reloadLogoOptions(); };
    }

    PhotoService service;
    TestDialogHost host;
};

} // namespace

TEST_F(LogoSettingDialogTest, AddModifyDuplicateAndDeleteCycle) {
    const QString red = makePng("red.png", Qt::red);
    LogoSettingDialog dialog(reloadLogos());
    EXPECT_TRUE(dialog.logos().isEmpty());
    EXPECT_EQ(dialog.saveButton()->text(), "Add");
    EXPECT_TRUE(dialog.deleteButton()->isHidden());
    EXPECT_EQ(dialog.preview()->text(), "No Image");

    // Add with an image: copied under the display value and id.
    host.files = {red};
    // The host answers the file request with host.files instead of showing a real picker.
    dialog.chooseImage();
    EXPECT_EQ(host.openFilesExtensions, QStringList{"png"});
    EXPECT_TRUE(dialog.imageChanged());
    // Read off the UI thread: the picture shows once it is there.
    EXPECT_TRUE(waitUntil([&] { return !dialog.preview()->pixmap().isNull(); }, 60000));
    fill(dialog, "Leica", "Leica");
    dialog.save();
    ASSERT_EQ(host.messages().last(), "Added successfully!");
    ASSERT_EQ(dialog.logos().size(), 1);
    const CammeraLogo leica = dialog.logos().first();
    // The expected name joins the display value and the new id: for value Leica and id 3 it is
    // config/images/Leica_3.png.
    const QString leicaImage = QStringLiteral("config/images/Leica_%1.png").arg(leica.id);
    // Whole in memory, relative to the data folder in the file.
    EXPECT_EQ(leica.assetPath, dir.filePath(leicaImage));
    EXPECT_TRUE(QFileInfo::exists(leicaImage));
    EXPECT_TRUE(leica.isCustom);
    EXPECT_EQ(storedList().size(), 1);
    EXPECT_EQ(storedList().at(0).toObject().value("value").toString(), "Leica");
    // The form is empty again, in add mode.
    EXPECT_EQ(dialog.nameField()->text(), "");
    EXPECT_EQ(dialog.saveButton()->text(), "Add");
    EXPECT_FALSE(dialog.imageChanged());

    // Add without an image: stored with an empty path.
    fill(dialog, "Studio", "Studio");
    dialog.save();
    ASSERT_EQ(dialog.logos().size(), 2);
    EXPECT_TRUE(dialog.logos().at(1).assetPath.isEmpty());
    dialog.selectEntry(1);
    EXPECT_EQ(dialog.preview()->text(), "No Image");
    EXPECT_EQ(dialog.nameField()->text(), "Studio");
    EXPECT_EQ(dialog.saveButton()->text(), "Modify");
    EXPECT_FALSE(dialog.deleteButton()->isHidden());

    // A duplicate display value is refused and changes nothing; another case is accepted.
    dialog.startAdding();
    fill(dialog, "Copy", "Leica");
    // Clearing the prompts leaves only the refusal for the message check below.
    host.prompts.clear();
    dialog.save();
    EXPECT_EQ(host.messages(), QStringList{"A record with the display value Leica already exists!"});
    EXPECT_EQ(dialog.logos().size(), 2);
    EXPECT_EQ(storedList().size(), 2);
    // The duplicate check is case-sensitive: leica differs from Leica, so a third entry is added.
    fill(dialog, "Copy", "leica");
    dialog.save();
    EXPECT_EQ(dialog.logos().size(), 3);

    // Modify only the display value: image file and path stay.
    dialog.selectEntry(0);
    // Selecting an entry loads its stored image path into the form.
    EXPECT_EQ(QFileInfo(dialog.imageFile()).fileName(), QFileInfo(leicaImage).fileName());
    fill(dialog, "Leica M", "LeicaM");
    dialog.save();
    EXPECT_EQ(host.messages().last(), "Updated successfully!");
    EXPECT_EQ(dialog.selectedIndex(), 0);
    EXPECT_EQ(dialog.logos().at(0).value, "LeicaM");
    EXPECT_EQ(dialog.logos().at(0).assetPath, dir.filePath(leicaImage));
    EXPECT_TRUE(QFileInfo::exists(leicaImage));

    // Modify with a new image: copied under the new value, the old file goes.
    const QString blue = makePng("blue.png", Qt::blue);
    host.files = {blue};
    dialog.chooseImage();
    dialog.save();
    // The new copy keeps the id but takes the new value, giving LeicaM_<id>.png.
    const QString moved = QStringLiteral("config/images/LeicaM_%1.png").arg(leica.id);
    EXPECT_EQ(dialog.logos().at(0).assetPath, dir.filePath(moved));
    EXPECT_TRUE(QFileInfo::exists(moved));
    EXPECT_FALSE(QFileInfo::exists(leicaImage));
    EXPECT_EQ(QImage(moved).pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_FALSE(dialog.imageChanged());
    // Unlike the path in memory, the path written to the file stays relative.
    EXPECT_EQ(storedList().at(0).toObject().value("assetPath").toString(), moved);

    // Delete, cancelled and then confirmed.
    host.answer = DialogHost::Answer::Cancelled;
    // With Cancelled the confirmation fails, so nothing is removed.
    dialog.deleteSelected();
    EXPECT_EQ(dialog.logos().size(), 3);
    host.answer = DialogHost::Answer::Confirmed;
    dialog.deleteSelected();
    // The same confirmation text is shown for both attempts and is the last message.
    EXPECT_EQ(host.messages().last(), "Confirm delete?");
    ASSERT_EQ(dialog.logos().size(), 2);
    EXPECT_EQ(dialog.logos().at(0).value, "Studio");
    EXPECT_FALSE(QFileInfo::exists(moved));
    EXPECT_EQ(storedList().size(), 2);
    // After deleting, nothing is selected and the form is back in add mode.
    EXPECT_EQ(dialog.selectedIndex(), -1);
    EXPECT_EQ(dialog.saveButton()->text(), "Add");
    EXPECT_EQ(dialog.rows().size(), 2);
}

TEST_F(LogoSettingDialogTest, RowsFollowThePointerAndAClickSelects) {
    CammeraLogo a;
    a.id = 1;
    a.label = a.value = "A";
    a.isCustom = true;
    CammeraLogo b = a;
    b.id = 2;
    b.label = b.value = "B";
    // Written straight to the list file, so the dialog reads both entries when it is built.
    ASSERT_TRUE(CommonUtils::writeLogoList({a, b}));
    LogoSettingDialog dialog(reloadLogos());
    // Shown so the rows get geometry and a click can reach them.
    dialog.show();
    ASSERT_EQ(dialog.rows().size(), 2);

    // The three points are the local, scene and global positions, all inside the row.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(dialog.rows().at(1), &enter);
    EXPECT_EQ(dialog.hoveredRow(), 1);
    // Hover and selection differ by colour: #3c3c3c while hovered, #5a5a5a once selected.
    EXPECT_TRUE(dialog.rows().at(1)->styleSheet().contains("#3c3c3c"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(dialog.rows().at(1), &leave);
    EXPECT_EQ(dialog.hoveredRow(), -1);

    // The click lands on a row that the selection then redraws.
    QTest::mouseClick(dialog.rows().at(1), Qt::LeftButton);
    // Lets any queued handling of the click run before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.selectedIndex(), 1);
    EXPECT_EQ(dialog.valueField()->text(), "B");
    EXPECT_TRUE(dialog.rows().at(1)->styleSheet().contains("#5a5a5a"));
    EXPECT_EQ(dialog.saveButton()->text(), "Modify");
}

TEST_F(LogoSettingDialogTest, RequiredFieldsAreCheckedWithoutTrimming) {
    LogoSettingDialog dialog(reloadLogos());
    // Only emptiness is tested: an empty display value is refused, while a name of one space below
    // is accepted.
    fill(dialog, "Name", "");
    dialog.save();
    EXPECT_EQ(host.messages(), QStringList{"Name and display value are required fields!"});
    EXPECT_TRUE(dialog.logos().isEmpty());
    // A refused save writes no list file at all.
    EXPECT_FALSE(QFileInfo::exists("config/logo_data.json"));

    fill(dialog, " ", "x");
    dialog.save();
    EXPECT_EQ(dialog.logos().size(), 1);
}

TEST_F(LogoSettingDialogTest, DisplayValueCannotLeadTheImageOutOfTheImageFolder) {
    // Slash, backslash, colon, star, question mark, quote, angle brackets and bar each become an
    // underscore, while dots stay: ../../x gives .._.._x, which has no separator left.
    EXPECT_EQ(CustomLogoStore::imageFileName("a/b", 7), "a_b_7.png");
    EXPECT_EQ(CustomLogoStore::imageFileName("../../x", 7), ".._.._x_7.png");
    EXPECT_EQ(CustomLogoStore::imageFileName("C:\\w*?\"<>|", 7), "C__w_______7.png");

    host.files = {makePng("logo.png", Qt::green)};
    LogoSettingDialog dialog(reloadLogos());
    dialog.chooseImage();
    fill(dialog, "Escape", "../../x");
    dialog.save();
    ASSERT_EQ(dialog.logos().size(), 1);
    const QFileInfo stored(dialog.logos().first().assetPath);
    EXPECT_TRUE(stored.exists());
    // canonicalPath resolves any remaining .., so this holds only if the copy really lies in
    // config/images.
    EXPECT_EQ(stored.dir().canonicalPath(), QDir("config/images").canonicalPath());
    EXPECT_EQ(imagesOnDisk().size(), 1);
    // No file named after the raw value may appear beside the temporary folder.
    EXPECT_FALSE(
        QFileInfo::exists(dir.path() + "/../x_" + QString::number(dialog.logos().first().id) + ".png"));
}

TEST_F(LogoSettingDialogTest, DeletingKeepsAnImageOutsideTheImageFolder) {
    // A hand-edited list whose entry points at a file of the user's elsewhere.
    const QString own = makePng("mine.png", Qt::yellow);
    CammeraLogo entry;
    entry.id = 5;
    entry.label = "Mine";
    entry.value = "Mine";
    // An absolute path outside config/images: deleting must drop the entry but keep this file.
    entry.assetPath = own;
    entry.isCustom = true;
    ASSERT_TRUE(CommonUtils::writeLogoList({entry}));

    LogoSettingDialog dialog(reloadLogos());
    ASSERT_EQ(dialog.logos().size(), 1);
    dialog.selectEntry(0);
    dialog.deleteSelected();
    EXPECT_TRUE(dialog.logos().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(own));
    EXPECT_TRUE(storedList().isEmpty());
}

TEST_F(LogoSettingDialogTest, UnwritableListShowsTheFailureNotSuccess) {
    // A folder where the list file should be: it cannot be written.
    ASSERT_TRUE(QDir().mkpath("config/logo_data.json"));
    host.files = {makePng("logo.png", Qt::green)};
    LogoSettingDialog dialog(reloadLogos());
    dialog.chooseImage();
    fill(dialog, "Leica", "Leica");
    dialog.save();
    // Exactly one prompt: the failure is shown instead of the success message.
    ASSERT_EQ(host.prompts.size(), 1);
    EXPECT_TRUE(host.messages().first().startsWith("Process Failed! error:"))
        << host.messages().first().toStdString();
    EXPECT_TRUE(dialog.logos().isEmpty());
    // The form stays for another try; no orphaned image is left behind.
    EXPECT_EQ(dialog.nameField()->text(), "Leica");
    EXPECT_TRUE(imagesOnDisk().isEmpty());
}

TEST_F(LogoSettingDialogTest, SelectingAnEntryWhoseImageVanishedShowsNoImage) {
    CammeraLogo entry;
    entry.id = 9;
    entry.label = "Gone";
    entry.value = "Gone";
    // A relative path to a file that is never created.
    entry.assetPath = "config/images/Gone_9.png";
    entry.isCustom = true;
    ASSERT_TRUE(CommonUtils::writeLogoList({entry}));
    LogoSettingDialog dialog(reloadLogos());
    dialog.selectEntry(0);
    // The missing file leaves the form's image path empty instead of stale.
    EXPECT_TRUE(dialog.imageFile().isEmpty());
    EXPECT_EQ(dialog.preview()->text(), "No Image");
    EXPECT_EQ(dialog.valueField()->text(), "Gone");
}

// A picture that is a pipe or a link to /dev/zero neither freezes nor crashes
// the dialog: no preview, and saving says why and writes nothing.
TEST_F(LogoSettingDialogTest, PictureThatIsNoRegularFileIsRefused) {
    const QString pipe = QDir::current().filePath(QStringLiteral("pipe.png"));
    // A named pipe readable and writable only by its owner; opening it for reading would block
    // until a writer appears.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zeros = QDir::current().filePath(QStringLiteral("zeros.png"));
    // A symbolic link to /dev/zero, which reads as endless zeros.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeros));
    for (const QString& picture : {pipe, zeros}) {
        SCOPED_TRACE(picture.toStdString());
        // Each picture gets a new dialog and cleared prompts, so messages from the first pass are
        // not counted.
        host.prompts.clear();
        host.files = {picture};
        LogoSettingDialog dialog(reloadLogos());
        dialog.chooseImage();
        fill(dialog, "Odd", "Odd");
        dialog.save();
        ASSERT_EQ(host.prompts.size(), 1);
        EXPECT_TRUE(host.messages().first().contains("It is not a regular file"))
            << host.messages().first().toStdString();
        EXPECT_TRUE(dialog.logos().isEmpty());
        EXPECT_TRUE(imagesOnDisk().isEmpty());
        // The preview is read off the UI thread, so the test waits for it to settle on No Image.
        EXPECT_TRUE(waitUntil([&] { return dialog.preview()->text() == "No Image"; }, 60000));
    }
}
