/*
 * Tests that edits to the photo on screen and removals from the set share one undo history, in the
 * order they happened. It also tests that removing, clearing and undoing keep the selection and
 * the preview in step with the set. Photos are compared by pointer, so undo must bring back the
 * same ImageDetailInfo objects, with their edits and undo stacks.
 */
#include "FrameEditsFixture.h"

#include <QUndoStack>

// Undo takes back the most recent step, whether it edited the photo on
// screen or took photos out of the set; redo brings back the one undone last.
TEST_F(FrameEditsTest, UndoTakesBackTheMostRecentStepOfThePhotoOrTheSet) {
    load({QStringLiteral("Canon_40D.jpg"), QStringLiteral("Nikon_D70.jpg"),
          QStringLiteral("Pentax_K10D.jpg")});
    const ImageDetailInfoPtr canon = photo;
    const ImageDetailInfoPtr nikon = service.imageList().at(1);
    const QString model = canon->borderSettingInfo.cameraModel;

    service.setBorderText(QStringLiteral("cameraModel"), QStringLiteral("First"));
    settle();
    ASSERT_TRUE(service.removePhotos({nikon}));
    service.setBorderText(QStringLiteral("cameraModel"), QStringLiteral("Second"));
    settle();

    // One string for the first photo's model and the set size, such as "Second 2" after both edits
    // and the removal.
    const auto state = [&] {
        return QStringLiteral("%1 %2")
            .arg(canon->borderSettingInfo.cameraModel)
            .arg(service.imageList().size());
    };
    EXPECT_EQ(state(), "Second 2");
    service.undo();
    settle();
    EXPECT_EQ(state(), "First 2");
    // There is no settle after undoing a removal; the list is checked at once.
    service.undo();
    EXPECT_EQ(state(), "First 3") << "the removal comes back before the older edit";
    EXPECT_EQ(service.imageList().at(1), nikon);
    service.undo();
    settle();
    // The third undo reaches the model text the photo was loaded with, and nothing older is left
    // to undo.
    EXPECT_EQ(state(), model + " 3");
    EXPECT_FALSE(service.canUndo());

    service.redo();
    settle();
    EXPECT_EQ(state(), "First 3");
    service.redo();
    EXPECT_EQ(state(), "First 2");
    service.redo();
    settle();
    EXPECT_EQ(state(), "Second 2");
    EXPECT_FALSE(service.canRedo());
}

// Taking out the photo on screen shows its neighbour, framed; taking out all
// of them empties the preview; each comes back with one undo, edits and
// history included.
TEST_F(FrameEditsTest, RemovingThePhotoOnScreenShowsTheNextAndUndoBringsItBack) {
    load({QStringLiteral("Canon_40D.jpg"), QStringLiteral("Nikon_D70.jpg")});
    const ImageDetailInfoPtr canon = photo;
    const ImageDetailInfoPtr nikon = service.imageList().at(1);
    service.setBorderText(QStringLiteral("cameraModel"), QStringLiteral("Edited"));
    settle();

    // Removing the selected photo selects its neighbour, which is then framed and previewed.
    ASSERT_TRUE(service.removePhotos({canon}));
    EXPECT_EQ(service.getSelectItem(), nikon);
    ASSERT_TRUE(waitUntil([&] { return !service.rendering() && nikon->borderSettingInfo.initialized; }));
    ASSERT_TRUE(service.previewImage.has_value());
    // value_or(-1) makes a photo without a known width fail, rather than match by chance.
    EXPECT_EQ(service.previewImage->frameSize.width(), nikon->basicEntity.width.value_or(-1));

    ASSERT_TRUE(service.clearPhotos());
    EXPECT_EQ(service.getSelectItem(), nullptr);
    EXPECT_FALSE(service.previewImage.has_value());
    // Clearing an empty set returns false, so the two undos below take back the clear and then the
    // removal.
    EXPECT_FALSE(service.clearPhotos()) << "nothing left to clear";

    service.undo();
    EXPECT_EQ(service.imageList(), QList<ImageDetailInfoPtr>({nikon}));
    EXPECT_EQ(service.getSelectItem(), nikon);
    service.undo();
    settle();
    EXPECT_EQ(service.imageList(), QList<ImageDetailInfoPtr>({canon, nikon}));
    EXPECT_EQ(service.getSelectItem(), canon);
    EXPECT_EQ(canon->borderSettingInfo.cameraModel, "Edited");
    // One entry: the single typed edit made before the removal.
    EXPECT_EQ(canon->undoStack()->count(), 1) << "its history came back with it";
    ASSERT_TRUE(service.previewImage.has_value());
    EXPECT_EQ(service.previewImage->frameSize.width(), canon->basicEntity.width.value_or(-1));
}
