/*
 * Checks how PhotoService applies template and border settings to the photos of its set, using
 * three in-memory photos whose EXIF makes differ. Each test either selects a current photo through
 * the photo set or leaves none. It then calls a service method and reads the ImageDetailInfo
 * settings back. Undo steps are counted on each photo's own undo stack, and notifications through
 * a spy on the changed signal. Previews are switched off in SetUp before the photos are put in.
 */
#include "support/InTempWorkingDir.h"
#include "support/TestPhotos.h"
#include "support/Wait.h"

#include "core/photos/PhotoService.h"
#include "core/util/CommonUtils.h"

#include <QSignalSpy>
#include <QUndoStack>

namespace {

// Builds a 10 by 10 photo whose EXIF make is the given text and whose path is derived from it, so
// the photos in the set differ by make, e.g. "NIKON CORPORATION" gives /nowhere/NIKON
// CORPORATION.jpg.
ImageDetailInfoPtr photo(const QString& make) {
    PhotoBasicEntity entity;
    entity.initExifData(
        {{"width", 10}, {"height", 10}, {"exif", QVariantMap{{"Make", make}, {"Model", "M"}}}}, QDateTime(),
        std::nullopt, QStringLiteral("/nowhere/%1.jpg").arg(make));
    return std::make_shared<ImageDetailInfo>(QStringLiteral("/nowhere/%1.jpg").arg(make), entity,
                                             ImageThumbnail{});
}

class PhotoServiceSettings : public InTempWorkingDir {
protected:
    void SetUp() override {
        InTempWorkingDir::SetUp();
        // No window here: the edits' renders are left out.
        service.setPreviewEnabled(false);
        // The set holds Canon, NIKON CORPORATION and SONY at indices 0, 1 and 2, and no photo is
        // current until a test calls select.
        putPhotos(service, {photo("Canon"), photo("NIKON CORPORATION"), photo("SONY")});
    }
    void select(int index) { service.photoSet().setCurrent(index); }
    PhotoService service;
};

} // namespace

TEST_F(PhotoServiceSettings, ApplyingATemplateToAllSparesTheCurrentPhoto) {
    // Photo 1 is current, so photos 0 and 2 are the ones the template is copied to.
    select(1);
    // Every photo first gets one custom text and one watermark, so the test can see which photos
    // have them cleared.
    for (const ImageDetailInfoPtr& item : service.imageList()) {
        item->borderSettingInfo.customTextList = {CustomText{"common", "hello", 1}};
        item->templateSettingInfo.textWatermarkList = {
            std::make_shared<TextWatermark>("cameraModel", TextStyle{}, "M")};
    }
    // Only the current photo's template settings change here; the others keep their defaults until
    // applyTemplateToAll copies these over.
    TemplateSettingInfo& chosen = service.imageList()[1]->templateSettingInfo;
    chosen.setSelectTemplateValue(QStringLiteral("templateGaussianBlur"));
    chosen.showTemplateTextAndLogo = false;
    chosen.layoutOptions = {{QStringLiteral("gaussLensParameters"), false},
                            {QStringLiteral("gaussShootDateTime"), true}};
    service.applyTemplateToAll();

    // The other photos take the template, its show flag and both layout options, and lose their
    // watermarks and custom texts.
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        const ImageDetailInfo& item = *service.imageList()[i];
        EXPECT_EQ(item.templateSettingInfo._selectValue, "templateGaussianBlur");
        EXPECT_EQ(item.templateSettingInfo.selectOption->value, "templateGaussianBlur");
        EXPECT_FALSE(item.templateSettingInfo.showTemplateTextAndLogo);
        EXPECT_FALSE(item.templateSettingInfo.option(QStringLiteral("gaussLensParameters")));
        EXPECT_TRUE(item.templateSettingInfo.option(QStringLiteral("gaussShootDateTime")));
        EXPECT_TRUE(item.templateSettingInfo.textWatermarkList.isEmpty());
        EXPECT_TRUE(item.borderSettingInfo.customTextList.isEmpty());
    }
    // The current photo, the source of the copy, keeps its own watermark and custom text.
    const ImageDetailInfo& current = *service.imageList()[1];
    EXPECT_EQ(current.templateSettingInfo._selectValue, "templateGaussianBlur");
    EXPECT_EQ(current.templateSettingInfo.textWatermarkList.size(), 1);
    EXPECT_EQ(current.borderSettingInfo.customTextList.size(), 1);
}

// With no current photo, the setters still emit changed, at least once per call, but change no
// photo and push no undo step. Once photo 2 is current, only that photo takes the values.
TEST_F(PhotoServiceSettings, TemplateOptionsNotifyEvenWithoutACurrentPhoto) {
    QSignalSpy changed(&service, &PhotoService::changed);
    service.setShowTemplateTextAndLogo(false);
    service.setLayoutOption(QStringLiteral("gaussShootDateTime"), true);
    service.setLayoutOption(QStringLiteral("gaussLensParameters"), false);
    EXPECT_GE(changed.count(), 3);
    for (const ImageDetailInfoPtr& item : service.imageList()) {
        EXPECT_TRUE(item->templateSettingInfo.showTemplateTextAndLogo);
        EXPECT_FALSE(item->templateSettingInfo.option(QStringLiteral("gaussShootDateTime")));
        EXPECT_EQ(item->undoStack()->count(), 0);
    }

    select(2);
    service.setShowTemplateTextAndLogo(false);
    service.setLayoutOption(QStringLiteral("gaussShootDateTime"), true);
    service.setLayoutOption(QStringLiteral("gaussLensParameters"), false);
    const TemplateSettingInfo& settings = service.imageList()[2]->templateSettingInfo;
    EXPECT_FALSE(settings.showTemplateTextAndLogo);
    EXPECT_TRUE(settings.option(QStringLiteral("gaussShootDateTime")));
    EXPECT_FALSE(settings.option(QStringLiteral("gaussLensParameters")));
    // Photo 0 keeps its default, so the setters reach only the current photo.
    EXPECT_TRUE(service.imageList()[0]->templateSettingInfo.showTemplateTextAndLogo);
    // There are six setter calls in all, so at least six notifications.
    EXPECT_GE(changed.count(), 6);
}

// changeTemplate does nothing with no current photo. It also does nothing when the value equals
// the one already selected: the marker label survives and no undo step is pushed. A different
// value replaces the option and pushes one step, on that photo's stack only.
TEST_F(PhotoServiceSettings, ChangeTemplateActsOnlyOnAChange) {
    service.changeTemplate(QStringLiteral("templateAroundBoder")); // no current photo
    // Every photo starts on templateBottomNormal, and the call without a current photo left them
    // all there.
    for (const ImageDetailInfoPtr& item : service.imageList())
        EXPECT_EQ(item->templateSettingInfo._selectValue, "templateBottomNormal");
    select(0);
    TemplateSettingInfo& settings = service.imageList()[0]->templateSettingInfo;
    // The marker label shows whether the option object gets replaced.
    settings.selectOption = TemplateOption("marker", "templateBottomNormal");
    service.changeTemplate(QStringLiteral("templateBottomNormal"));
    EXPECT_EQ(settings.selectOption->label, "marker"); // untouched
    EXPECT_EQ(service.imageList()[0]->undoStack()->count(), 0);
    service.changeTemplate(QStringLiteral("templateAroundBoder"));
    EXPECT_EQ(settings.selectOption->value, "templateAroundBoder");
    EXPECT_EQ(service.imageList()[0]->undoStack()->count(), 1);
    EXPECT_EQ(service.imageList()[1]->templateSettingInfo._selectValue, "templateBottomNormal");
}

// initBorderSettingInfo fills the current photo's border settings from its own data. The logo is
// derived from the EXIF make and overrides whatever was selected, e.g. make NIKON CORPORATION
// gives Nikon in place of Leica.
TEST_F(PhotoServiceSettings, BorderSettingsComeFromTheCurrentPhotosRows) {
    service.initBorderSettingInfo(); // no current photo: nothing happens
    // With no current photo, no logo is set and an empty optional comes back.
    EXPECT_FALSE(service.setBorderSettingInfoLogo(QStringLiteral("Canon")).has_value());
    EXPECT_FALSE(service.imageList()[0]->borderSettingInfo.initialized);

    select(1);
    BorderSettingInfo& border = service.imageList()[1]->borderSettingInfo;
    border.selectLogo = QStringLiteral("Leica");
    service.initBorderSettingInfo();
    EXPECT_EQ(border.selectLogo, "Nikon");
    EXPECT_EQ(border.cameraBrand, "NIKON CORPORATION");
    // The rows shown in the border are the photo's own showInfo.
    EXPECT_EQ(border.basicInfoMapList, service.imageList()[1]->basicEntity.showInfo);

    // The returned option is the one chosen, and the current photo's selection follows it.
    const auto chosen = service.setBorderSettingInfoLogo(QStringLiteral("Sony"));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->label, "Sony");
    EXPECT_EQ(border.selectLogo, "Sony");
}

// reloadLogoOptions picks up the logo list written through CommonUtils and emits changed once, but
// only when a photo is current.
TEST_F(PhotoServiceSettings, ReloadingLogosPicksUpTheFileAndNotifies) {
    QSignalSpy changed(&service, &PhotoService::changed);
    service.reloadLogoOptions(); // no current photo: nothing, no notification
    EXPECT_EQ(changed.count(), 0);

    select(0);
    // One custom logo labelled Mine is written to the list.
    ASSERT_TRUE(CommonUtils::writeLogoList(
        {CammeraLogo(QString(), 5, QStringLiteral("Mine"), QStringLiteral("Canon EOS"), 0, 0, true)}));
    BorderSettingInfo& border = service.imageList()[0]->borderSettingInfo;
    border.selectLogo = QStringLiteral("Mine");
    service.reloadLogoOptions();
    EXPECT_EQ(changed.count(), 1);
    // The options are the built-in ones plus the custom one, which comes last and is labelled with
    // a (Custom Logo) suffix.
    EXPECT_EQ(BorderSettingInfo::cameraLogoOptions().size(), CommonUtils::cameraLogoOptions().size() + 1);
    EXPECT_EQ(BorderSettingInfo::cameraLogoOptions().last().label, "Mine (Custom Logo)");
    // The selection is derived again from the make Canon, so the built-in Canon option replaces
    // the custom Mine.
    EXPECT_EQ(border.selectLogo, "Canon"); // re-derived; the built-in wins
}
