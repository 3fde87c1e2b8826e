/*
 * Checks that each kind of frame edit is exactly one undo step, and that undo and redo move the
 * photo between the same two states. State is judged by summary(), a text of everything the user
 * sees of the frame. Edits reach PhotoService in three ways: setters, recordFrameEdit with a
 * lambda, or captureFrame before changing a placed text by hand and recordFrameChange after.
 * Further tests cover typing that merges into one step until endEditStep or another field, changes
 * back to the old value that leave no step, each photo's own history, apply-to-all undone from the
 * photo where it was chosen, and printing for photos without EXIF.
 */
#include "FrameEditsFixture.h"

#include "core/photos/FrameState.h"

#include <QStringList>

#include <functional>

namespace {

// What the user sees of a photo's frame, as one text: template and options,
// the border texts and logo, the custom texts, and every placed text with its
// place and look.
QString summary(const ImageDetailInfo& photo) {
    const BorderSettingInfo& border = photo.borderSettingInfo;
    const TemplateSettingInfo& frame = photo.templateSettingInfo;
    // The three template options are run together without separators; this is enough to tell
    // states apart as long as only one of them changes per edit.
    QStringList parts{frame._selectValue,
                      QStringLiteral("%1%2%3")
                          .arg(frame.showTemplateTextAndLogo)
                          .arg(frame.option(QStringLiteral("gaussLensParameters")))
                          .arg(frame.option(QStringLiteral("gaussShootDateTime"))),
                      border.selectLogo,
                      border.cameraBrand,
                      border.cameraModel,
                      border.lensModel,
                      border.focalLength,
                      border.shootDateTime};
    for (const CustomText& text : border.customTextList)
        parts << QStringLiteral("custom %1 %2").arg(text.type, text.text);
    for (const TextWatermarkPtr& text : frame.textWatermarkList) {
        // A key that parses as a positive number is a custom text id. It shows as "custom" so the
        // summary does not depend on the id value.
        parts << QStringLiteral("%1=%2 @%3,%4 %5 %6 %7")
                     .arg(text->key.toLongLong() > 0 ? QStringLiteral("custom") : text->key, text->text)
                     .arg(text->position.x())
                     .arg(text->position.y())
                     .arg(text->textStyle.fontFamily)
                     .arg(text->textStyle.bold)
                     .arg(text->textStyle.color.name());
    }
    for (const LogoPaintInfoPtr& logo : frame.logoPaintInfoList)
        parts << QStringLiteral("logo %1").arg(logo->logo.value);
    return parts.join(QLatin1Char('|'));
}

struct EditCase {
    const char* name;
    // Brings the photo where the edit can be made (not part of the step).
    std::function<void(PhotoService&)> prepare;
    std::function<void(PhotoService&)> edit;
};

void moveModelText(PhotoService& service) {
    // The optional is dereferenced without a check, so a photo must be selected; recordFrameChange
    // then records the difference from this capture as one step.
    const std::optional<FrameState> before = service.captureFrame();
    getTextWatermarkListByKey(service.getSelectItem()->templateSettingInfo.textWatermarkList, "cameraModel")
        ->position += QPointF(40, -12);
    service.recordFrameChange(*before, QStringLiteral("Move"));
}

void addCommonText(PhotoService& service) {
    service.addCustomText(QStringLiteral("common"));
}

qint64 firstCustomId(PhotoService& service) {
    return service.getSelectItem()->borderSettingInfo.customTextList.first().id;
}

// prepare runs and settles before steps are counted, so only edit must add exactly one step.
const EditCase editCases[] = {
    {"TypedText", {}, [](PhotoService& s) { s.setBorderText(QStringLiteral("cameraModel"), "EOS forty"); }},
    {"BrandText", {}, [](PhotoService& s) { s.setBorderText(QStringLiteral("cameraBrand"), "Mine"); }},
    {"Logo", {}, [](PhotoService& s) { s.chooseLogo(QStringLiteral("Sony")); }},
    {"Drag", {}, moveModelText},
    {"StyleChange",
     {},
     [](PhotoService& s) {
         const TextWatermarkPtr text = getTextWatermarkListByKey(
             s.getSelectItem()->templateSettingInfo.textWatermarkList, "cameraModel");
         // The three style changes inside the lambda become the single "Style" step.
         s.recordFrameEdit(QStringLiteral("Style"), [&] {
             text->textStyle.fontFamily = QStringLiteral("Helvetica");
             text->textStyle.bold = !text->textStyle.bold;
             text->textStyle.color = QColor(200, 10, 10);
         });
     }},
    {"AddCustomText", {}, addCommonText},
    {"EditCustomText", addCommonText,
     [](PhotoService& s) { s.editCustomText(firstCustomId(s), QStringLiteral("Lake Garda")); }},
    {"DeleteCustomText", addCommonText, [](PhotoService& s) { s.deleteCustomText(firstCustomId(s)); }},
    {"Template", addCommonText,
     [](PhotoService& s) { s.changeTemplate(QStringLiteral("templateGaussianBlur")); }},
    {"TextAndLogoOption", {}, [](PhotoService& s) { s.setShowTemplateTextAndLogo(false); }},
    {"BlurOption", [](PhotoService& s) { s.changeTemplate(QStringLiteral("templateGaussianBlur")); },
     [](PhotoService& s) { s.setLayoutOption(QStringLiteral("gaussShootDateTime"), true); }},
    {"Revert",
     [](PhotoService& s) {
         // Three separate edits give revertBorderSettings something to take back all at once.
         s.setBorderText(QStringLiteral("cameraModel"), "Edited");
         moveModelText(s);
         addCommonText(s);
     },
     [](PhotoService& s) { s.revertBorderSettings(); }},
};

class EveryEdit : public FrameEditsTest, public ::testing::WithParamInterface<EditCase> {};

} // namespace

TEST_P(EveryEdit, IsOneStepThatUndoAndRedoTakeBackAndForth) {
    const EditCase& c = GetParam();
    load({QStringLiteral("Canon_40D.jpg")});
    if (c.prepare) {
        c.prepare(service);
        settle();
    }
    // Counted after prepare, so the steps that prepare added are not part of the check.
    const int stepsBefore = steps();
    const QString before = summary(*photo);

    c.edit(service);
    settle();
    const QString after = summary(*photo);
    // An edit that changed nothing visible would make the undo and redo checks pass without
    // testing anything.
    ASSERT_NE(after, before);
    EXPECT_EQ(steps(), stepsBefore + 1);

    service.undo();
    settle();
    EXPECT_EQ(summary(*photo), before);
    service.redo();
    settle();
    EXPECT_EQ(summary(*photo), after);
    // And back once more: the history survives a full round.
    service.undo();
    settle();
    EXPECT_EQ(summary(*photo), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryEdit, ::testing::ValuesIn(editCases),
                         [](const ::testing::TestParamInfo<EditCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

TEST_F(FrameEditsTest, KeystrokesOfOneFieldEditAreOneStep) {
    load({QStringLiteral("Canon_40D.jpg")});
    const QString original = photo->borderSettingInfo.cameraModel;
    // The three keystrokes end on original+"2" and merge into one step.
    for (const QString& typed : {original + "2", original + "2x", original + "2"})
        service.setBorderText(QStringLiteral("cameraModel"), typed);
    EXPECT_EQ(steps(), 1);
    // Leaving the field ends the edit; typing again is a new step.
    service.endEditStep();
    service.setBorderText(QStringLiteral("cameraModel"), original + "23");
    EXPECT_EQ(steps(), 2);
    // Another field is another step, even without leaving the first.
    service.setBorderText(QStringLiteral("lensModel"), QStringLiteral("50mm"));
    EXPECT_EQ(steps(), 3);

    // The first undo takes back the lens field, the second the "23" typing, leaving original+"2".
    service.undo();
    service.undo();
    settle();
    EXPECT_EQ(photo->borderSettingInfo.cameraModel, original + "2");
    service.undo();
    settle();
    EXPECT_EQ(photo->borderSettingInfo.cameraModel, original);
    // The placed text on the frame follows the undone field, not only the settings.
    EXPECT_EQ(frameText(QStringLiteral("cameraModel"))->text, original);
}

TEST_F(FrameEditsTest, TypingAFieldBackToWhatItHeldLeavesNoStep) {
    load({QStringLiteral("Canon_40D.jpg")});
    const QString original = photo->borderSettingInfo.cameraModel;
    service.setBorderText(QStringLiteral("cameraModel"), original + "x");
    service.setBorderText(QStringLiteral("cameraModel"), original);
    // The merged typing ended where it began, so no step remains at all.
    EXPECT_EQ(steps(), 0);
    EXPECT_FALSE(service.canUndo());
    // Choosing what is already there is no step either.
    service.changeTemplate(photo->templateSettingInfo._selectValue);
    EXPECT_EQ(steps(), 0);
}

TEST_F(FrameEditsTest, EachPhotoKeepsItsOwnHistory) {
    load({QStringLiteral("Canon_40D.jpg"), QStringLiteral("Nikon_D70.jpg")});
    const ImageDetailInfoPtr canon = photo;
    const QString canonModel = canon->borderSettingInfo.cameraModel;
    service.setBorderText(QStringLiteral("cameraModel"), QStringLiteral("First"));
    settle();

    select(1);
    const ImageDetailInfoPtr nikon = photo;
    // canUndo reflects only the selected photo: the first photo's edit is not visible here.
    EXPECT_FALSE(service.canUndo());
    service.setBorderText(QStringLiteral("cameraModel"), QStringLiteral("Second"));
    settle();

    select(0);
    ASSERT_TRUE(service.canUndo());
    service.undo();
    settle();
    EXPECT_EQ(canon->borderSettingInfo.cameraModel, canonModel);
    EXPECT_EQ(nikon->borderSettingInfo.cameraModel, "Second");
    // The second photo's step is still there; the first photo has only a redo.
    EXPECT_FALSE(service.canUndo());
    EXPECT_TRUE(service.canRedo());
}

TEST_F(FrameEditsTest, ApplyToAllIsOneStepOnThePhotoWhereItWasChosen) {
    load({QStringLiteral("Canon_40D.jpg"), QStringLiteral("Nikon_D70.jpg"),
          QStringLiteral("Pentax_K10D.jpg")});
    const ImageDetailInfoPtr first = photo;
    // The second photo carries a custom text that applying takes away.
    select(1);
    const ImageDetailInfoPtr second = photo;
    // Settled before switching, so the custom text belongs to the second photo.
    addCommonText(service);
    settle();
    const ImageDetailInfoPtr third = service.imageList().at(2);
    select(0);

    service.changeTemplate(QStringLiteral("templateGaussianBlur"));
    settle();
    // No settle is needed: the other photos change at once.
    service.applyTemplateToAll();
    EXPECT_EQ(second->templateSettingInfo._selectValue, "templateGaussianBlur");
    EXPECT_TRUE(second->borderSettingInfo.customTextList.isEmpty());
    EXPECT_EQ(third->templateSettingInfo._selectValue, "templateGaussianBlur");

    service.undo();
    settle();
    // Undo restores each other photo's own earlier template and custom text; the first photo keeps
    // the blur from its own earlier step.
    EXPECT_EQ(second->templateSettingInfo._selectValue, "templateBottomNormal");
    EXPECT_EQ(second->borderSettingInfo.customTextList.size(), 1);
    EXPECT_EQ(third->templateSettingInfo._selectValue, "templateBottomNormal");
    EXPECT_EQ(first->templateSettingInfo._selectValue, "templateGaussianBlur") << "the chosen photo stays";

    service.redo();
    settle();
    EXPECT_EQ(third->templateSettingInfo._selectValue, "templateGaussianBlur");

    // A photo edited after the apply keeps its later edit when the apply is
    // taken back from the first photo.
    select(2);
    // The option change is a step on the third photo's own history, made after the apply.
    service.setLayoutOption(QStringLiteral("gaussShootDateTime"), true);
    settle();
    select(0);
    service.undo();
    settle();
    EXPECT_EQ(second->templateSettingInfo._selectValue, "templateBottomNormal");
    // The third photo keeps its later edit instead of going back to its template from before the
    // apply.
    EXPECT_EQ(third->templateSettingInfo._selectValue, "templateGaussianBlur");
    EXPECT_TRUE(third->templateSettingInfo.option(QStringLiteral("gaussShootDateTime")));
}

// A photo without EXIF prints no units without values, in any template; the
// bar templates then draw no separator line beside the empty facts.
TEST_F(FrameEditsTest, PhotoWithoutExifPrintsNoEmptyFacts) {
    load({QStringLiteral("xmp-no_exif.jpg")});
    // Each of the three templates is checked in turn on the same photo without EXIF.
    for (const char* key : {"templateBottomNormal", "templateAroundBoder", "templateGaussianBlur"}) {
        SCOPED_TRACE(key);
        service.changeTemplate(QString::fromLatin1(key));
        settle();
        ASSERT_EQ(photo->templateSettingInfo._selectValue, key);
        ASSERT_FALSE(photo->templateSettingInfo.textWatermarkList.isEmpty());
        for (const TextWatermarkPtr& text : photo->templateSettingInfo.textWatermarkList) {
            for (const char* unit : {"mm", "f/", "ISO"})
                EXPECT_FALSE(text->text.contains(QLatin1String(unit))) << text->key.toStdString();
        }
        // Not every template has a rightInfo text; where it exists, it must be empty.
        if (const TextWatermarkPtr info = frameText(QStringLiteral("rightInfo"))) {
            EXPECT_TRUE(info->text.isEmpty());
        }
        EXPECT_TRUE(photo->templateSettingInfo.lineInfoList.isEmpty());
    }
    // The information panel's rows stay as they are.
    bool focalRow = false;
    // The information panel keeps its "mm" row with no value, even though the frame prints no
    // unit.
    for (const InfoRow& row : *photo->basicEntity.showInfo)
        focalRow =
            focalRow || (row.label == QLatin1String("focalLength") && row.value == QLatin1String("mm"));
    EXPECT_TRUE(focalRow);
}

// "Others" is the logo list's word for "no maker logo", never a name to
// print: choosing it gives the brand the photo's own maker, or none.
TEST_F(FrameEditsTest, OthersLogoPrintsThePhotosMakerOrNothing) {
    load({QStringLiteral("Canon_40D.jpg"), QStringLiteral("xmp-no_exif.jpg")});
    service.chooseLogo(QStringLiteral("Sony"));
    // A named logo sets the brand to that name.
    EXPECT_EQ(photo->borderSettingInfo.cameraBrand, "Sony");
    service.chooseLogo(QStringLiteral("Others"));
    settle();
    EXPECT_EQ(photo->borderSettingInfo.selectLogo, "Others");
    // Choosing "Others" gives back the maker from the photo's own EXIF.
    EXPECT_EQ(photo->borderSettingInfo.cameraBrand, "Canon");

    select(1);
    EXPECT_EQ(photo->borderSettingInfo.selectLogo, "Others");
    // The photo without EXIF starts with "Others" and no brand, and choosing "Others" again leaves
    // the brand empty.
    EXPECT_TRUE(photo->borderSettingInfo.cameraBrand.isEmpty());
    service.chooseLogo(QStringLiteral("Others"));
    settle();
    EXPECT_TRUE(photo->borderSettingInfo.cameraBrand.isEmpty());
}
