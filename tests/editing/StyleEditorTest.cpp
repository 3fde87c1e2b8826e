/*
 * Tests the number filter used by style fields, then the panel that edits whichever text, line or
 * logo is selected on a photo. PreserveInputFormatter is set on a QLineEdit as its validator, and
 * the table cases feed it either one whole insert or one keystroke at a time. StyleEditorTest puts
 * one photo carrying one bold size-108 text into a PhotoService. select() marks a component and
 * notifies listeners, and DrawComponentEditor refills its fields from that notification. Each test
 * then retypes a field and checks what was written into the component.
 */
#include "EditingTestSupport.h"

#include "core/photos/PhotoService.h"
#include "core/util/CommonUtils.h"
#include "ui/panels/DrawComponentEditor.h"
#include "ui/widgets/CommonInputNumberWidget.h"
#include "ui/widgets/CommonTextField.h"
#include "ui/widgets/IconWithHoverEffect.h"
#include "ui/widgets/PreserveInputFormatter.h"

#include <QLineEdit>

namespace {

struct FilterCase {
    const char* name;
    // true picks letterSpacingPattern, false picks sizeFactorPattern; the two differ on the minus
    // sign.
    bool letterSpacing; // which pattern
    bool oneEdit;       // the whole text in one edit (a paste), else key by key
    const char* typed;  // what goes into an empty field
    const char* kept;   // what the field holds afterwards
};

// Every refused keystroke leaves the field as it was; the rest are taken.
const FilterCase filterCases[] = {
    {"two decimals pass", false, false, "1.23", "1.23"},
    {"third decimal refused", false, false, "1.234", "1.23"},
    {"minus refused for sizes", false, true, "-1", ""},
    {"minus keystroke refused for sizes", false, false, "-1", "1"},
    {"minus accepted for spacing", true, true, "-1", "-1"},
    {"negative decimal spacing", true, true, "-1.55", "-1.55"},
    {"too many decimals spacing", true, true, "-1.555", ""},
    {"leading zero refused for sizes", false, false, "01", "0"},
    {"leading zero refused for spacing", true, false, "01", "0"},
    {"lone minus refused", true, false, "-", ""},
    {"zero point", false, false, "0.5", "0.5"},
    {"letters refused", false, false, "2a", "2"},
    {"trailing point kept", false, false, "12.", "12."},
};

// One test instance runs for each row of filterCases.
class PreserveInputFormatterTyping : public ::testing::TestWithParam<FilterCase> {};

} // namespace

TEST_P(PreserveInputFormatterTyping, FieldKeepsOnlyWhatFitsThePattern) {
    const FilterCase& c = GetParam();
    // The filter is declared before the line edit, so it is destroyed after it; setValidator does
    // not hand the filter over to the edit.
    PreserveInputFormatter filter(c.letterSpacing ? PreserveInputFormatter::letterSpacingPattern
                                                  : PreserveInputFormatter::sizeFactorPattern);
    QLineEdit edit;
    edit.setValidator(&filter);
    // insert() puts the whole text to the validator at once, so "-1" for sizes is refused whole
    // and leaves "". keyClicks judges each key on its own, so "-" is refused and "1" is then
    // taken, which leaves "1".
    if (c.oneEdit)
        edit.insert(QString::fromUtf8(c.typed));
    else
        QTest::keyClicks(&edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.kept)) << c.name;
}

// Spaces in the case names become underscores, because gtest allows only letters, digits and
// underscores in a test name.
INSTANTIATE_TEST_SUITE_P(Table, PreserveInputFormatterTyping, ::testing::ValuesIn(filterCases),
                         [](const auto& testCase) {
                             QString name = QString::fromUtf8(testCase.param.name);
                             name.replace(' ', '_');
                             return name.toStdString();
                         });

// accepts() judges a finished text rather than a keystroke: "" passes for both patterns, while "-"
// and "-01" fail even for spacing.
TEST(PreserveInputFormatter, EmptyTextAlwaysPassesWholeTextsAreJudged) {
    const PreserveInputFormatter size(PreserveInputFormatter::sizeFactorPattern);
    const PreserveInputFormatter spacing(PreserveInputFormatter::letterSpacingPattern);
    EXPECT_TRUE(size.accepts(""));
    EXPECT_TRUE(spacing.accepts(""));
    EXPECT_TRUE(size.accepts("15.02"));
    EXPECT_FALSE(size.accepts("1.234"));
    EXPECT_FALSE(size.accepts("-1"));
    EXPECT_TRUE(spacing.accepts("-1"));
    EXPECT_FALSE(spacing.accepts("-"));
    EXPECT_FALSE(spacing.accepts("-01"));
    EXPECT_FALSE(size.accepts("1.2.3"));
}

namespace {

class StyleEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A bare photo with an empty entity and thumbnail; only its templateSettingInfo matters
        // here.
        photo = std::make_shared<ImageDetailInfo>(QStringLiteral("photo.jpg"), PhotoBasicEntity{},
                                                  ImageThumbnail{});
        putPhotos(service, {photo}, 0);
        TextStyle style;
        // 108 is the base that the scale factors multiply: 2 gives 216 and 0.5 gives 54.
        style.fontSize = 108;
        style.bold = true;
        text =
            std::make_shared<TextWatermark>(QStringLiteral("cameraModel"), style, QStringLiteral("EOS R5"));
        photo->templateSettingInfo.textWatermarkList.append(text);
    }
    // The editor refills its fields only when the service notifies listeners, so selecting without
    // notifyListeners would leave the fields stale.
    void select(const std::shared_ptr<DrawComponent>& component) {
        photo->templateSettingInfo.selectDrawComponent(component);
        service.notifyListeners();
    }
    // The QLineEdit inside the number widget, which retype drives as a user would.
    static QLineEdit* edit(CommonInputNumberWidget* field) { return field->field()->lineEdit(); }

    PhotoService service;
    ImageDetailInfoPtr photo;
    TextWatermarkPtr text;
};

} // namespace

TEST_F(StyleEditorTest, SizeFactorsStartFromTheStandardSizeAndNeverCompound) {
    DrawComponentEditor editor(service);
    select(text);
    ASSERT_TRUE(editor.showsTextRows());
    // An unscaled text shows its factor with one decimal.
    EXPECT_EQ(editor.textScaleField()->text(), "1.0");

    retype(edit(editor.textScaleField()), "2");
    // 108 × 2 = 216, and the factor itself is stored in scale.
    EXPECT_DOUBLE_EQ(text->textStyle.fontSize.value_or(0), 216);
    EXPECT_DOUBLE_EQ(text->scale, 2);

    retype(edit(editor.textScaleField()), "0.5");
    // 0.5 applies to standardFontSize (108), not to the 216 now shown, so the size is 54 and not
    // 108.
    EXPECT_DOUBLE_EQ(text->textStyle.fontSize.value_or(0), 54);
    EXPECT_DOUBLE_EQ(text->scale, 0.5);
    EXPECT_DOUBLE_EQ(text->standardFontSize, 108);

    // A typed value past the bound arrives as the bound.
    retype(edit(editor.textScaleField()), "9");
    // 9 arrives as the bound: 324 = 108 × 3, so the factor is capped at 3.
    EXPECT_DOUBLE_EQ(text->textStyle.fontSize.value_or(0), 324);
}

TEST_F(StyleEditorTest, FieldsAreFilledPerComponentAndKeepTypedTextForTheSameOne) {
    text->textStyle.letterSpacing = 1.5;
    text->scale = 2;
    auto other =
        std::make_shared<TextWatermark>(QStringLiteral("lensModel"), TextStyle{}, QStringLiteral("RF"));
    photo->templateSettingInfo.textWatermarkList.append(other);

    DrawComponentEditor editor(service);
    select(text);
    // The fields come from the component's own values: spacing 1.5 and scale 2 shown as "2.0".
    EXPECT_EQ(editor.letterSpacingField()->text(), "1.5");
    EXPECT_EQ(editor.textScaleField()->text(), "2.0");

    retype(edit(editor.letterSpacingField()), "3");
    // Reselecting the same component keeps "3" as typed instead of rewriting the field.
    select(text);
    EXPECT_EQ(editor.letterSpacingField()->text(), "3");
    EXPECT_EQ(text->textStyle.letterSpacing.value_or(0), 3);

    select(other);
    // A text with a default style shows spacing "0" and factor "1.0", so nothing carries over from
    // the previous text.
    EXPECT_EQ(editor.letterSpacingField()->text(), "0");
    EXPECT_EQ(editor.textScaleField()->text(), "1.0");
}

TEST_F(StyleEditorTest, FontColourWeightAndSlantAreWrittenIntoTheText) {
    DrawComponentEditor editor(service);
    select(text);
    int refreshes = 0;
    int notifications = 0;
    // Connected for this body only: the fixture's service outlives the counters.
    const QObject body;
    QObject::connect(&service, &PhotoService::refreshCounterChanged, &body, [&] { ++refreshes; });
    QObject::connect(&service, &PhotoService::changed, &body, [&] { ++notifications; });

    editor.chooseFontFamily("NexaBold");
    EXPECT_EQ(text->textStyle.fontFamily, "NexaBold");

    editor.changeColor(QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(text->textStyle.color, QColor(0x12, 0x34, 0x56));
    // One colour change gives exactly one refresh and one change notification.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(notifications, 1); // the colour redraws only the preview's image group

    // The bold icon is cyan while the text is bold; two clicks give the first weight back.
    EXPECT_EQ(editor.boldIcon()->color(), QColor(0x19, 0xEC, 0xF0));
    editor.toggleBold();
    EXPECT_FALSE(text->textStyle.bold);
    EXPECT_EQ(editor.boldIcon()->color(), QColor(0xD2, 0xD2, 0xD2));
    editor.toggleBold();
    EXPECT_TRUE(text->textStyle.bold);

    editor.toggleItalic();
    EXPECT_TRUE(text->textStyle.italic);
}

TEST_F(StyleEditorTest, NothingSelectedOrALineShowsNothing) {
    DrawComponentEditor editor(service);
    select(nullptr);
    EXPECT_FALSE(editor.showsTextRows());
    EXPECT_FALSE(editor.showsLogoRow());

    // A line is a component with neither text rows nor a logo row.
    auto line = std::make_shared<LineInfo>();
    photo->templateSettingInfo.lineInfoList.append(line);
    select(line);
    EXPECT_FALSE(editor.showsTextRows());
    EXPECT_FALSE(editor.showsLogoRow());
}

TEST_F(StyleEditorTest, ResizedLogoPastTheLeftEdgeComesBack) {
    // Index 1 of the logo options is expected to be Canon; the asserts stop the test if the list
    // changes.
    const CammeraLogo canon = CommonUtils::cameraLogoOptions().at(1);
    ASSERT_EQ(canon.value, "Canon");
    ASSERT_FALSE(canon.imageData.isEmpty());
    auto logo = std::make_shared<LogoPaintInfo>();
    logo->logo = canon;
    // standardHeight 100 is the base the factor scales: 2 gives 200 and 1.5 gives 150.
    logo->standardHeight = 100;
    logo->width = 478;
    logo->height = 100;
    // x = -5000 puts the logo wholly off the left edge.
    logo->position = QPointF(-5000, 40);
    photo->templateSettingInfo.logoPaintInfoList.append(logo);

    DrawComponentEditor editor(service);
    select(logo);
    ASSERT_TRUE(editor.showsLogoRow());
    EXPECT_EQ(editor.logoScaleField()->text(), "1.0");

    retype(edit(editor.logoScaleField()), "2");
    // The resize lands asynchronously, so the test polls. The factor 2 gives height 200, and x is
    // pulled back to 0 while y keeps 40.
    ASSERT_TRUE(waitUntil([&] { return logo->height == 200; }));
    ASSERT_TRUE(waitUntil([&] { return logo->position.x() == 0; }));
    EXPECT_EQ(logo->position.y(), 40);
    EXPECT_GT(logo->width, 400);

    // Still partly visible: stays where it is.
    logo->position = QPointF(-100, 40);
    // The editor places the re-sized logo and then tells the views.
    bool placed = false;
    // placed becomes true only if the height is already 150 when changed fires, which shows the
    // logo is placed before the views are told. The connection has no context object, so it is
    // disconnected by hand.
    const QMetaObject::Connection watch =
        QObject::connect(&service, &PhotoService::changed, [&] { placed = placed || logo->height == 150; });
    retype(edit(editor.logoScaleField()), "1.5");
    ASSERT_TRUE(waitUntil([&] { return placed; }));
    QObject::disconnect(watch);
    EXPECT_EQ(logo->height, 150);
    // A visible logo keeps its x, and standardHeight stays 100, so 1.5 gives 150 rather than
    // compounding on 200.
    EXPECT_EQ(logo->position.x(), -100);
    EXPECT_DOUBLE_EQ(logo->standardHeight, 100);
}

// The font list is fixed: twelve entries, where a label such as "Nexa Light" differs from its
// value "NexaLight".
TEST(DrawComponentEditorFonts, TwelveFamiliesInTheirOrder) {
    const QList<FontFamilyEntity> fonts = DrawComponentEditor::fontFamilyOptions();
    ASSERT_EQ(fonts.size(), 12);
    EXPECT_EQ(fonts.first().value, "Sheftira");
    EXPECT_EQ(fonts.at(10).label, "Nexa Light");
    EXPECT_EQ(fonts.at(10).value, "NexaLight");
    EXPECT_EQ(fonts.last().value, "NexaBold");
}
