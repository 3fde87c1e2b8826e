/*
 * Checks the home page end to end in a shown window. Events are sent as the platform would send
 * them: key presses, drag enters and drops. Every prompt goes to the fixture's dialog host, whose
 * recorded messages, button modes and icons the tests compare. Imports run for real on copied
 * photos, so tests wait until processingThumbnail and rendering are false before they check. Tests
 * that load another language load English again before they end, so later tests read English
 * texts. CutInputTest writes its preset file before the page is made, and removes that file and
 * the name table afterwards.
 */
#include "HomePageFixture.h"
#include "core/presets/FramePresets.h"
#include "core/presets/NameOverrides.h"
#include "core/settings/AppSettings.h"

#include "ui/app/AppHomePage.h"
#include "ui/app/MainWindow.h"
#include "ui/app/QuorvelApp.h"
#include "ui/app/WindowPlacement.h"
#include "ui/dialogs/BasicSettingDialog.h"
#include "ui/panels/BasicInfo.h"
#include "ui/panels/ExportConfiguration.h"
#include "ui/panels/TemplateSettings.h"
#include "ui/preview/DropHint.h"
#include "ui/preview/EmptyPreview.h"
#include "ui/preview/PhotoEditor.h"
#include "ui/preview/PreviewNotice.h"
#include "ui/preview/ZoomableImageWidget.h"
#include "ui/widgets/CommonButton.h"
#include "ui/widgets/CommonDropdown.h"
#include "ui/widgets/CommonPanel.h"
#include "ui/widgets/IconWithHoverEffect.h"

#include <QApplication>
#include <QBuffer>
#include <QDropEvent>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Drags local files onto a widget and drops them the way a file manager
// does; returns whether the widget took the drag.
bool dropOn(QWidget* target, const QStringList& paths) {
    // The mime data lives on the stack for the whole function, longer than both events that point
    // at it.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // As with a real drag, the drop is sent only when the enter was accepted. A refused enter
    // returns false and sends no drop.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

bool press(QWidget* target, Qt::Key key, bool autoRepeat = false) {
    // A plain press, with no modifiers held.
    return sendKey(target, key, Qt::NoModifier, autoRepeat);
}

using HomePageTest = HomePageFixture;

} // namespace

TEST_F(HomePageTest, PanelSlotsTakeTheirColumnsAndSizesInsideTheMargin) {
    // The page keeps a 10-pixel margin on every side. At the fixture's default size this gives a
    // 1250x930 area starting at (10, 10), assuming the page fills the 1270x950 window.
    const QRect area = page->rect().adjusted(10, 10, -10, -10);
    // Maps each slot's origin into page coordinates, so rects of widgets nested at different
    // depths can be compared.
    const auto geometryIn = [this](QWidget* w) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); };
    const QRect info = geometryIn(page->basicInfoPanel());
    const QRect exportSlot = geometryIn(page->exportPanel());
    const QRect preview = geometryIn(page->previewSlot());
    const QRect border = geometryIn(page->borderPanel());
    const QRect templ = geometryIn(page->templatePanel());
    const QRect list = geometryIn(page->photoListPanel());

    // QRect's bottom is inclusive, so starting at bottom() - 174 with a height of 175 ends exactly
    // on the area's last row.
    EXPECT_EQ(list, QRect(area.left(), area.bottom() - 174, area.width(), 175));
    // The info panel takes the left column's height minus the strip and the export slot, which
    // sits directly under it.
    EXPECT_EQ(info, QRect(area.left(), area.top(), 350, area.height() - 175 - AppHomePage::exportHeight));
    EXPECT_EQ(exportSlot, QRect(area.left(), info.bottom() + 1, 350, AppHomePage::exportHeight));
    EXPECT_EQ(border,
              QRect(area.right() - 349, area.top(), 350, area.height() - 175 - AppHomePage::templateHeight));
    EXPECT_EQ(templ, QRect(area.right() - 349, border.bottom() + 1, 350, AppHomePage::templateHeight));
    // The preview takes what the two 350-pixel columns leave, for example 1250 - 700 = 550 pixels
    // wide at x = 360 at the default size.
    EXPECT_EQ(preview, QRect(area.left() + 350, area.top(), area.width() - 700, area.height() - 175));

    EXPECT_EQ(page->basicInfoPanel()->title(), "Basic Information");
    EXPECT_EQ(page->exportPanel()->title(), "Import & Export Configuration");
    EXPECT_EQ(page->borderPanel()->title(), "Border Settings");
    EXPECT_EQ(page->templatePanel()->title(), "Template Settings");
    EXPECT_EQ(page->photoListPanel()->title(), "Photo List");
    // The border panel's eye stands at the left edge, its title at the right edge.
    EXPECT_LT(page->eyeIcon()->mapTo(page->borderPanel(), QPoint(0, 0)).x(), 10);
    EXPECT_GT(page->borderPanel()->titleLabel()->geometry().right(), 350 - 10);
    // The gear lies within 30 pixels of the info panel's right edge.
    EXPECT_GT(page->settingsIcon()->mapTo(page->basicInfoPanel(), QPoint(0, 0)).x(), 350 - 30);
    // The gear says what it does: "Language" beside it, and a tooltip on both.
    QPushButton* language = page->languageButton();
    EXPECT_EQ(language->text(), "Language");
    EXPECT_EQ(language->toolTip(), "Interface Language");
    EXPECT_EQ(page->settingsIcon()->toolTip(), "Interface Language");
    EXPECT_TRUE(language->isVisible());
    EXPECT_LT(language->mapTo(page->basicInfoPanel(), QPoint(0, 0)).x(),
              page->settingsIcon()->mapTo(page->basicInfoPanel(), QPoint(0, 0)).x());
    // The host counts exec calls, so exactly one proves that the word opened a dialog.
    language->click();
    EXPECT_EQ(host.execCalls, 1) << "the word opens the language dialog as the gear does";
}

TEST_F(HomePageTest, FirstStartShowsHowToBeginUntilAPhotoIsImported) {
    // The panels are found as children of their slots, so the test needs no accessor for them.
    auto* editor = page->previewSlot()->findChild<PhotoEditor*>();
    auto* info = page->basicInfoPanel()->findChild<BasicInfo*>();
    auto* templates = page->templatePanel()->findChild<TemplateSettings*>();
    ASSERT_TRUE(editor && info && templates);
    EmptyPreview* empty = editor->emptyPreview();
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->hintLabel()->text(), "Drop photos here or choose Select Photo (Ctrl+O)");
    EXPECT_EQ(empty->selectButton()->text(), "Select Photo");
    EXPECT_EQ(info->placeholderText(), "No photo yet");
    // The template panel is greyed but names the template a new photo gets.
    EXPECT_FALSE(templates->isEnabled());
    auto* dropdown = templates->findChild<CommonDropdown*>();
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(dropdown->value(), "templateBottomNormal");

    // The button is the export panel's "Select Photo": a cancelled picker
    // imports nothing, a chosen photo is imported.
    host.files = {};
    empty->selectButton()->click();
    EXPECT_EQ(host.openFilesCalls, 1);
    EXPECT_TRUE(service.imageList().isEmpty());
    host.files = {copyPhoto("Canon_40D.jpg", "first.jpg")};
    empty->selectButton()->click();
    // Waits until a photo is selected, its thumbnails are done and a preview exists, so the empty
    // state has had every chance to disappear.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return service.getSelectItem() && !service.processingThumbnail() && service.previewImage; },
        30000));
    EXPECT_FALSE(empty->isVisible());
    EXPECT_NE(info->placeholderText(), "No photo yet");
    EXPECT_TRUE(templates->isEnabled());

    // In Simplified Chinese the first start speaks Chinese.
    service.clearPhotos();
    S::load(QLocale(QLocale::Chinese, QLocale::China));
    service.notifyListeners();
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->hintLabel()->text(), QStringLiteral("将照片拖到这里，或点击“选择照片”(Ctrl+O)"));
    EXPECT_EQ(info->placeholderText(), QStringLiteral("还没有照片"));
}

TEST_F(HomePageTest, ALargerWindowGivesItsExtraSpaceToThePreviewOnly) {
    addRecords(1);
    service.photoSet().setCurrent(0);
    // A frame far larger than the preview, so that the fit scale is below 1.
    QImage frame(4000, 3000, QImage::Format_RGB32);
    frame.fill(Qt::darkGreen);
    service.previewImage = PreviewImage::ofFrame(frame, frame.size());
    service.notifyListeners();
    auto* editor = page->previewSlot()->findChild<PhotoEditor*>();
    ASSERT_NE(editor, nullptr);
    // Waits until the editor has taken the image, so the scale read next belongs to the fitted
    // frame.
    ASSERT_TRUE(QTest::qWaitFor([editor] { return !editor->imageSize().isEmpty(); }, 10000));

    const QSize before = page->previewSlot()->size();
    const double scaleBefore = editor->view()->totalScale();
    // The window grows by 600 by 300, and the preview slot alone must absorb all of it.
    window->resize(1270 + 600, 950 + 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->previewSlot()->width() == before.width() + 600; }, 5000));
    EXPECT_EQ(page->previewSlot()->height(), before.height() + 300);
    for (CommonPanel* side :
         {page->basicInfoPanel(), page->exportPanel(), page->borderPanel(), page->templatePanel()})
        EXPECT_EQ(side->width(), 350);
    EXPECT_EQ(page->exportPanel()->height(), AppHomePage::exportHeight);
    EXPECT_EQ(page->templatePanel()->height(), AppHomePage::templateHeight);
    EXPECT_EQ(page->photoListPanel()->height(), 175);
    // The shown photo is refitted to the larger preview.
    EXPECT_GT(editor->view()->totalScale(), scaleBefore * 1.2);
}

TEST_F(HomePageTest, DropAsksAboutThePhotosAndImportsThemInDropOrder) {
    struct Case {
        const char* name;
        DialogHost::Answer answer;
        bool imports;
    };
    for (const Case& c : {Case{"confirm", DialogHost::Answer::Confirmed, true},
                          Case{"cancel", DialogHost::Answer::Cancelled, false},
                          Case{"close icon", DialogHost::Answer::Dismissed, false}}) {
        SCOPED_TRACE(c.name);
        // Waits for the previous case's import to finish before clearing, so it cannot add photos
        // to this case.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !service.processingThumbnail(); }, 30000));
        service.clearPhotos();
        host.prompts.clear();
        host.answer = c.answer;
        const QString a = copyPhoto("Canon_40D.jpg", "A.JPG");
        // The gif is left out of the count: the prompt asks about 2 files, and only the .JPG and
        // .jpe files are imported.
        const QString b = touch("b.gif");
        const QString jpe = copyPhoto("Nikon_D70.jpg", "c.jpe");

        EXPECT_TRUE(dropOn(page, {a, b, jpe}));

        ASSERT_EQ(host.prompts.size(), 1);
        EXPECT_EQ(host.prompts[0].message, "Are you sure you want to import 2 files?");
        EXPECT_EQ(host.prompts[0].buttonMode, 1);
        EXPECT_EQ(host.prompts[0].icon, PromptIcon::Info);
        // The imported files keep the order in which they were dropped, a before jpe.
        EXPECT_EQ(filesOf(service), c.imports ? QStringList({a, jpe}) : QStringList());
    }
}

TEST_F(HomePageTest, DragOverTheWindowSaysWhatADropWouldDo) {
    host.answer = DialogHost::Answer::Cancelled;
    const QString a = copyPhoto("Canon_40D.jpg", "A.JPG");
    const QString b = copyPhoto("Nikon_D70.jpg", "b.jpe");
    const QString text = touch("notes.txt");
    const QString fake = touch("photo.jpeg.txt");
    struct Case {
        QStringList paths;
        const char* hint;
        bool accepting;
    };
    // A mixed list counts only its two photos. A list of non-photos is refused, including
    // photo.jpeg.txt, whose last suffix is txt.
    for (const Case& c : {Case{{a, text, b}, "Drop to import 2 photos", true},
                          Case{{text, fake}, "These files are not photos", false}}) {
        SCOPED_TRACE(c.hint);
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& path : c.paths)
            urls << QUrl::fromLocalFile(path);
        mime.setUrls(urls);
        // Entered over the export panel: the hint lies over the preview.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // The enter is sent to the export panel, yet the hint is expected to cover the whole
        // preview slot.
        QApplication::sendEvent(page->exportPanel(), &enter);
        DropHint* hint = page->dropHint();
        ASSERT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->text(), c.hint);
        EXPECT_EQ(hint->accepting(), c.accepting);
        EXPECT_EQ(hint->geometry(), page->previewSlot()->rect());

        // Passing from one panel to the next keeps it; leaving the window
        // takes it away.
        QDragLeaveEvent leave;
        QApplication::sendEvent(page->exportPanel(), &leave);
        QDragEnterEvent next(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page->borderPanel(), &next);
        // A leave followed at once by another enter must not hide the hint. The events are
        // processed here so that any deferred hide would already have run.
        QCoreApplication::processEvents();
        EXPECT_TRUE(hint->isVisible());
        QApplication::sendEvent(page->borderPanel(), &leave);
        // Hiding after a real leave may be deferred, so this waits for it instead of checking at
        // once.
        EXPECT_TRUE(QTest::qWaitFor([hint] { return !hint->isVisible(); }, 5000));
    }
    // A drop takes the hint away too.
    EXPECT_TRUE(dropOn(page, {a}));
    EXPECT_FALSE(page->dropHint()->isVisible());
}

// A drop adds to the set: photos in it already are neither asked about nor
// added again, and the hint counts only the new ones.
TEST_F(HomePageTest, ADropAddsOnlyPhotosNotInTheSetYet) {
    const QString a = copyPhoto("Canon_40D.jpg", "A.JPG");
    const QString b = copyPhoto("Nikon_D70.jpg", "b.jpe");
    host.answer = DialogHost::Answer::Confirmed;
    // Puts a into the set first, so the cases below can drop it a second time.
    ASSERT_TRUE(dropOn(page, {a}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !service.processingThumbnail(); }, 60000));
    struct Case {
        QStringList paths;
        const char* hint;
        const char* question; // none: nothing asked
        QStringList files;
    };
    // A alone is already in the set: there is no prompt and no change. In a, b, b, neither the
    // known a nor the repeated b is counted, so one file is asked about.
    const Case cases[] = {
        {{a}, "These photos are already in the list", nullptr, {a}},
        {{a, b, b}, "Drop to import 1 photo", "Are you sure you want to import 1 file?", {a, b}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        // Each case waits for the previous import, so the set is settled before it is compared.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !service.processingThumbnail(); }, 60000));
        host.prompts.clear();
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& path : c.paths)
            urls << QUrl::fromLocalFile(path);
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // This enter shows the hint. dropOn then sends an enter and a drop of its own.
        QApplication::sendEvent(page, &enter);
        EXPECT_EQ(page->dropHint()->text(), c.hint);

        EXPECT_TRUE(dropOn(page, c.paths));
        if (c.question) {
            ASSERT_EQ(host.prompts.size(), 1);
            EXPECT_EQ(host.prompts[0].message, c.question);
        } else {
            EXPECT_TRUE(host.prompts.isEmpty());
        }
        EXPECT_EQ(filesOf(service), c.files);
    }
}

TEST_F(HomePageTest, DropOnAnyPartOfTheWindowIsTheSameDrop) {
    host.answer = DialogHost::Answer::Cancelled;
    // The folder box of the export panel takes text drops of its own.
    auto* folderBox = page->exportPanel()->findChild<QLineEdit*>();
    ASSERT_NE(folderBox, nullptr);
    // The folder line edit does not take the file's path as text. The drop reaches the page's
    // import and leaves the box empty.
    EXPECT_TRUE(dropOn(folderBox, {copyPhoto("Canon_40D.jpg", "x.jpeg")}));
    ASSERT_EQ(host.prompts.size(), 1);
    EXPECT_EQ(host.prompts[0].message, "Are you sure you want to import 1 file?");
    EXPECT_EQ(folderBox->text(), QString());
}

TEST_F(HomePageTest, DropWithoutJpegFilesWarnsAndKeepsThePhotos) {
    addRecords(2);
    const QStringList before = filesOf(service);
    // Both a plain text file and a name whose last suffix is txt raise the warning in button mode
    // 2 with the warning icon, and the set is unchanged.
    for (const QString& name : {QStringLiteral("notes.txt"), QStringLiteral("photo.jpeg.txt")}) {
        SCOPED_TRACE(name.toStdString());
        host.prompts.clear();
        dropOn(page, {touch(name)});
        ASSERT_EQ(host.prompts.size(), 1);
        EXPECT_EQ(host.prompts[0].message,
                  "Only JPEG, HEIC, PNG, TIFF, WebP and camera RAW photos are supported.");
        EXPECT_EQ(host.prompts[0].buttonMode, 2);
        EXPECT_EQ(host.prompts[0].icon, PromptIcon::Warning);
        EXPECT_EQ(filesOf(service), before);
    }
}

TEST_F(HomePageTest, DropDuringAnImportIsRefused) {
    const QStringList first = {copyPhoto("Canon_40D.jpg", "1.jpg"), copyPhoto("Nikon_D70.jpg", "2.jpg"),
                               copyPhoto("Pentax_K10D.jpg", "3.jpg")};
    dropOn(page, first);
    // The import is still running right after the drop, as this assertion requires.
    ASSERT_TRUE(service.processingThumbnail());
    host.prompts.clear();

    // The second drop, which holds both a photo and a non-photo, raises neither a question nor a
    // warning while the import runs.
    dropOn(page, {copyPhoto("Canon_40D.jpg", "later.jpg"), touch("notes.txt")});

    EXPECT_TRUE(host.prompts.isEmpty());
    EXPECT_EQ(filesOf(service), first);
    // The running import goes on to its end.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !service.processingThumbnail(); }, 30000));
    // Once the import ends, the first photo is selected.
    EXPECT_EQ(service.selectFileIndex(), 0);
}

TEST_F(HomePageTest, ArrowKeysStepThroughThePhotosAndWrapBothWays) {
    struct Case {
        int photos;
        int selected;
        Qt::Key key;
        int expected;
    };
    // The right arrow from the last photo wraps to 0 and the left arrow from 0 wraps to the last.
    // With none selected (-1), right goes to the first and left to the last. A single photo stays
    // selected.
    const Case cases[] = {
        {4, 3, Qt::Key_Right, 0}, {4, 0, Qt::Key_Left, 3},   {4, 1, Qt::Key_Right, 2},
        {4, 2, Qt::Key_Left, 1},  {4, -1, Qt::Key_Right, 0}, {4, -1, Qt::Key_Left, 3},
        {1, 0, Qt::Key_Right, 0}, {1, 0, Qt::Key_Left, 0},
    };
    // Keys go to whatever has the focus; the page sees them all the same.
    QWidget* focus = page->exportPanel()->findChild<QLineEdit*>();
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 photos, %2 selected, key %3")
                         .arg(c.photos)
                         .arg(c.selected)
                         .arg(c.key == Qt::Key_Left ? "left" : "right")
                         .toStdString());
        // Each case starts from an empty set before its records are added.
        service.photoSet().clear();
        addRecords(c.photos);
        service.photoSet().setCurrent(c.selected);
        EXPECT_TRUE(press(focus, c.key));
        EXPECT_EQ(service.selectFileIndex(), c.expected);
    }
}

TEST_F(HomePageTest, ArrowKeysIgnoreRepeatsAndDoNothingWithoutPhotos) {
    // Without photos the arrows are still accepted, but nothing gets selected.
    EXPECT_TRUE(press(page, Qt::Key_Right));
    EXPECT_TRUE(press(page, Qt::Key_Left));
    EXPECT_EQ(service.selectFileIndex(), -1);

    addRecords(3);
    service.photoSet().setCurrent(1);
    // Auto-repeated presses and the up arrow are not accepted, and they leave the selection at 1.
    EXPECT_FALSE(press(page, Qt::Key_Right, /*autoRepeat=*/true));
    EXPECT_EQ(service.selectFileIndex(), 1);
    EXPECT_FALSE(press(page, Qt::Key_Up));
    EXPECT_EQ(service.selectFileIndex(), 1);
}

TEST_F(HomePageTest, ClosePromptKeepsEverythingUnlessConfirmed) {
    addRecords(2);
    QStringList steps;
    // The ending is replaced by two recorders, so the test sees the shutdown and exit steps and
    // their order without the process ending.
    page->setEnding(
        {[&] { steps << "shutdown"; }, [&](int code) { steps << QStringLiteral("exit %1").arg(code); }});

    // Neither cancel nor dismiss runs an ending step, hides the window or drops photos. Each still
    // records its prompt, which gives two in all.
    for (auto answer : {DialogHost::Answer::Cancelled, DialogHost::Answer::Dismissed}) {
        host.answer = answer;
        page->requestClose();
        EXPECT_TRUE(steps.isEmpty());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(service.imageList().size(), 2);
    }
    ASSERT_EQ(host.prompts.size(), 2);
    EXPECT_EQ(host.prompts[0].message, "Are you sure you want to exit the application?");
    EXPECT_EQ(host.prompts[0].buttonMode, 1);

    host.answer = DialogHost::Answer::Confirmed;
    page->requestClose();
    // On confirmation the shutdown step runs first, then the exit with code 0.
    EXPECT_EQ(steps, QStringList({"shutdown", "exit 0"}));
    EXPECT_FALSE(window->isVisible());
    // The page no longer takes keys once the program is ending.
    service.photoSet().setCurrent(0);
    EXPECT_FALSE(press(page, Qt::Key_Right));
    EXPECT_EQ(service.selectFileIndex(), 0);
}

TEST_F(HomePageTest, EyeFlipsTheFrameVisibilityAndItsIcon) {
    // The eye starts open, and each click flips both the service flag and the icon.
    ASSERT_EQ(page->eyeIcon()->icon(), CommonIcon::Eye);
    QTest::mouseClick(page->eyeIcon(), Qt::LeftButton);
    EXPECT_FALSE(service.showWatermark());
    EXPECT_EQ(page->eyeIcon()->icon(), CommonIcon::EyeOff);
    // No photo selected: the preview stays empty.
    EXPECT_FALSE(service.previewImage.has_value());
    QTest::mouseClick(page->eyeIcon(), Qt::LeftButton);
    EXPECT_TRUE(service.showWatermark());
    EXPECT_EQ(page->eyeIcon()->icon(), CommonIcon::Eye);
}

TEST_F(HomePageTest, ChoosingTraditionalChineseRetitlesEveryPanelAtOnce) {
    // The application root loads the catalog on each notification, as in the program.
    window.reset();
    QuorvelApp root(service);
    page = new AppHomePage(service);
    root.setPage(page);
    root.resize(1270, 950);
    root.show();

    // Replaces the dialog's exec. It picks zh-TW in the language dialog, confirms, and returns the
    // dialog's result. Any other dialog returns 0.
    host.onExec = [](QDialog& dialog) {
        auto* settings = qobject_cast<BasicSettingDialog*>(&dialog);
        if (!settings)
            return 0;
        Q_EMIT settings->languageDropdown()->changed(QStringLiteral("zh-TW"));
        settings->confirmButton()->click();
        return settings->result();
    };
    QTest::mouseClick(page->settingsIcon(), Qt::LeftButton);

    ASSERT_EQ(host.execCalls, 1);
    // The confirmed choice reaches the service as a Taiwan locale, and all five panel titles
    // follow it.
    EXPECT_EQ(service.systemLocale().territory(), QLocale::Taiwan);
    EXPECT_EQ(page->basicInfoPanel()->title(), QString::fromUtf8("基礎屬性"));
    EXPECT_EQ(page->exportPanel()->title(), QString::fromUtf8("匯入匯出設定"));
    EXPECT_EQ(page->borderPanel()->title(), QString::fromUtf8("邊框配置"));
    EXPECT_EQ(page->templatePanel()->title(), QString::fromUtf8("模板設定"));
    EXPECT_EQ(page->photoListPanel()->title(), QString::fromUtf8("照片列表"));
    // Texts inside the panels follow as well.
    auto* exportPanel = page->exportPanel()->findChild<ExportConfiguration*>();
    ASSERT_NE(exportPanel, nullptr);
    // Texts inside a panel follow too, as the select-photo button shows.
    EXPECT_EQ(exportPanel->selectPhotoButton()->text(), QString::fromUtf8("選擇照片"));
}

TEST_F(HomePageTest, WindowTitleIsExactlyNameAndVersion) {
    window.reset();
    MainWindow main;
    auto* root = new QuorvelApp(service, &main);
    main.setCentralWidget(root);
    main.prepareAndShow();
    // The title is compared as a whole string, so any appended application name would fail it.
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Quorvel 1.0.5"));
    // 1270 x 950 where the screen has room, its work area where it has not.
    const QRect area = main.screen()->availableGeometry();
    // The start size is worked out from the screen's available area, so the test holds on screens
    // of any size.
    EXPECT_EQ(main.size(), WindowPlacement::startSize(area));
    EXPECT_EQ(main.minimumSize(), WindowPlacement::kMinimumSize);
    // A maximum width above 1270 shows that the window is not fixed at its start size.
    EXPECT_GT(main.maximumWidth(), 1270);
    // Qt appends an application display name, once one is set, to every
    // window title the platform shows; none may be set.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

// The window comes back where it was and as large as it was (within its
// screen); hiding it, as the confirmed close does, writes that down.
TEST_F(HomePageTest, TheWindowsSizeAndPlaceAreRememberedAcrossRuns) {
    window.reset();
    // With the settings file removed, the first window starts with nothing remembered.
    QFile::remove(AppSettings::filePath());
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // The window is offset by (7, 9) inside the work area and made 13 by 11 larger than the
    // minimum, so it differs from every default.
    const QRect chosen(area.topLeft() + QPoint(7, 9), WindowPlacement::kMinimumSize + QSize(13, 11));
    {
        MainWindow first;
        first.prepareAndShow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
        first.setGeometry(chosen);
        QCoreApplication::processEvents();
        first.hide();
    }
    const std::optional<AppSettings::WindowState> kept = AppSettings::windowState();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->geometry, chosen);
    EXPECT_EQ(kept->screen, screen->name());
    EXPECT_FALSE(kept->maximized);
    // The test screen may be smaller than the window: what comes back is the
    // remembered window as its screen holds it.
    const WindowPlacement::Placement expected =
        WindowPlacement::place({{screen->geometry().size(), area, screen->name()}}, 0, QPoint(-1, -1),
                               WindowPlacement::Remembered{kept->screen, kept->geometry, kept->maximized});
    MainWindow second;
    second.prepareAndShow();
    EXPECT_EQ(second.geometry(), expected.geometry);
    // Height and y are compared directly as well, to show that the remembered values were used and
    // not the start size.
    EXPECT_EQ(second.geometry().height(), chosen.height()) << "the remembered size, not the start size";
    EXPECT_EQ(second.geometry().y(), chosen.y());
    second.hide();
    // Removes the file again, so no later test starts with a remembered window.
    QFile::remove(AppSettings::filePath());
}

// Below the panels' own height the side columns scroll; the photo strip stays
// whole at the bottom of the smallest window.
TEST_F(HomePageTest, TheSmallestWindowKeepsThePhotoStripAndScrollsTheColumns) {
    // At the minimum size the photo strip keeps its full height and ends inside the margin, while
    // the left column scrolls.
    window->resize(WindowPlacement::kMinimumSize);
    QCoreApplication::processEvents();
    const QRect strip = page->photoListPanel()->geometry();
    EXPECT_EQ(strip.height(), AppHomePage::photoListHeight);
    EXPECT_LE(strip.bottom(), page->height() - AppHomePage::margin);
    EXPECT_GT(page->leftColumn()->verticalScrollBar()->maximum(), 0) << "the export panel is reachable";
    // The export panel keeps its height inside the scrolled column.
    EXPECT_EQ(page->exportPanel()->height(), AppHomePage::exportHeight);
    // With room enough nothing scrolls.
    window->resize(1270, 950);
    QCoreApplication::processEvents();
    // At the default size neither column has anything to scroll.
    EXPECT_EQ(page->leftColumn()->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(page->rightColumn()->verticalScrollBar()->maximum(), 0);
}

TEST_F(HomePageTest, LanguageDialogCancelChangesNothing) {
    // The dialog must open on zh-CN. The switch to en is then cancelled, which leaves the service
    // locale as it was.
    service.setSystemLocale(QLocale(QStringLiteral("zh_CN")));
    host.onExec = [](QDialog& dialog) {
        auto* settings = qobject_cast<BasicSettingDialog*>(&dialog);
        EXPECT_EQ(settings->chosenLanguage(), "zh-CN");
        Q_EMIT settings->languageDropdown()->changed(QStringLiteral("en"));
        settings->cancelButton()->click();
        return settings->result();
    };
    page->openSettings();
    EXPECT_EQ(host.execCalls, 1);
    EXPECT_EQ(service.systemLocale(), QLocale(QStringLiteral("zh_CN")));
}

TEST(BasicSettingDialogChoice, StartsFromTheInterfaceLocale) {
    const QList<DropdownOption> options{{"English", "en"}, {"Simplified", "zh-CN"}, {"Taiwan", "zh-TW"}};
    struct Case {
        const char* locale;
        const char* option;
    };
    // zh_HK is expected to map to zh-TW, and both fr_FR and en_GB to map to en.
    for (const Case& c : {Case{"zh_CN", "zh-CN"}, Case{"zh_TW", "zh-TW"}, Case{"en_US", "en"},
                          Case{"zh_HK", "zh-TW"}, Case{"fr_FR", "en"}, Case{"en_GB", "en"}}) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(BasicSettingDialog::optionForLocale(QLocale(QString::fromLatin1(c.locale)), options),
                  c.option);
    }
    // Going the other way, zh-TW gives a Taiwan locale and en gives an English one.
    EXPECT_EQ(BasicSettingDialog::localeForOption("zh-TW"), QLocale(QLocale::Chinese, QLocale::Taiwan));
    EXPECT_EQ(BasicSettingDialog::localeForOption("en").language(), QLocale::English);
}

// A file that is no photo at all and a damaged photo: their tiles and the
// preview say they could not be read (never "Loading" for ever), the tile's
// tooltip and the preview tell why, and the end of the import counts them.
TEST_F(HomePageTest, UnreadablePhotosSaySoAndTheImportCountsThem) {
    const QString fake = touch("fake.jpg");
    service.loadSelectedFiles({photo("Canon_40D.jpg"), fake, photo("corrupted.jpg")});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !service.processingThumbnail() && !host.prompts.isEmpty(); }, 60000));
    ASSERT_EQ(host.prompts.size(), 1);
    // Two of the three files fail, and the prompt uses button mode 2.
    EXPECT_EQ(host.prompts[0].message, "Photos that could not be read: 2");
    EXPECT_EQ(host.prompts[0].buttonMode, 2);

    ASSERT_EQ(service.imageList().size(), 3);
    EXPECT_FALSE(service.imageList()[0]->thumbnail.unreadable());
    EXPECT_TRUE(service.imageList()[1]->thumbnail.unreadable());
    EXPECT_TRUE(service.imageList()[2]->thumbnail.unreadable());

    auto* strip = page->photoListPanel()->findChild<QListView*>();
    ASSERT_TRUE(strip);
    const QString tip = strip->model()->data(strip->model()->index(1, 0), Qt::ToolTipRole).toString();
    // The tooltip for row 1 begins with the file name, a newline and the sentence. Being longer
    // than that prefix proves a reason follows.
    EXPECT_TRUE(tip.startsWith("fake.jpg\nThis photo could not be read: ")) << tip.toStdString();
    EXPECT_GT(tip.size(), QStringLiteral("fake.jpg\nThis photo could not be read: ").size())
        << "with the reason";
    // A readable photo has no tooltip at all, so the value is null rather than empty.
    EXPECT_TRUE(strip->model()->data(strip->model()->index(0, 0), Qt::ToolTipRole).isNull());

    auto* editor = page->findChild<PhotoEditor*>();
    ASSERT_TRUE(editor);
    // The first, readable photo is shown, so the editor has no message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.rendering(); }, 30000));
    EXPECT_EQ(editor->message(), QString()) << "the readable photo is shown";
    for (int index : {1, 2}) {
        // Selecting each unreadable photo makes the preview show the sentence followed by that
        // photo's own error text.
        service.setSelectFileIndex(index);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !service.rendering(); }, 30000));
        const QString reason = service.imageList()[index]->thumbnail.error.text();
        EXPECT_EQ(editor->message(), "This photo could not be read\n" + reason) << index;
    }
    // A Chinese window says the reason in Chinese too, in the preview and
    // in the tile's tooltip.
    ASSERT_EQ(service.imageList()[2]->thumbnail.error, Reason(Reason::Key::photoDamaged));
    S::load(QLocale(QLocale::Chinese, QLocale::China));
    service.notifyListeners();
    EXPECT_EQ(editor->message(), QStringLiteral("无法读取这张照片\n照片已损坏"));
    EXPECT_EQ(strip->model()->data(strip->model()->index(2, 0), Qt::ToolTipRole).toString(),
              QStringLiteral("corrupted.jpg\n无法读取这张照片: 照片已损坏"));
    // English is loaded back, so later tests read English texts.
    S::load(QLocale(QLocale::English));
}

// In English every row label of the panels fits its column on one line, the
// template box shows the whole template name, its list and the logo list are
// wide enough for their longest entries, and the long logo list shows its
// scroll bar.
TEST_F(HomePageTest, LabelsAndDropdownsShowTheirWholeTexts) {
    service.loadSelectedFiles({photo("gps-DSCN0010.jpg")});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !service.processingThumbnail() && service.getSelectItem(); }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.rendering(); }, 30000));
    QApplication::processEvents();

    QStringList checked;
    for (CommonPanel* panel :
         {page->basicInfoPanel(), page->exportPanel(), page->borderPanel(), page->templatePanel()}) {
        for (QLabel* label : panel->findChildren<QLabel*>()) {
            QString text = label->text();
            // Zero-width spaces are taken out before measuring and comparing, so only the visible
            // text counts.
            text.remove(QChar(0x200B));
            // Only word-wrapping labels that end in a colon and have been laid out with a positive
            // width are treated as row labels.
            if (!label->wordWrap() || !text.endsWith(':') || label->width() <= 0)
                continue;
            checked << text;
            EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->width()) << text.toStdString();
        }
    }
    // These labels must be among those checked, so the filter cannot quietly skip them.
    for (const char* wanted : {"Camera Manufacturer:", "Focal Length (mm):", "Save Location:",
                               "Template options:", "Font Family:", "Letter spacing:"})
        EXPECT_TRUE(checked.contains(QString::fromLatin1(wanted))) << wanted;

    auto* templates = page->templatePanel()->findChild<CommonDropdown*>();
    ASSERT_TRUE(templates);
    EXPECT_GE(templates->width(), templates->widthForLongestLabel());
    for (CommonDropdown* dropdown : {templates, page->borderPanel()->findChild<CommonDropdown*>()}) {
        // The popup is opened so that its view has a real width to measure.
        dropdown->showPopup();
        int widest = 0;
        for (const DropdownOption& option : dropdown->options())
            widest = std::max(widest, dropdown->view()->fontMetrics().horizontalAdvance(option.label));
        // The list's view must fit the widest entry plus a margin on each side.
        EXPECT_GE(dropdown->view()->width(), widest + 2 * 14) << dropdown->currentText().toStdString();
        // Only a list with more entries than it shows at once must show its scroll bar.
        if (dropdown->count() > dropdown->maxVisibleItems()) {
            EXPECT_TRUE(dropdown->view()->verticalScrollBar()->isVisible());
        }
        dropdown->hidePopup();
    }
}

namespace {

// A home page made once the user's preset "Seven" exists: its file brings
// seven custom texts, two more than a frame holds.
class CutInputTest : public HomePageFixture {
protected:
    void SetUp() override {
        // The preset file is written before HomePageFixture::SetUp, so it exists before the page
        // is made.
        ASSERT_TRUE(QDir().mkpath(FramePresets::folder()));
        QJsonArray texts;
        // Seven texts, two more than a frame holds.
        for (int i = 1; i <= 7; ++i)
            texts.append(QJsonObject{{"type", "common"}, {"text", QStringLiteral("text %1").arg(i)}});
        presetPath = FramePresets::folder() + QStringLiteral("/seven.json");
        QFile file(presetPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"version", 1},
                                             {"name", "Seven"},
                                             {"template", "templateBottomNormal"},
                                             {"customTexts", texts}})
                       .toJson());
        file.close();
        HomePageFixture::SetUp();
    }
    void TearDown() override {
        // The page goes first, then the preset file and the name table, so no later test reads
        // them.
        HomePageFixture::TearDown();
        QFile::remove(presetPath);
        QFile::remove(NameOverrides::filePath());
    }

    ImageDetailInfoPtr importOne(const QString& name) {
        service.loadSelectedFiles({copyPhoto("Canon_40D.jpg", name)});
        // Returns null on timeout, which the caller's ASSERT_TRUE then reports.
        if (!QTest::qWaitFor([&] { return !service.processingThumbnail() && service.getSelectItem(); },
                             30000))
            return nullptr;
        return service.getSelectItem();
    }

    QString presetPath;
};

} // namespace

// Input cut short is said in the window, not only in the log: over the
// preview, once, in the window's language. A preset of seven custom texts is
// applied with five; a name table longer than the program reads is cut.
TEST_F(CutInputTest, CutPresetsAndNameTablesAreShownOnceOverThePreview) {
    PreviewNotice* notice = page->notice();
    ASSERT_TRUE(notice);
    ASSERT_TRUE(importOne("a.jpg"));
    // A normal import shows no notice. Its text is printed if one appears anyway.
    EXPECT_FALSE(notice->isVisible()) << notice->text().toStdString();

    auto* templates = page->templatePanel()->findChild<TemplateSettings*>();
    ASSERT_TRUE(templates);
    Q_EMIT templates->presetDropdown()->changed(QStringLiteral("Seven"));
    // The applied preset is cut to maxPerFrame custom texts, and the notice gives both counts, 7
    // and 5.
    EXPECT_EQ(service.getSelectItem()->borderSettingInfo.customTextList.size(), CustomText::maxPerFrame);
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), "The preset " + presetPath + ": it has 7 custom texts; the first 5 are used");
    // A top of 12 places the notice across the top of the preview.
    EXPECT_EQ(notice->geometry().top(), 12) << "across the top of the preview";

    // Worded again when the language changes while it is shown.
    S::load(QLocale(QLocale::Chinese, QLocale::China));
    service.notifyListeners();
    EXPECT_EQ(notice->text(),
              QStringLiteral("预设 ") + presetPath + QStringLiteral("：它有 7 个自定义文字，只使用前 5 个"));

    // A click takes it away; the same preset again says nothing new.
    QTest::mouseClick(notice, Qt::LeftButton);
    EXPECT_FALSE(notice->isVisible());
    // Switching to the default preset and back to Seven cuts the same input again, but it is said
    // only once.
    Q_EMIT templates->presetDropdown()->changed(FramePreset::defaultName());
    Q_EMIT templates->presetDropdown()->changed(QStringLiteral("Seven"));
    EXPECT_FALSE(notice->isVisible());

    // The name table is read at each import: cut, it is said at the first.
    QJsonArray names;
    // The loop runs from 0 to maxEntries inclusive, which writes one entry more than the limit:
    // 10001 for a limit of 10000, as the expected text says.
    for (int i = 0; i <= NameOverrides::maxEntries; ++i)
        names.append(QJsonObject{{"from", QStringLiteral("Camera %1").arg(i)}, {"to", QString::number(i)}});
    QFile table(NameOverrides::filePath());
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write(QJsonDocument(QJsonObject{{"version", 1}, {"overrides", names}}).toJson());
    table.close();
    // The import of b reads the table and finds it too long.
    ASSERT_TRUE(importOne("b.jpg"));
    ASSERT_TRUE(notice->isVisible());
    // The notice is in Chinese because the Chinese texts loaded earlier in the test are still in
    // use.
    EXPECT_EQ(notice->text(), NameOverrides::filePath() +
                                  QStringLiteral(" 中有 10001 个名称，只使用前 10000 个，其余的已忽略"));
    QTest::mouseClick(notice, Qt::LeftButton);
    // The table is read again at the next import, but the same cut is not shown a second time.
    ASSERT_TRUE(importOne("c.jpg"));
    EXPECT_FALSE(notice->isVisible());
}
