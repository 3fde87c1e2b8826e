/*
 * Tests the export configuration panel, the photo strip with its title bar, and the basic
 * information panel, each built on the fixture's shared PhotoService. Tests drive the panels
 * through mouse clicks, emitted dropdown signals or direct calls, then wait with QTest::qWaitFor
 * for the import, render or export to finish. The TestDialogHost receives the folder picks, file
 * picks and prompts. Tests set its folder, files and answer before acting, and afterwards read its
 * recorded prompts and call counts. Tests that switch the locale load English again before they
 * end, because the other tests compare English texts.
 */
#include "ViewsFixture.h"
#include "support/TestDialogHost.h"

#include "core/export/ExportSummary.h"
#include "ui/panels/BasicInfo.h"
#include "ui/panels/ExportConfiguration.h"
#include "ui/panels/PhotoList.h"
#include "ui/panels/PhotoListTitleBarInfo.h"
#include "ui/widgets/CommonButton.h"
#include "ui/widgets/CommonDropdown.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QUrl>

#include <functional>

namespace {

using PanelsTest = ViewsFixture;

// Imports real photos and waits until the import is over.
void importPhotos(PhotoService& service, const QStringList& paths) {
    // The import is over once thumbnails are no longer being processed and the first photo, index
    // 0, is selected. Waiting on the index as well keeps a test from reading the selection before
    // it is set. Because ASSERT_TRUE sits in a helper, a timeout ends only this helper: the
    // calling test records the failure and carries on.
    service.loadSelectedFiles(paths);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !service.processingThumbnail() && service.selectFileIndex() == 0; }, 60000));
}

} // namespace

TEST(ExportProgressLine, CountsThePhotoUnderWay) {
    S::load(QLocale(QLocale::English));
    // The first argument is zero-based, so index 0 of 3 reads as the first photo.
    EXPECT_EQ(ExportConfiguration::progressText(0, 3), "Exporting 1 of 3");
    EXPECT_EQ(ExportConfiguration::progressText(1, 3), "Exporting 2 of 3");
    EXPECT_EQ(ExportConfiguration::progressText(2, 3), "Exporting 3 of 3");
    // An index at or past the total is held at the total: (3, 3) still reads "Exporting 3 of 3",
    // not "4 of 3".
    EXPECT_EQ(ExportConfiguration::progressText(3, 3), "Exporting 3 of 3");
    EXPECT_EQ(ExportConfiguration::progressText(8, 30), "Exporting 9 of 30");
    // Nothing to count: no line instead of a division by zero.
    EXPECT_EQ(ExportConfiguration::progressText(0, 0), QString());
    // The same count in the Chinese locale is expected in Chinese wording, with the numbers 9 and
    // 30 kept.
    S::load(QLocale(QLocale::Chinese, QLocale::China));
    EXPECT_EQ(ExportConfiguration::progressText(8, 30), QString::fromUtf8("正在导出第 9 张，共 30 张"));
    // English is loaded again so later tests see the English texts they compare against.
    S::load(QLocale(QLocale::English));
}

TEST_F(PanelsTest, ExportRunAdvancesTheLineAndEndsWithTheSummary) {
    TestDialogHost host;
    importPhotos(service, {photo("Canon_40D.jpg"), photo("Nikon_D70.jpg"), photo("Pentax_K10D.jpg")});
    ExportConfiguration panel(service);
    // Browse takes this folder from the host, and Export reuses it: the test later checks that the
    // picker was asked only once.
    host.folder = tmp.path();
    panel.browse();
    // With "filename_no", each output file is named after the photo and its list position plus
    // one, for example Canon_40D-1.jpg.
    panel.setNamingOption(QStringLiteral("filename_no"));

    QStringList lines;
    // Records each distinct progress line seen on a service change and skips consecutive repeats.
    // This lets the test see the 2 and 3 steps even though they pass while it waits.
    QObject::connect(&service, &PhotoService::changed, &panel, [&] {
        if (lines.isEmpty() || lines.last() != panel.progressLine()->text())
            lines << panel.progressLine()->text();
    });
    // Collects the URLs the panel asks the desktop to open, so the "Show in folder" action can be
    // checked without opening a window.
    OpenedUrls opened;
    host.answer = DialogHost::Answer::Confirmed;
    // The host both confirms the summary and triggers its action, which is how "Show in folder"
    // gets run.
    host.runAction = true;
    QTest::mouseClick(panel.exportButton(), Qt::LeftButton);
    // One run at a time: Cancel takes the export buttons' place.
    EXPECT_FALSE(panel.exportButton()->isEnabled());
    EXPECT_FALSE(panel.exportButton()->isVisibleTo(&panel));
    EXPECT_TRUE(panel.cancelButton()->isVisibleTo(&panel));
    // The first progress line is set as soon as the click is handled, before any photo is written.
    EXPECT_EQ(panel.progressLine()->text(), "Exporting 1 of 3");
    // Waits up to 60 s for the summary prompt, which marks the end of the run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.prompts.isEmpty(); }, 60000));

    EXPECT_TRUE(lines.contains("Exporting 2 of 3")) << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines.contains("Exporting 3 of 3")) << lines.join(" | ").toStdString();
    ASSERT_EQ(host.prompts.size(), 1);
    // The Pentax photo (100 x 72, on its 8-pixel block grid) kept its JPEG
    // data; the other two are not a whole number of blocks high.
    EXPECT_EQ(host.prompts[0].message,
              "Wrote 3 photos to " + ExportSummary::shownFolder(tmp.path()) + ".\n1 was written losslessly.");
    // "Show in folder" opens the folder through the desktop.
    EXPECT_EQ(host.actionTexts, QStringList{"Show in folder"});
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(tmp.path())});
    // Confirm removed the line; Export is back.
    (void)QTest::qWaitFor([&] { return panel.exportButton()->isEnabled(); }, 5000);
    // An export number of -1 is what the service reports when no run is going. The other tests
    // check this too.
    EXPECT_EQ(service.exportNum(), -1);
    EXPECT_EQ(panel.progressLine()->text(), QString());
    EXPECT_TRUE(panel.exportButton()->isEnabled());
    EXPECT_FALSE(panel.cancelButton()->isVisibleTo(&panel));
    EXPECT_EQ(host.pickFolderCalls, 1); // Browse only; Export used the browsed folder
    // Each photo's file carries its list position plus one, and each file must be non-empty.
    for (const char* name : {"Canon_40D-1.jpg", "Nikon_D70-2.jpg", "Pentax_K10D-3.jpg"})
        EXPECT_TRUE(QFileInfo(tmp.filePath(QString::fromLatin1(name))).size() > 0) << name;
}

// Cancel stops the run: the summary says how many were written, and the
// files of the photos not written are not there.
TEST_F(PanelsTest, CancelEndsTheRunWithASummaryOfWhatWasWritten) {
    TestDialogHost host;
    importPhotos(service, {photo("Canon_40D.jpg"), photo("Nikon_D70.jpg"), photo("Pentax_K10D.jpg")});
    ExportConfiguration panel(service);
    // A folder of its own, so every file counted in it comes from this export.
    ASSERT_TRUE(QDir(tmp.path()).mkdir("out"));
    host.folder = tmp.filePath("out");
    panel.browse();
    host.answer = DialogHost::Answer::Dismissed;
    QTest::mouseClick(panel.exportButton(), Qt::LeftButton);
    // Cancel is clicked straight after Export, so the run stops before all three photos are
    // written.
    QTest::mouseClick(panel.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(panel.cancelButton()->isEnabled()) << "a second click has nothing left to do";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.prompts.isEmpty(); }, 60000));
    const QString message = host.prompts[0].message;
    EXPECT_TRUE(message.startsWith("Export canceled. Wrote ")) << message.toStdString();
    // Hidden files are counted too, so any file the run left behind counts against the "Wrote N of
    // 3" figure in the message.
    const int files = int(QDir(tmp.filePath("out")).entryList(QDir::Files | QDir::Hidden).size());
    EXPECT_TRUE(message.contains(QStringLiteral("Wrote %1 of 3 photos").arg(files))) << message.toStdString();
    EXPECT_LT(files, 3);
    EXPECT_FALSE(service.exportRunning());
}

// "Export selected" writes the selected photo alone, under the number it has
// in the list; without a selection it is off.
TEST_F(PanelsTest, ExportSelectedWritesOnlyTheSelectedPhoto) {
    TestDialogHost host;
    ExportConfiguration panel(service);
    // With no photos there is no selection, so the button starts disabled.
    EXPECT_FALSE(panel.exportSelectedButton()->isEnabled());
    importPhotos(service, {photo("Canon_40D.jpg"), photo("Nikon_D70.jpg")});
    service.setSelectFileIndex(1);
    // Selecting index 1 (the Nikon photo) starts a render. The button is checked only once that
    // render is over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.rendering(); }, 30000));
    EXPECT_TRUE(panel.exportSelectedButton()->isEnabled());
    host.folder = tmp.path();
    host.answer = DialogHost::Answer::Confirmed;
    panel.setNamingOption(QStringLiteral("filename_no"));
    QTest::mouseClick(panel.exportSelectedButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.prompts.isEmpty(); }, 60000));
    // Only the selected photo is written, and it keeps its list number 2 rather than becoming 1.
    EXPECT_EQ(QDir(tmp.path()).entryList({"*.jpg"}, QDir::Files), QStringList{"Nikon_D70-2.jpg"});
    EXPECT_TRUE(host.prompts[0].message.startsWith("Wrote 1 photo to "))
        << host.prompts[0].message.toStdString();
}

// The output size row: Original, long edges and Instagram's exact sizes; an
// exact size decides the ratio, whose row is then off.
TEST_F(PanelsTest, OutputSizeOffersLongEdgesAndExactSizes) {
    ExportConfiguration panel(service);
    CommonDropdown* sizes = panel.outputSizeDropdown();
    QStringList labels;
    // Collects the visible labels in the order the dropdown lists them.
    for (const DropdownOption& option : sizes->options())
        labels << option.label;
    EXPECT_EQ(labels, QStringList({"Original", "Long edge 4096 px", "Long edge 2048 px", "Long edge 1080 px",
                                   "Instagram portrait 1080 × 1350", "Instagram square 1080 × 1080",
                                   "Instagram story 1080 × 1920"}));
    EXPECT_TRUE(panel.ratioDropdown()->isEnabled());
    EXPECT_FALSE(service.exportOptions().convertToSrgb);
    // Option 4 is "Instagram portrait 1080 × 1350". Choosing it sets an exact size, turns on sRGB
    // conversion and the box that shows it, clears the long edge to 0, and disables the ratio row.
    Q_EMIT sizes->changed(sizes->options().at(4).value);
    EXPECT_EQ(service.exportOptions().size, QSize(1080, 1350));
    EXPECT_TRUE(service.exportOptions().convertToSrgb) << "Instagram ignores colour profiles";
    EXPECT_TRUE(panel.convertToSrgbBox()->isChecked());
    EXPECT_EQ(service.exportOptions().longEdge, 0);
    EXPECT_FALSE(panel.ratioDropdown()->isEnabled());
    // Option 2 is "Long edge 2048 px". It clears the exact size, sets the long edge, and turns the
    // ratio row back on.
    Q_EMIT sizes->changed(sizes->options().at(2).value);
    EXPECT_EQ(service.exportOptions().size, QSize());
    EXPECT_EQ(service.exportOptions().longEdge, 2048);
    EXPECT_TRUE(panel.ratioDropdown()->isEnabled());
    // A size the settings or the batch program chose is offered as well.
    ExportOptions odd;
    odd.size = QSize(800, 600);
    // A size outside the fixed list is added as an option. Its value is "size:WxH" and its label
    // "W × H".
    service.setExportOptions(odd);
    EXPECT_EQ(sizes->value(), "size:800x600");
    EXPECT_EQ(sizes->currentText(), "800 × 600");
    // The naming rules, the shooting date among them.
    QStringList namings;
    for (const DropdownOption& option : panel.namingDropdown()->options())
        namings << option.value;
    // The naming options are compared by value, not by label.
    EXPECT_EQ(namings, QStringList({"datetime_filename", "shootdate_filename", "filename_no"}));
}

TEST_F(PanelsTest, ExportThatCannotWriteNamesTheFailedFiles) {
    TestDialogHost host;
    importPhotos(service, {photo("Canon_40D.jpg"), photo("Nikon_D70.jpg")});
    ExportConfiguration panel(service);
    // A file where the folder should be: nothing can be written into it.
    host.folder = touch("not-a-folder");
    host.answer = DialogHost::Answer::Dismissed;
    panel.exportImages();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.prompts.isEmpty(); }, 60000));

    // Expected layout: the count line, the failure heading, then one "file: reason" line per
    // photo, in list order.
    const QStringList lines = host.prompts[0].message.split('\n');
    ASSERT_EQ(lines.size(), 4) << host.prompts[0].message.toStdString();
    EXPECT_TRUE(lines[0].startsWith("Wrote 0 of 2 photos to ")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "2 could not be written:");
    EXPECT_TRUE(lines[2].startsWith("Canon_40D.jpg: ")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("Nikon_D70.jpg: ")) << lines[3].toStdString();
    EXPECT_EQ(host.prompts[0].icon, PromptIcon::Warning);
    // No "Show in folder" action is offered when nothing was written.
    EXPECT_TRUE(host.actionTexts.isEmpty()) << "nothing written, nothing to show";
}

TEST_F(PanelsTest, ExportIntoAVanishedFolderSaysSoBeforeTheFiles) {
    TestDialogHost host;
    importPhotos(service, {photo("Canon_40D.jpg"), photo("Nikon_D70.jpg")});
    ExportConfiguration panel(service);
    ASSERT_TRUE(QDir(tmp.path()).mkdir("out"));
    host.folder = tmp.filePath("out");
    host.answer = DialogHost::Answer::Dismissed;
    // The folder is picked through the Browse button and then removed before the export.
    QTest::mouseClick(panel.browseButton(), Qt::LeftButton);
    ASSERT_TRUE(QDir(tmp.filePath("out")).removeRecursively());
    panel.exportImages();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.prompts.isEmpty(); }, 60000));

    const QStringList lines = host.prompts[0].message.split('\n');
    // The missing-folder line sits between the count line and the failure list, which makes five
    // lines in all.
    ASSERT_EQ(lines.size(), 5) << host.prompts[0].message.toStdString();
    EXPECT_TRUE(lines[0].startsWith("Wrote 0 of 2 photos to ")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "The save location no longer exists");
    EXPECT_EQ(lines[2], "2 could not be written:");
    EXPECT_TRUE(lines[3].startsWith("Canon_40D.jpg")) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].startsWith("Nikon_D70.jpg")) << lines[4].toStdString();
}

TEST_F(PanelsTest, ExportNamesThePhotosSavedUnderANumberedName) {
    TestDialogHost host;
    // Two photos with the same file name, IMG_0001.JPG, in two folders, imported from their
    // copies.
    QDir(tmp.path()).mkpath("100CANON");
    QDir(tmp.path()).mkpath("101CANON");
    QDir(tmp.path()).mkpath("out");
    importPhotos(service, {copyPhoto("Canon_40D.jpg", "100CANON/IMG_0001.JPG"),
                           copyPhoto("Nikon_D70.jpg", "101CANON/IMG_0001.JPG")});
    ExportConfiguration panel(service);
    // Named by the day of the export, both photos take the same name.
    panel.setNamingOption(QStringLiteral("datetime_filename"));
    host.folder = tmp.filePath("out");
    host.answer = DialogHost::Answer::Dismissed;
    panel.exportImages();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.prompts.isEmpty(); }, 60000));
    // The expected names use today's date as "yyyy-MM-dd".
    const QString date = QDate::currentDate().toString("yyyy-MM-dd");
    EXPECT_EQ(host.prompts[0].message, "Wrote 2 photos to " +
                                           ExportSummary::shownFolder(tmp.filePath("out")) +
                                           ".\nSaved under a new name: an earlier photo of this "
                                           "export has the same name.\nIMG_0001.JPG → " +
                                           date + "-IMG_0001 (2).JPG")
        << host.prompts[0].message.toStdString();
    // Both photos are written, the second under the " (2)" name.
    EXPECT_EQ(QDir(tmp.filePath("out")).entryList(QDir::Files).size(), 2);
}

// The summary says which photos were written under another name because a
// file of the user's had theirs, and on which the logo could not be drawn.
TEST_F(PanelsTest, ExportSummaryNamesKeptFilesAndLogosThatCouldNotBeDrawn) {
    TestDialogHost host;
    const QByteArray home = qgetenv("QUORVEL_HOME");
    // The current value is saved so it can be restored at the end. Pointing it at tmp makes the
    // logo list come from tmp/config.
    qputenv("QUORVEL_HOME", QFile::encodeName(tmp.path()));
    QDir(tmp.path()).mkpath("config");
    QDir(tmp.path()).mkpath("out");
    {
        QFile logos(tmp.filePath("config/logo_data.json"));
        ASSERT_TRUE(logos.open(QIODevice::WriteOnly));
        // The one custom logo names an image file that is never created, so drawing it fails.
        logos.write(R"([{"id": 1, "assetPath": "config/images/gone.png", "width": 400, "height": 200,
                         "label": "Gone", "value": "Gone", "isCustom": true}])");
    }
    const QString date = QDate::currentDate().toString("yyyy-MM-dd");
    // A file of the user's, holding the Nikon bytes, already has the name the export would choose
    // for Canon_40D.jpg.
    const QString own = copyPhoto("Nikon_D70.jpg", "out/" + date + "-Canon_40D.jpg");
    importPhotos(service, {photo("Canon_40D.jpg")});
    // Choosing "Gone" starts a render. The wait lets that render end before the export begins.
    service.chooseLogo("Gone");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.rendering(); }, 60000));
    ExportConfiguration panel(service);
    host.folder = tmp.filePath("out");
    host.answer = DialogHost::Answer::Dismissed;
    panel.exportImages();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.prompts.isEmpty(); }, 60000));
    // The saved home variable is put back before the checks, so later tests read their usual
    // configuration.
    qputenv("QUORVEL_HOME", home);
    const QStringList lines = host.prompts[0].message.split('\n');
    // Five lines are expected: the count line, the rename heading and its entry, the logo heading,
    // and the logo failure entry.
    ASSERT_EQ(lines.size(), 5) << host.prompts[0].message.toStdString();
    EXPECT_EQ(lines.mid(0, 4),
              (QStringList{"Wrote 1 photo to " + ExportSummary::shownFolder(tmp.filePath("out")) + ".",
                           S::current().messageExportRenamedForeign(),
                           "Canon_40D.jpg → " + date + "-Canon_40D (2).jpg",
                           S::current().messageExportLogoNotDrawn()}));
    // Only the start of the failure line is compared, because the reason in brackets is not fixed
    // here.
    EXPECT_TRUE(lines[4].startsWith("Canon_40D.jpg: The logo Gone could not be drawn ("))
        << lines[4].toStdString();
    EXPECT_EQ(host.prompts[0].icon, PromptIcon::Warning);
    QFile kept(own);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    QFile nikon(photo("Nikon_D70.jpg"));
    ASSERT_TRUE(nikon.open(QIODevice::ReadOnly));
    // The user's file still holds exactly the Nikon bytes, so the export did not overwrite it.
    EXPECT_EQ(kept.readAll(), nikon.readAll());
}

TEST_F(PanelsTest, ExportWithoutPhotosOnlySaysSo) {
    TestDialogHost host;
    ExportConfiguration panel(service);
    host.folder = tmp.path();
    // With no photos, Export answers with a prompt and never asks for a folder or starts a run.
    QTest::mouseClick(panel.exportButton(), Qt::LeftButton);
    ASSERT_EQ(host.prompts.size(), 1);
    EXPECT_EQ(host.prompts[0].message, "No file selected");
    EXPECT_EQ(host.pickFolderCalls, 0);
    EXPECT_EQ(service.exportNum(), -1);
    EXPECT_FALSE(service.exportRunning());
}

TEST_F(PanelsTest, ExportWithoutFolderAsksForOneAndStopsWhenCancelled) {
    TestDialogHost host;
    // One record, so the check for photos passes and the panel moves on to asking for a folder.
    addRecords(1);
    ExportConfiguration panel(service);
    // An empty folder from the host is taken as a cancelled picker. The run must not start, and no
    // prompt is shown.
    host.folder = QString(); // cancelled picker
    panel.exportImages();
    EXPECT_EQ(host.pickFolderCalls, 1);
    EXPECT_FALSE(service.exportRunning());
    EXPECT_EQ(service.exportNum(), -1);
    EXPECT_TRUE(host.prompts.isEmpty());
}

TEST_F(PanelsTest, SelectPhotoIsRefusedWhileThumbnailsAreMade) {
    TestDialogHost host;
    ExportConfiguration panel(service);
    // The import is under way until the event loop has taken its answers in.
    service.loadSelectedFiles({photo("Canon_40D.jpg")});
    ASSERT_TRUE(service.processingThumbnail());
    // While thumbnails are being made, the click must not open the file dialog.
    QTest::mouseClick(panel.selectPhotoButton(), Qt::LeftButton);
    EXPECT_EQ(host.openFilesCalls, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.processingThumbnail(); }, 60000));

    // An empty choice is a cancelled dialog and leaves the set unchanged.
    host.files = {}; // cancelled
    QTest::mouseClick(panel.selectPhotoButton(), Qt::LeftButton);
    EXPECT_EQ(host.openFilesCalls, 1);
    // The extensions offered by the dialog, in this order.
    EXPECT_EQ(host.openFilesExtensions,
              QStringList({"jpg", "jpeg", "jpe", "heic", "heif", "hif", "png", "tif", "tiff", "webp", "cr2",
                           "cr3", "nef", "arw", "raf", "rw2", "orf", "pef", "dng"}));
    EXPECT_EQ(filesOf(service), QStringList{photo("Canon_40D.jpg")});

    // A new choice adds to the set; the photo already in it is not added twice.
    host.files = {photo("Canon_40D.jpg"), photo("Nikon_D70.jpg")};
    // Canon is chosen again together with Nikon. The set ends up holding each photo once, in the
    // order chosen.
    QTest::mouseClick(panel.selectPhotoButton(), Qt::LeftButton);
    EXPECT_EQ(filesOf(service), host.files);
}

// The dialog lets "All files" or a typed name through: what is not a photo
// is named in the usual prompt and never imported.
TEST_F(PanelsTest, SelectPhotoLeavesOutFilesOfOtherTypes) {
    TestDialogHost host;
    ExportConfiguration panel(service);
    importPhotos(service, {photo("Canon_40D.jpg")});
    // An empty text file, used as a file that is not a photo.
    const QString notes = touch("notes.txt");

    host.files = {notes};
    QTest::mouseClick(panel.selectPhotoButton(), Qt::LeftButton);
    // The prompt names the rejected file, and nothing is added to the set.
    EXPECT_EQ(filesOf(service), QStringList{photo("Canon_40D.jpg")}) << "nothing imported";
    ASSERT_EQ(host.prompts.size(), 1);
    EXPECT_TRUE(host.prompts.last().message.startsWith(S::current().messageFileTypeRestrict()));
    EXPECT_TRUE(host.prompts.last().message.contains("notes.txt"));
    EXPECT_EQ(host.prompts.last().buttonMode, 2);

    // In a mixed choice the photo is imported, and the text file is named in a second prompt.
    host.files = {notes, photo("Nikon_D70.jpg")};
    QTest::mouseClick(panel.selectPhotoButton(), Qt::LeftButton);
    EXPECT_EQ(filesOf(service), QStringList({photo("Canon_40D.jpg"), photo("Nikon_D70.jpg")}));
    EXPECT_EQ(host.prompts.size(), 2);
}

// A new choice of photos adds to the set: the photos there keep their
// edits, and the first new photo is shown once it is read.
TEST_F(PanelsTest, NewImportAddsToTheSetAndShowsTheFirstNewPhoto) {
    importPhotos(service, {photo("Canon_40D.jpg")});
    // Waiting for the preview means the Canon photo is fully read before it is edited.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.previewImage.has_value(); }, 30000));
    // The Canon record is kept so the test can check that the same object, with its edit, survives
    // the second import.
    const ImageDetailInfoPtr canon = service.getSelectItem();
    service.setBorderText(QStringLiteral("cameraModel"), QStringLiteral("My camera"));
    int notified = 0;
    // Connected for this body only: the fixture's service lives on and still
    // notifies while the new import ends, after `notified` is gone.
    const QObject body;
    QObject::connect(&service, &PhotoService::changed, &body, [&] { ++notified; });
    // The returned Added holds only the new photos and counts the ones already in the set: Nikon
    // is new, Canon is already there.
    const PhotoSet::Added added = service.loadSelectedFiles({photo("Nikon_D70.jpg"), photo("Canon_40D.jpg")});
    EXPECT_GE(notified, 1);
    EXPECT_EQ(added.photos.size(), 1);
    EXPECT_EQ(added.alreadyThere, 1);
    EXPECT_EQ(service.getSelectItem(), canon) << "shown until the new photo is read";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return service.selectFileIndex() == 1 && !service.rendering(); }, 60000));
    EXPECT_EQ(filesOf(service), QStringList({photo("Canon_40D.jpg"), photo("Nikon_D70.jpg")}));
    EXPECT_EQ(canon->borderSettingInfo.cameraModel, "My camera");
}

TEST_F(PanelsTest, PhotoListShowsEveryPhotoAndSelectsTheClickedOne) {
    addRecords(12);
    // Index 1 is current, so the title shows it as photo 2.
    service.photoSet().setCurrent(1);
    PhotoList list(service);
    PhotoListTitleBarInfo info(service);
    list.resize(1250, 145);
    list.show();
    // Listeners are notified after show so the strip and the title bar read the twelve records.
    service.notifyListeners();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    EXPECT_EQ(list.listView()->model()->rowCount(), 12);
    EXPECT_EQ(info.text(), "Total 12 photos, currently showing 2 / IMG_0002.JPG");
    EXPECT_EQ(S::current().imageListInfo(1, 1, "IMG_0001.JPG"),
              "Total 1 photo, currently showing 1 / IMG_0001.JPG");
    // tileRect returns list coordinates. Each tile is a fixed width and fills the viewport's
    // height.
    const QRect third = list.tileRect(2);
    EXPECT_EQ(third.width(), PhotoList::tileWidth);
    EXPECT_EQ(third.height(), list.listView()->viewport()->height());

    // The tile's centre is mapped from list coordinates to the viewport, which is the widget that
    // receives the clicks.
    QTest::mouseClick(list.listView()->viewport(), Qt::LeftButton, {},
                      list.listView()->viewport()->mapFrom(&list, third.center()));
    EXPECT_EQ(service.selectFileIndex(), 2);
    service.notifyListeners();
    EXPECT_EQ(info.text(), "Total 12 photos, currently showing 3 / IMG_0003.JPG");

    // With no photos the model is empty and the title bar text is empty.
    service.clearPhotos();
    service.notifyListeners();
    EXPECT_EQ(list.listView()->model()->rowCount(), 0);
    EXPECT_EQ(info.text(), QString());
}

// Ctrl+click chooses photos without showing them; Delete and "Remove from
// list" take the chosen ones out, "Clear list" all of them; each is one step
// that undo takes back.
TEST_F(PanelsTest, PhotoStripRemovesChosenPhotosAsOneStep) {
    addRecords(5);
    service.photoSet().setCurrent(0);
    PhotoList list(service);
    list.resize(800, 145);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QWidget* tiles = list.listView()->viewport();
    // Clicks the centre of tile index, mapping its rect from list coordinates to the viewport.
    const auto clickTile = [&](int index, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(tiles, Qt::LeftButton, modifiers,
                          tiles->mapFrom(&list, list.tileRect(index).center()));
    };
    // Joins characters 4 to 7 of each file name; for example, "IMG_0002.JPG" gives "0002".
    const auto names = [&] {
        QStringList numbers;
        for (const auto& record : service.imageList())
            numbers << record->basicEntity.fileName.mid(4, 4);
        return numbers.join(QLatin1Char(' '));
    };

    clickTile(1, Qt::ControlModifier);
    clickTile(3, Qt::ControlModifier);
    // Ctrl+clicks build up the chosen rows while leaving the shown photo at index 0.
    EXPECT_EQ(list.chosenRows(), QList<int>({1, 3}));
    EXPECT_EQ(service.selectFileIndex(), 0) << "choosing does not show";
    QKeyEvent deleteKey(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(list.listView(), &deleteKey);
    // Delete removes the two chosen photos, 0002 and 0004.
    EXPECT_EQ(names(), "0001 0003 0005");
    // A single undo brings both back, so the removal counted as one step.
    service.undo();
    EXPECT_EQ(names(), "0001 0002 0003 0004 0005");

    // Without chosen photos the one on screen goes.
    clickTile(2, Qt::NoModifier);
    EXPECT_EQ(service.selectFileIndex(), 2);
    // A plain click shows the photo and makes it the only chosen one.
    EXPECT_EQ(list.chosenRows(), QList<int>({2}));
    // The caller owns the returned menu. Opening it over tile 4 replaces the choice with tile 4.
    std::unique_ptr<QMenu> menu(list.contextMenuAt(tiles->mapFrom(&list, list.tileRect(4).center())));
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "Remove from list");
    EXPECT_EQ(actions[2]->text(), "Clear list");
    EXPECT_EQ(list.chosenRows(), QList<int>({4})) << "the tile clicked on is chosen";
    // "Remove from list" takes out only 0005, the tile right-clicked, not the shown photo 0003.
    actions[0]->trigger();
    EXPECT_EQ(names(), "0001 0002 0003 0004");
    // "Clear list" removes every remaining photo.
    actions[2]->trigger();
    EXPECT_EQ(names(), "");
    EXPECT_EQ(list.listView()->model()->rowCount(), 0);
    // One undo restores all four, along with the selection at index 2.
    service.undo();
    EXPECT_EQ(names(), "0001 0002 0003 0004");
    EXPECT_EQ(service.selectFileIndex(), 2);
}

// After photos are added, the strip's title says for a while how many were
// added and how many were there already, in the interface language.
TEST_F(PanelsTest, TitleBarTellsHowManyPhotosWereAdded) {
    PhotoListTitleBarInfo info(service);
    service.loadSelectedFiles({photo("Canon_40D.jpg")});
    // The note is expected at once, before the thumbnails are done.
    EXPECT_EQ(info.text(), "Added 1 photo");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.processingThumbnail(); }, 60000));
    // Canon is already in the set, so two photos count as added and one as already there.
    service.loadSelectedFiles({photo("Canon_40D.jpg"), photo("Nikon_D70.jpg"), photo("Pentax_K10D.jpg")});
    EXPECT_EQ(info.text(), "Added 2 photos, 1 was already in the list");
    S::load(QLocale(QStringLiteral("zh_CN")));
    // After the locale switch, a notification makes the title bar write the same note in Chinese.
    service.notifyListeners();
    EXPECT_EQ(info.text(), QStringLiteral("已添加 2 张照片，1 张已在列表中"));
    S::load(QLocale(QLocale::English));
    // Once the note's time has passed, the usual total line comes back. The timeout allows for the
    // note's duration plus the import.
    ASSERT_TRUE(QTest::qWaitFor([&] { return info.text().startsWith("Total 3 photos"); },
                                PhotoListTitleBarInfo::addedNoteMs + 60000));
}

TEST_F(PanelsTest, PhotoListTilesSayLoadingUntilTheThumbnailExists) {
    addRecords(1);
    PhotoList list(service);
    list.resize(400, 145);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const QRect tile = list.tileRect(0);
    // Grabs the whole list and reads the pixel at the tile's centre. The grab and tileRect share
    // the list's coordinates.
    const auto centreColour = [&] { return list.grab().toImage().pixelColor(tile.center()); };
    // "Loading" on slate; then a pure red thumbnail fills the tile's middle.
    EXPECT_NE(centreColour(), QColor(Qt::red));
    QImage red(300, 200, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    // A PNG-encoded red image is stored as the record's thumbnail bytes. The notification that
    // follows redraws the tile with it.
    service.imageList()[0]->thumbnail.bytes = bytes;
    service.notifyListeners();
    EXPECT_EQ(centreColour(), QColor(Qt::red));
}

TEST_F(PanelsTest, BasicInfoListsTheRowsWithoutTheBrandAndSaysLoadingOtherwise) {
    BasicInfo panel(service);
    // With no photo the panel shows its placeholder, the same state it uses while loading.
    EXPECT_TRUE(panel.showsLoading());
    EXPECT_EQ(panel.placeholderText(), "No photo yet");
    // A photo whose data has not come yet is loading, not missing.
    addRecords(1);
    service.photoSet().setCurrent(0);
    service.notifyListeners();
    // A record with no data yet reads as loading, not as missing.
    EXPECT_TRUE(panel.showsLoading());
    EXPECT_EQ(panel.placeholderText(), "Loading");
    PhotoBasicEntity& facts = service.imageList()[0]->basicEntity;
    facts.make = "Canon";
    facts.fNumber = "7.1";
    facts.flash = false;
    // Once the origin rows are set from the facts above, the panel leaves the loading state.
    facts.setAndGetOriginShowInfo();
    service.photoSet().setCurrent(0);
    service.notifyListeners();
    ASSERT_FALSE(panel.showsLoading());
    QStringList shown;
    for (const BasicInfo::Line& line : panel.lines())
        shown << line.label + "=" + line.value;
    // No row with the brand label is shown.
    EXPECT_FALSE(shown.filter("Camera Brand").size()) << shown.join(", ").toStdString();
    EXPECT_TRUE(shown.contains("Camera Manufacturer=Canon")) << shown.join(", ").toStdString();
    // The f-number is shown with an "f/" prefix, so 7.1 reads "f/7.1".
    EXPECT_TRUE(shown.contains("Aperture=f/7.1")) << shown.join(", ").toStdString();
    // A flash value of false is shown as "Not fired".
    EXPECT_TRUE(shown.contains("Flash=Not fired")) << shown.join(", ").toStdString();
    // ISO is left unset, so its row shows only the "ISO " prefix.
    EXPECT_TRUE(shown.contains("ISO=ISO ")) << shown.join(", ").toStdString();
    // A row key without a label of its own shows as itself.
    EXPECT_EQ(BasicInfo::labelForKey("customKey"), "customKey");
}

// The panel shows the photo's own facts: what the border settings write into
// the frame's rows (the chosen logo, "Others" for a maker without one, a
// typed text) stays out of it, and the flash reads in the interface language.
TEST_F(PanelsTest, BasicInfoShowsThePhotosOwnFactsWhateverTheFrameSays) {
    TestDialogHost host;
    importPhotos(service, {copyPhoto("Nikon_D70.jpg", "nikon.jpg")});
    BasicInfo panel(service);
    // Returns "(no line)" when the label is missing, so a failing check prints a readable value.
    const auto valueOf = [&](const QString& label) {
        for (const BasicInfo::Line& line : panel.lines()) {
            if (line.label == label)
                return line.value;
        }
        return QStringLiteral("(no line)");
    };
    const QString make = valueOf("Camera Manufacturer");
    ASSERT_EQ(make, "NIKON CORPORATION");
    // The edits build on each other, and after each one the panel must still show the photo's own
    // maker and model.
    const struct {
        const char* step;
        std::function<void()> edit;
    } edits[] = {
        {"custom text", [&] { service.addCustomText("common"); }},
        {"logo Others", [&] { service.chooseLogo("Others"); }},
        {"logo Sony", [&] { service.chooseLogo("Sony"); }},
        {"typed model", [&] { service.setBorderText("cameraModel", "My camera"); }},
    };
    for (const auto& e : edits) {
        e.edit();
        // Each edit starts a render, which must end before the rows are read.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !service.rendering(); }, 30000)) << e.step;
        EXPECT_EQ(valueOf("Camera Manufacturer"), make) << e.step;
        EXPECT_EQ(valueOf("Camera Model"), "NIKON D70") << e.step;
    }
    S::load(QLocale(QLocale::Chinese, QLocale::China));
    service.notifyListeners();
    // The flash row is looked up by its label from S::current().flashLight(), which changes with
    // the locale.
    EXPECT_EQ(valueOf(S::current().flashLight()), "未闪光");
}

TEST_F(PanelsTest, BasicInfoNamesThePlaceUnderTheGpsLineInTheInterfaceLanguage) {
    BasicInfo panel(service);
    addRecords(2);
    // The position of gps-DSCN0010.jpg, and a photo without one.
    PhotoBasicEntity& arezzo = service.imageList()[0]->basicEntity;
    arezzo.fileName = QStringLiteral("gps-DSCN0010.jpg");
    arezzo.latitude = QStringLiteral("43.467448333");
    arezzo.longitude = QStringLiteral("11.885126667");
    // Three rows are given, with an empty lens model that the panel still lists.
    arezzo.showInfo = makeInfoRowList(
        {{"fileName", "gps-DSCN0010.jpg"}, {"gpsInfo", "11.885126667, 43.467448333"}, {"lensModel", ""}});
    service.imageList()[1]->basicEntity.showInfo = makeInfoRowList({{"fileName", "IMG_0002.JPG"}});
    service.photoSet().setCurrent(0);
    service.notifyListeners();

    // Returns the third line when the panel shows four lines, and an empty Line otherwise.
    const auto placeLine = [&] {
        const auto lines = panel.lines();
        return lines.size() == 4 ? lines[2] : BasicInfo::Line{};
    };
    // The file name, then the GPS row, then the place row placed right under it, then the lens
    // row.
    ASSERT_EQ(panel.lines().size(), 4);
    EXPECT_EQ(panel.lines()[1].label, "GPS Info");
    EXPECT_EQ(placeLine().label, "Place");
    // The place name arrives later, so the test waits up to 30 s for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return placeLine().value == "Arezzo, Tuscany, Italy"; }, 30000))
        << placeLine().value.toStdString();
    EXPECT_EQ(panel.lines()[3].label, "Lens Model");

    S::load(QLocale(QStringLiteral("zh_CN")));
    // The notification after the locale switch makes the place label and value be produced again
    // in Chinese.
    service.notifyListeners();
    EXPECT_EQ(placeLine().label, QStringLiteral("地点"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return placeLine().value == QStringLiteral("Arezzo，托斯卡纳，意大利"); }, 30000))
        << placeLine().value.toStdString();

    service.photoSet().setCurrent(1);
    service.notifyListeners();
    // A photo without a position gets no GPS or place line, only its single file name row.
    ASSERT_EQ(panel.lines().size(), 1);
    EXPECT_EQ(panel.lines()[0].value, "IMG_0002.JPG");
}

// The three option rows: what is chosen is what the next run writes, and
// the preview shows the ratio.
TEST_F(PanelsTest, ExportOptionRowsGoToEveryPhotoOfTheRunAndTheRatioToThePreview) {
    TestDialogHost host;
    importPhotos(service, {photo("Canon_40D.jpg"), photo("Nikon_D70.jpg")});
    ExportConfiguration panel(service);
    // The defaults: same quality, original size, no ratio, JPEG data kept, no sRGB conversion.
    EXPECT_EQ(panel.qualityDropdown()->value(), "same");
    EXPECT_EQ(panel.outputSizeDropdown()->value(), "original");
    EXPECT_EQ(panel.ratioDropdown()->value(), "");
    EXPECT_TRUE(panel.keepJpegDataBox()->isChecked());
    EXPECT_FALSE(panel.convertToSrgbBox()->isChecked());

    Q_EMIT panel.qualityDropdown()->changed(QStringLiteral("70"));
    Q_EMIT panel.outputSizeDropdown()->changed(QStringLiteral("edge:1080"));
    // A "1:1" value is stored as the ratio QSize(1, 1).
    Q_EMIT panel.ratioDropdown()->changed(QStringLiteral("1:1"));
    panel.keepJpegDataBox()->click();
    panel.convertToSrgbBox()->click();
    EXPECT_EQ(service.exportOptions().quality, 70);
    EXPECT_EQ(service.exportOptions().longEdge, 1080);
    EXPECT_EQ(service.exportOptions().ratio, QSize(1, 1));
    // Each click flips its box from the default, so keeping JPEG data turns off and sRGB
    // conversion turns on.
    EXPECT_FALSE(service.exportOptions().keepJpegData);
    EXPECT_TRUE(service.exportOptions().convertToSrgb);
    EXPECT_EQ(panel.ratioDropdown()->value(), "1:1");
    // What was chosen is what the panel shows after a refresh.
    service.notifyListeners();
    EXPECT_FALSE(panel.keepJpegDataBox()->isChecked());
    EXPECT_TRUE(panel.convertToSrgbBox()->isChecked());
    // The preview is rendered again on a square canvas.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!service.previewImage)
                return false;
            const QSize canvas = service.previewImage->canvasSize;
            // The wait ends once there is a preview whose canvas is non-empty and square, and
            // whose frame size differs from the canvas.
            return !canvas.isEmpty() && canvas.width() == canvas.height() &&
                   service.previewImage->frameSize != canvas;
        },
        60000));

    host.folder = tmp.path();
    panel.browse();
    panel.setNamingOption(QStringLiteral("filename_no"));
    host.answer = DialogHost::Answer::Dismissed;
    panel.exportImages();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.prompts.isEmpty(); }, 60000));
    // With the 1080 long edge and the 1:1 ratio, every file of the run must come out square.
    for (const char* name : {"Canon_40D-1.jpg", "Nikon_D70-2.jpg"}) {
        // Square, and the 100 pixel wide frames are not enlarged to 1080.
        EXPECT_EQ(QImage(tmp.filePath(QString::fromLatin1(name))).size(), QSize(100, 100)) << name;
    }
}
