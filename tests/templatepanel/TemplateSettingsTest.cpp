/*
 * Exercises the template panel against a PhotoService holding three photo records whose files
 * cannot be read, so their renders fail early and each test sees only what the panel itself
 * changed. A test dialog host takes every prompt and records its messages and button modes for the
 * assertions. The tests drive the panel the way a user would, through dropdown signals, key
 * presses and mouse clicks. They then check the current photo's template settings, the other
 * photos, and the panel's widgets. Teardown destroys the panel first, then waits for the pending
 * renders to settle while the service still exists.
 */
#include "ui/panels/TemplateSettings.h"

#include "core/i18n/S.h"
#include "core/layouts/LayoutLibrary.h"
#include "core/photos/PhotoService.h"
#include "core/presets/FramePresets.h"
#include "support/TestDialogHost.h"
#include "support/TestPhotos.h"
#include "support/Wait.h"
#include "ui/dialogs/DialogHost.h"
#include "ui/widgets/CommonButton.h"
#include "ui/widgets/CommonDropdown.h"
#include "ui/widgets/CommonTwoCellRow.h"
#include "ui/widgets/IconWithHoverEffect.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A layout option's checkbox is there and shown.
bool optionShown(const TemplateSettings& panel, const QString& id) {
    // The pointer is checked first, so an id the panel has no checkbox for reads as not shown
    // rather than being dereferenced.
    return panel.optionBox(id) && panel.optionBox(id)->isVisible();
}

// Layout keys as stored in _selectValue. A record that was never changed is expected to keep
// bottom.
const QString bottom = QStringLiteral("templateBottomNormal");
const QString around = QStringLiteral("templateAroundBoder");
const QString blur = QStringLiteral("templateGaussianBlur");

// A photo without a known size: renders of it fail before any layout, so the
// component lists show exactly what the panel itself did to them.
ImageDetailInfoPtr photo(const QString& name) {
    // The path names a folder the tests never create, and the entity is default-built, so the
    // record has neither a file nor a size.
    return std::make_shared<ImageDetailInfo>(QStringLiteral("/nowhere/%1.jpg").arg(name), PhotoBasicEntity{},
                                             ImageThumbnail{});
}

TextWatermarkPtr text(const QString& key, QPointF position = QPointF(50, 50)) {
    // The key also serves as the text's content. The default position is (50, 50), so only texts
    // that were deliberately moved differ from it.
    return std::make_shared<TextWatermark>(key, TextStyle{}, key, position);
}

// Gives a photo a laid-out frame with one moved text and one custom text.
void decorate(const ImageDetailInfoPtr& item) {
    TemplateSettingInfo& settings = item->templateSettingInfo;
    // The cameraBrand text sits at (412, 37), away from the default, so a test can tell whether a
    // kept text also kept its position.
    settings.textWatermarkList = {text(QStringLiteral("cameraBrand"), QPointF(412, 37)),
                                  text(QStringLiteral("customText_1"))};
    // One logo and one line let the tests count whether these lists were cleared or kept.
    settings.logoPaintInfoList = {std::make_shared<LogoPaintInfo>()};
    settings.lineInfoList = {std::make_shared<LineInfo>()};
    item->borderSettingInfo.customTextList = {
        CustomText{QStringLiteral("common"), QStringLiteral("Mine"), 1}};
}

class TemplatePanel : public ::testing::Test {
protected:
    void SetUp() override {
        // Every prompt goes to the test host, whose answer the tests set and whose records they
        // read. TearDown unsets it again.
        DialogHost::setInstance(&host);
        first = photo(QStringLiteral("first"));
        current = photo(QStringLiteral("current"));
        third = photo(QStringLiteral("third"));
        // Index 1 makes the middle record current, so the first and third records stand for the
        // other photos that must stay untouched.
        putPhotos(service, {first, current, third}, 1);
        // The panel is made only once the photos and the current index are in place.
        panel = std::make_unique<TemplateSettings>(service);
        // 350 is the width the home page gives each side column.
        panel->resize(350, 150);
        panel->show();
    }
    void TearDown() override {
        // The panel is destroyed before the event loop below runs, so no slot of it is called
        // during the wait.
        panel.reset();
        // Let the failed renders' continuations run while the service lives.
        EXPECT_TRUE(waitUntil([this] { return !service.rendering(); }));
        DialogHost::setInstance(nullptr);
    }

    void choose(const QString& key) {
        CommonDropdown* dropdown = panel->templateDropdown();
        // findData looks up the entry whose data is the layout key. The assertion below reports
        // the key when the result is -1, meaning the dropdown does not offer that layout.
        const int index = dropdown->findData(key);
        ASSERT_GE(index, 0) << key.toStdString();
        // What the dropdown's list reports when the user picks an entry.
        Q_EMIT dropdown->activated(index);
    }

    TestDialogHost host;
    PhotoService service;
    ImageDetailInfoPtr first, current, third;
    std::unique_ptr<TemplateSettings> panel;
};

TEST_F(TemplatePanel, AnotherTemplateDropsTheFrameLayoutAndCustomTextsWithoutAsking) {
    decorate(current);
    // The keyboard choice goes through the same path as a pick in the list.
    panel->templateDropdown()->setFocus();
    // Down moves from the bottom entry to the next one, which the assertions expect to be the
    // around template. Because the frame was decorated first, the switch must discard every placed
    // component and custom text.
    QTest::keyClick(panel->templateDropdown(), Qt::Key_Down);

    const TemplateSettingInfo& settings = current->templateSettingInfo;
    EXPECT_EQ(settings._selectValue, around);
    // _selectValue and selectOption must agree after the switch.
    ASSERT_TRUE(settings.selectOption.has_value());
    EXPECT_EQ(settings.selectOption->value, around);
    EXPECT_TRUE(settings.textWatermarkList.isEmpty());
    EXPECT_TRUE(settings.logoPaintInfoList.isEmpty());
    EXPECT_TRUE(settings.lineInfoList.isEmpty());
    EXPECT_TRUE(current->borderSettingInfo.customTextList.isEmpty());
    // No prompt was raised, because a template change discards the frame without asking.
    EXPECT_TRUE(host.messages().isEmpty());
    EXPECT_EQ(panel->templateDropdown()->currentText(),
              LayoutLibrary::find(around).displayName(S::defaultLocaleName()));
    // The other photos are left alone.
    EXPECT_EQ(first->templateSettingInfo._selectValue, bottom);
}

TEST_F(TemplatePanel, SameTemplateKeepsMovedAndCustomTexts) {
    decorate(current);
    // Keeping the pointer lets the test check that the very same text object survives, not just an
    // equal one.
    const TextWatermarkPtr moved = current->templateSettingInfo.textWatermarkList.first();
    // Choosing the template the photo already has must leave its components alone.
    choose(bottom);

    const TemplateSettingInfo& settings = current->templateSettingInfo;
    EXPECT_EQ(settings._selectValue, bottom);
    ASSERT_EQ(settings.textWatermarkList.size(), 2);
    EXPECT_EQ(settings.textWatermarkList.first(), moved);
    // The moved text keeps the position decorate gave it.
    EXPECT_EQ(moved->position, QPointF(412, 37));
    EXPECT_EQ(settings.logoPaintInfoList.size(), 1);
    EXPECT_EQ(settings.lineInfoList.size(), 1);
    EXPECT_EQ(current->borderSettingInfo.customTextList.size(), 1);
}

TEST_F(TemplatePanel, BlurOptionsShowOnlyForTheBlurTemplate) {
    // Defaults under the bottom template: the options row and the text-and-logo box are shown and
    // checked, and no blur option exists yet.
    EXPECT_TRUE(panel->optionsRow()->isVisible());
    EXPECT_TRUE(panel->textAndLogoBox()->isVisible());
    EXPECT_TRUE(panel->textAndLogoBox()->isChecked());
    EXPECT_FALSE(optionShown(*panel, QStringLiteral("gaussShootDateTime")));
    EXPECT_FALSE(optionShown(*panel, QStringLiteral("gaussLensParameters")));

    // At once, before any render has finished: defaults of a photo that never
    // had them changed.
    choose(blur);
    EXPECT_TRUE(optionShown(*panel, QStringLiteral("gaussShootDateTime")));
    EXPECT_TRUE(optionShown(*panel, QStringLiteral("gaussLensParameters")));
    // A photo that never had these options set gets date off and lens on. This is the same pair
    // the apply-to-all test expects for a non-blur template.
    EXPECT_FALSE(panel->optionBox(QStringLiteral("gaussShootDateTime"))->isChecked());
    EXPECT_TRUE(panel->optionBox(QStringLiteral("gaussLensParameters"))->isChecked());

    // The checkboxes sit side by side or wrap, never overlapping, inside the row.
    const QList<QCheckBox*> boxes{panel->textAndLogoBox(),
                                  panel->optionBox(QStringLiteral("gaussShootDateTime")),
                                  panel->optionBox(QStringLiteral("gaussLensParameters"))};
    for (int i = 0; i < boxes.size(); ++i) {
        // geometry is in parent coordinates, so it is compared against the parent's own rect.
        EXPECT_TRUE(boxes[i]->parentWidget()->rect().contains(boxes[i]->geometry())) << i;
        for (int j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i]->geometry().intersects(boxes[j]->geometry())) << i << " " << j;
    }

    // Selecting a photo with another template hides them again.
    service.photoSet().setCurrent(0);
    // After the current index moves to the first photo, which still has the bottom template,
    // notifyListeners makes the panel refresh.
    service.notifyListeners();
    EXPECT_FALSE(optionShown(*panel, QStringLiteral("gaussShootDateTime")));
    EXPECT_FALSE(optionShown(*panel, QStringLiteral("gaussLensParameters")));
}

TEST_F(TemplatePanel, BlurOptionsSetTheFlagAndLetTheFourStandardTextsBePlacedAfresh) {
    struct Case {
        const char* name;
        QString option;
    };
    const Case cases[] = {
        {"shooting date", QStringLiteral("gaussShootDateTime")},
        {"lens parameters", QStringLiteral("gaussLensParameters")},
    };
    // The blur template is chosen once, and each case below rewrites the text list itself.
    choose(blur);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateSettingInfo& settings = current->templateSettingInfo;
        const TextWatermarkPtr custom = text(QStringLiteral("customText_3"));
        // Four standard texts and one custom text. After the click only the custom one may remain,
        // and it is compared by pointer.
        settings.textWatermarkList = {
            text(QStringLiteral("cameraBrand")), text(QStringLiteral("cameraModel")), custom,
            text(QStringLiteral("rightInfo")), text(QStringLiteral("shootDateTime"))};
        // The first case runs on defaults and the second on whatever the first left, so the test
        // reads the value first and expects it to flip either way.
        const bool before = settings.option(c.option);
        int notified = 0;
        // Counts changed signals raised by the click only. The connection is dropped right after
        // the click, so later cases are not counted.
        auto connection = QObject::connect(&service, &PhotoService::changed, [&] { ++notified; });

        QTest::mouseClick(panel->optionBox(c.option), Qt::LeftButton);
        QObject::disconnect(connection);

        EXPECT_EQ(settings.option(c.option), !before);
        EXPECT_EQ(panel->optionBox(c.option)->isChecked(), !before);
        // QList of shared pointers compares element by element by address, so the one survivor
        // must be the very custom object created above.
        EXPECT_EQ(settings.textWatermarkList, QList<TextWatermarkPtr>{custom});
        EXPECT_GE(notified, 1);
        // Toggling an option never switches the template away from blur.
        EXPECT_EQ(settings._selectValue, blur);
    }
}

TEST_F(TemplatePanel, TextAndLogoSwitchKeepsThePlacedComponents) {
    decorate(current);
    // The first click clears the flag but leaves both placed texts in place.
    QTest::mouseClick(panel->textAndLogoBox(), Qt::LeftButton);
    EXPECT_FALSE(current->templateSettingInfo.showTemplateTextAndLogo);
    EXPECT_FALSE(panel->textAndLogoBox()->isChecked());
    EXPECT_EQ(current->templateSettingInfo.textWatermarkList.size(), 2);

    // A second click sets the flag again.
    QTest::mouseClick(panel->textAndLogoBox(), Qt::LeftButton);
    EXPECT_TRUE(current->templateSettingInfo.showTemplateTextAndLogo);
}

TEST_F(TemplatePanel, ApplyToAllAsksFirstThenResetsTheOtherPhotosOnly) {
    struct Case {
        const char* name;
        QString key;
        // The other photos' blur options afterwards.
        bool lens;
        bool date;
    };
    // The blur template passes its options on; the others give the defaults.
    const Case cases[] = {{"blur", blur, false, true}, {"around", around, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const ImageDetailInfoPtr& item : {first, current, third}) {
            // Each case starts all three photos from fresh settings with lens set on and a
            // decorated frame, so any reset of the others shows.
            item->templateSettingInfo = TemplateSettingInfo();
            item->templateSettingInfo.layoutOptions[QStringLiteral("gaussLensParameters")] = true;
            decorate(item);
        }
        TemplateSettingInfo& mine = current->templateSettingInfo;
        // These are the values apply-to-all may pass on: the template key, the two blur options
        // and the text-and-logo flag.
        mine.setSelectTemplateValue(c.key);
        mine.layoutOptions[QStringLiteral("gaussLensParameters")] = false;
        mine.layoutOptions[QStringLiteral("gaussShootDateTime")] = true;
        mine.showTemplateTextAndLogo = false;
        // Makes the panel show the current photo's new template.
        service.notifyListeners();

        // Cancel and closing the prompt change nothing.
        for (DialogHost::Answer answer : {DialogHost::Answer::Cancelled, DialogHost::Answer::Dismissed}) {
            // After both the cancel and the dismiss answers, the first photo keeps bottom and the
            // third keeps its custom text.
            host.answer = answer;
            QTest::mouseClick(panel->applyAllButton(), Qt::LeftButton);
            EXPECT_EQ(first->templateSettingInfo._selectValue, bottom);
            EXPECT_EQ(third->borderSettingInfo.customTextList.size(), 1);
        }
        host.answer = DialogHost::Answer::Confirmed;
        // Drops the records of the two refused attempts, so the check below sees only this click's
        // prompt.
        host.prompts.clear();
        QTest::mouseClick(panel->applyAllButton(), Qt::LeftButton);
        EXPECT_EQ(host.messages(), QStringList{S::current().messageApplyToAll()});
        EXPECT_EQ(host.modes(), QList<int>{1});

        for (const ImageDetailInfoPtr& other : {first, third}) {
            const TemplateSettingInfo& settings = other->templateSettingInfo;
            EXPECT_EQ(settings._selectValue, c.key);
            EXPECT_TRUE(settings.textWatermarkList.isEmpty());
            EXPECT_TRUE(settings.logoPaintInfoList.isEmpty());
            EXPECT_TRUE(settings.lineInfoList.isEmpty());
            EXPECT_TRUE(other->borderSettingInfo.customTextList.isEmpty());
            // The cleared text-and-logo flag of the current photo reaches the others as well.
            EXPECT_FALSE(settings.showTemplateTextAndLogo);
            EXPECT_EQ(settings.option(QStringLiteral("gaussLensParameters")), c.lens);
            EXPECT_EQ(settings.option(QStringLiteral("gaussShootDateTime")), c.date);
        }
        // The current photo keeps its frame layout and custom texts.
        EXPECT_EQ(mine._selectValue, c.key);
        // The current photo keeps its two texts, one line, one custom text and its own lens
        // setting.
        EXPECT_EQ(mine.textWatermarkList.size(), 2);
        EXPECT_EQ(mine.lineInfoList.size(), 1);
        EXPECT_EQ(current->borderSettingInfo.customTextList.size(), 1);
        EXPECT_FALSE(mine.option(QStringLiteral("gaussLensParameters")));
    }
}

TEST_F(TemplatePanel, InfoIconOnlyShowsTheWarning) {
    decorate(current);
    // The info icon raises a prompt in button mode 2, and it leaves both the texts and the custom
    // texts untouched.
    QTest::mouseClick(panel->infoIcon(), Qt::LeftButton);
    EXPECT_EQ(host.messages(), QStringList{S::current().messageChangeTemplateInfo()});
    EXPECT_EQ(host.modes(), QList<int>{2});
    EXPECT_EQ(current->templateSettingInfo.textWatermarkList.size(), 2);
    EXPECT_EQ(current->borderSettingInfo.customTextList.size(), 1);
}

// The preset row names the preset the current photo was given: another
// photo that was given none does not show the one chosen last.
TEST_F(TemplatePanel, PresetRowShowsThePresetOfTheCurrentPhoto) {
    // A saved preset named Street that carries the around template. It is removed at the end of
    // the test.
    FramePreset street = FramePresets::builtInDefault();
    street.name = QStringLiteral("Street");
    street.templateKey = around;
    QString error;
    ASSERT_TRUE(FramePresets::save(street, &error)) << error.toStdString();
    // A panel that knows the saved preset.
    panel = std::make_unique<TemplateSettings>(service);
    CommonDropdown* presets = panel->presetDropdown();
    // Nothing is shown before any preset has been chosen.
    EXPECT_EQ(presets->value(), QString());

    // Emitting changed stands in for a user's pick. It sets the current photo's template to
    // around.
    Q_EMIT presets->changed(QStringLiteral("Street"));
    EXPECT_EQ(current->templateSettingInfo._selectValue, around);
    EXPECT_EQ(presets->value(), "Street");

    const struct {
        ImageDetailInfoPtr photo;
        int index;
        const char* shown;
    } steps[] = {{first, 0, ""}, {current, 1, "Street"}, {third, 2, ""}};
    for (const auto& step : steps) {
        service.photoSet().setCurrent(step.index);
        service.notifyListeners();
        EXPECT_EQ(presets->value(), QString::fromLatin1(step.shown)) << step.index;
        EXPECT_EQ(panel->chosenPreset(), QString::fromLatin1(step.shown)) << step.index;
    }
    // Undoing the choice takes the name back with the frame.
    service.photoSet().setCurrent(1);
    // Undo runs with the middle photo current, and it must clear the name along with the frame.
    service.undo();
    service.notifyListeners();
    EXPECT_EQ(presets->value(), QString());
    // Removing the preset keeps its file out of later tests.
    ASSERT_TRUE(FramePresets::remove(QStringLiteral("Street"), &error)) << error.toStdString();
}

// Runs without the fixture, on a service that holds no photos at all.
TEST(TemplatePanelWithoutPhotos, ShowsTheDefaultsGreyedAndChangesNothing) {
    TestDialogHost host;
    DialogHost::setInstance(&host);
    PhotoService service;
    // A 4x3 frame is set as the preview, so the test can see it being cleared.
    service.previewImage = PreviewImage::ofFrame(QImage(4, 3, QImage::Format_RGB32), QSize(40, 30));
    TemplateSettings panel(service);
    panel.resize(350, 150);
    panel.show();

    // Before the first import: the template a new photo gets, greyed.
    EXPECT_FALSE(panel.isEnabled());
    // Entry 0 is expected to be the template a new photo gets.
    EXPECT_EQ(panel.templateDropdown()->currentIndex(), 0);
    EXPECT_FALSE(panel.templateDropdown()->currentText().isEmpty());
    EXPECT_TRUE(panel.optionsRow()->isVisible());
    EXPECT_TRUE(panel.applyAllButton()->isVisible());

    QTest::mouseClick(panel.applyAllButton(), Qt::LeftButton);
    // With no photos, apply-to-all raises no prompt.
    EXPECT_EQ(host.messages().size(), 0);

    // A choice with nothing selected only clears the preview.
    Q_EMIT panel.templateDropdown()->activated(2);
    EXPECT_FALSE(service.previewImage.has_value());
    // Unset before the local host goes out of scope.
    DialogHost::setInstance(nullptr);
}

TEST_F(TemplatePanel, LanguageSwitchRefreshesTheSameControls) {
    // The box and the dropdown are kept as pointers, so the test can show after the switch that
    // the same widgets were refreshed.
    choose(blur);
    QCheckBox* box = panel->optionBox(QStringLiteral("gaussLensParameters"));
    CommonDropdown* dropdown = panel->templateDropdown();
    const QString englishLabel = panel->optionsRow()->label();
    const QString englishTemplate = dropdown->currentText();

    S::load(QLocale(QLocale::Chinese, QLocale::China));
    // Changing the service's locale is what the panel reacts to. The expected label is the loaded
    // template-settings label with a colon.
    service.setSystemLocale(QLocale(QLocale::Chinese, QLocale::China));
    const S& s = S::current();
    EXPECT_EQ(panel->optionsRow()->label(), s.labelTemplateSettings() + QLatin1Char(':'));
    EXPECT_NE(panel->optionsRow()->label(), englishLabel);
    const Layout blurLayout = LayoutLibrary::find(blur);
    // The dropdown is expected to show the layout's display name for the default locale name, and
    // it must differ from the English text taken earlier.
    EXPECT_EQ(dropdown->currentText(), blurLayout.displayName(S::defaultLocaleName()));
    EXPECT_NE(dropdown->currentText(), englishTemplate);
    EXPECT_EQ(box->text(),
              blurLayout.optionLabel(QStringLiteral("gaussLensParameters"), S::defaultLocaleName()));
    EXPECT_EQ(panel->applyAllButton()->text(), s.applyAll());
    // Refreshed in place: the same widgets, the same choice.
    EXPECT_EQ(panel->optionBox(QStringLiteral("gaussLensParameters")), box);
    EXPECT_EQ(panel->templateDropdown(), dropdown);
    EXPECT_EQ(dropdown->value(), blur);

    // English is loaded back, so later tests in the same process read English texts.
    S::load(QLocale(QLocale::English, QLocale::UnitedStates));
    service.setSystemLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(panel->optionsRow()->label(), englishLabel);
}

} // namespace
