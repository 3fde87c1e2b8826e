/*
 * Tests how custom texts take place names from the lookup that PlaceNameSource provides. An
 * address text gets the name while the user has not typed into it. An answer that comes during
 * typing or after an undo is kept for undo and redo. A general text or a photo without position
 * asks nothing, and no more than maxCustomTexts texts are added. The parametrised test runs both
 * text types with answers ready at once and answers given later by answerAll. It uses the blurred
 * template and counts notifications to catch any that feed each other.
 */
#include "FrameEditsFixture.h"

#include <QSignalSpy>

namespace {

// One case: its test name, when the lookup answers, and the custom text type to add.
struct PlaceNameCase {
    const char* name;
    PlaceNameSource::Mode mode;
    const char* type;
};

class PlaceNames : public FrameEditsTest, public ::testing::WithParamInterface<PlaceNameCase> {};

} // namespace

// The blurred template renders its texts at once: an answer that is already
// there used to start the next lookup from inside the notification, forever.
TEST_P(PlaceNames, CustomTextOnBlurredGpsPhotoExistsOnceAndShowsTheAnswer) {
    const PlaceNameCase& c = GetParam();
    PlaceNameSource source(c.mode);
    service.setPlaceNameLookup(source.lookup());
    load({QStringLiteral("gps-DSCN0010.jpg")});
    ASSERT_FALSE(photo->borderSettingInfo.gpsInfo.isEmpty());
    service.changeTemplate(QStringLiteral("templateGaussianBlur"));
    settle();

    // The spy starts after setup, so only notifications caused by adding the text and answering it
    // are counted.
    QSignalSpy notified(&service, &PhotoService::changed);
    ASSERT_EQ(service.addCustomText(QString::fromLatin1(c.type)), PhotoService::AddCustomTextResult::Added);
    // In AtOnce mode nothing is pending and this does nothing.
    source.answerAll();
    settle();

    ASSERT_EQ(customTexts().size(), 1);
    const CustomText text = customTexts().first();
    EXPECT_EQ(text.type, c.type);
    // Only an address text is a place: a general one starts empty.
    const bool address = QString::fromLatin1(c.type) == QStringLiteral("address");
    const QString expected = address ? QStringLiteral("Tuscany, Italy") : QString();
    EXPECT_EQ(text.text, expected);
    // A general text never asks; an address text asks once, with the photo's stored position.
    EXPECT_EQ(source.asked, address ? 1 : 0);
    if (address) {
        EXPECT_EQ(source.lastPosition, photo->borderSettingInfo.gpsInfo);
    }
    int shown = 0;
    for (const TextWatermarkPtr& watermark : photo->templateSettingInfo.textWatermarkList) {
        // A custom text's placed text is keyed by the text's id in decimal, and exactly one may
        // exist.
        if (watermark->key == QString::number(text.id)) {
            ++shown;
            EXPECT_EQ(watermark->text, expected);
        }
    }
    EXPECT_EQ(shown, 1);
    // 20 is a loose upper bound: a loop between notifications and lookups would go far beyond it.
    EXPECT_LT(notified.count(), 20) << "notifications must not feed each other";
}

INSTANTIATE_TEST_SUITE_P(
    AnswerTimes, PlaceNames,
    ::testing::Values(PlaceNameCase{"AddressAtOnce", PlaceNameSource::Mode::AtOnce, "address"},
                      PlaceNameCase{"GeneralAtOnce", PlaceNameSource::Mode::AtOnce, "common"},
                      PlaceNameCase{"AddressLater", PlaceNameSource::Mode::Later, "address"},
                      PlaceNameCase{"GeneralLater", PlaceNameSource::Mode::Later, "common"}),
    [](const ::testing::TestParamInfo<PlaceNameCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(FrameEditsTest, LateAnswerNeverReplacesWhatTheUserTyped) {
    PlaceNameSource source(PlaceNameSource::Mode::Later);
    service.setPlaceNameLookup(source.lookup());
    load({QStringLiteral("gps-DSCN0021.jpg")});
    // No settle: with a Later lookup the text still holds "Custom(Address)" until an answer comes.
    service.addCustomText(QStringLiteral("address"));
    ASSERT_EQ(customTexts().size(), 1);
    const qint64 id = customTexts().first().id;
    EXPECT_EQ(customTexts().first().text, "Custom(Address)");

    // Typing comes before the answer, and the answer must not overwrite it.
    service.editCustomText(id, QStringLiteral("Our summer house"));
    source.answerAll();
    settle();
    EXPECT_EQ(customTexts().first().text, "Our summer house");
    ASSERT_TRUE(frameText(QString::number(id)));
    EXPECT_EQ(frameText(QString::number(id))->text, "Our summer house");
}

// The answer that came while the user was typing is not lost: undoing the
// typing brings the place name back, never the "Custom(Address)" stand-in.
TEST_F(FrameEditsTest, UndoingTypingAfterADroppedAnswerGivesThePlaceNotTheStandIn) {
    PlaceNameSource source(PlaceNameSource::Mode::Later);
    service.setPlaceNameLookup(source.lookup());
    load({QStringLiteral("gps-DSCN0010.jpg")});
    service.addCustomText(QStringLiteral("address"));
    const qint64 id = customTexts().first().id;
    service.editCustomText(id, QStringLiteral("Our summer house"));
    // endEditStep closes the typing as a step of its own, so one undo takes back only the typing.
    service.endEditStep();
    source.answerAll();
    settle();
    ASSERT_EQ(customTexts().first().text, "Our summer house");

    service.undo();
    settle();
    ASSERT_EQ(customTexts().size(), 1);
    EXPECT_EQ(customTexts().first().text, "Tuscany, Italy");
    ASSERT_TRUE(frameText(QString::number(id)));
    EXPECT_EQ(frameText(QString::number(id))->text, "Tuscany, Italy");
}

TEST_F(FrameEditsTest, AnswerForAnUndoneTextComesBackWithItsRedo) {
    PlaceNameSource source(PlaceNameSource::Mode::Later);
    service.setPlaceNameLookup(source.lookup());
    load({QStringLiteral("gps-DSCN0010.jpg")});
    service.addCustomText(QStringLiteral("address"));
    settle();
    // The text is undone before the answer, so the answer arrives with no text to fill.
    service.undo();
    settle();
    ASSERT_TRUE(customTexts().isEmpty());

    source.answerAll();
    service.redo();
    settle();
    ASSERT_EQ(customTexts().size(), 1);
    EXPECT_EQ(customTexts().first().text, "Tuscany, Italy");
    // Redo uses the answer that was kept; it starts no second lookup.
    EXPECT_EQ(source.asked, 1);
}

TEST_F(FrameEditsTest, AnswerWithoutPlaceAndPhotoWithoutPositionKeepTheText) {
    // "data" is a plain string, not a map holding "desc", so there is no place to take.
    PlaceNameSource odd(PlaceNameSource::Mode::AtOnce, {{QStringLiteral("data"), QStringLiteral("?")}});
    service.setPlaceNameLookup(odd.lookup());
    load({QStringLiteral("gps-DSCN0010.jpg"), QStringLiteral("Canon_40D.jpg")});
    service.addCustomText(QStringLiteral("address"));
    EXPECT_EQ(odd.asked, 1);
    EXPECT_EQ(customTexts().first().text, "Custom(Address)");

    select(1);
    // The second photo has no position, so adding an address text must not call the lookup.
    ASSERT_TRUE(photo->borderSettingInfo.gpsInfo.isEmpty());
    service.addCustomText(QStringLiteral("address"));
    EXPECT_EQ(odd.asked, 1) << "no position, nothing to ask";
    EXPECT_EQ(customTexts().first().text, "Custom(Address)");
}

TEST_F(FrameEditsTest, SixthCustomTextIsRefused) {
    load({QStringLiteral("Canon_40D.jpg")});
    // Each add up to the limit succeeds; the next is refused, and the ids stay distinct.
    for (int i = 0; i < PhotoService::maxCustomTexts; ++i)
        ASSERT_EQ(service.addCustomText(QStringLiteral("common")), PhotoService::AddCustomTextResult::Added);
    EXPECT_EQ(service.addCustomText(QStringLiteral("common")),
              PhotoService::AddCustomTextResult::LimitReached);
    QSet<qint64> ids;
    for (const CustomText& text : customTexts())
        ids.insert(text.id);
    EXPECT_EQ(ids.size(), PhotoService::maxCustomTexts);
}
