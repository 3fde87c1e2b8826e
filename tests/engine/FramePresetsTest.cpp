// Frame presets: a frame saved, loaded and applied comes back as it was in
// every template; files of a newer version or with strange members are read
// as far as they are understood and keep what they carry; unreadable files
// are skipped; new photos start with the preset chosen for them; the batch
// program lists and applies presets.
#include "core/presets/FramePresets.h"
#include "batch/BatchRunner.h"
#include "core/layouts/WatermarkLayout.h"
#include "core/photos/PhotoService.h"
#include "core/render/TemplateComposer.h"
#include "support/InTempWorkingDir.h"
#include "support/LayoutIds.h"
#include "support/TestPhotos.h"
#include "support/Wait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Each test gets its own PhotoService, built fresh with the fixture, so selections, undo history
// and new-photo presets never carry over from one test to the next.
class FramePresetsTest : public InTempWorkingDir {
protected:
    // The base class's setup has to run first, before the service is touched. With the preview
    // off, texts are laid out only when a test calls layOut, so each test controls when
    // textWatermarkList gets filled.
    void SetUp() override {
        InTempWorkingDir::SetUp();
        service.setPreviewEnabled(false);
        // Place names answer at once, without one.
        service.setPlaceNameLookup(
            [](const QString&, const QString&) { return QtFuture::makeReadyFuture(QVariantMap()); });
    }

    // This helper returns a value, and gtest's ASSERT macros can only return from void functions,
    // so it uses EXPECT instead. Callers check the returned pointer. The wait for thumbnails must
    // finish before selecting index 0, or there may be no item to select yet.
    ImageDetailInfoPtr importAndSelect(const QStringList& photos) {
        service.loadSelectedFiles(photos);
        EXPECT_TRUE(waitUntil([&] { return !service.processingThumbnail(); }));
        EXPECT_TRUE(waitFor(service.setSelectFileIndex(0)));
        return service.getSelectItem();
    }

    // This is static and void so ASSERT can stop the test. It waits until the layout is done, so
    // the text and logo lists reflect the current settings before anything reads them.
    static void layOut(const ImageDetailInfoPtr& photo) {
        ASSERT_TRUE(waitFor(createTemplateImage(photo, false, true)));
    }

    // The bytes are written exactly as given, not through FramePresets::save. That is how a test
    // can plant truncated JSON or members from a newer version. The file closes when `out` goes
    // out of scope.
    static void writePreset(const QString& file, const QByteArray& content) {
        ASSERT_TRUE(QDir().mkpath(FramePresets::folder()));
        QFile out(FramePresets::folder() + "/" + file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }

    // What the frame shows of each text, custom texts by their order.
    struct Shown {
        QString text;
        QPointF position;
        TextStyle style;
        double scale;
    };
    // Custom texts are keyed in the frame by their numeric id. Ids change when texts are
    // recreated, for example id 17 before and id 42 after applyPreset. So each id is renamed to
    // its place in customTextList: the first becomes "custom0", the second "custom1". Then before
    // and after maps compare key by key. Every other text keeps its own key, through the fallback
    // of value().
    static QMap<QString, Shown> shownTexts(const ImageDetailInfo& photo) {
        QMap<QString, Shown> shown;
        QHash<QString, QString> customOrder;
        const QList<CustomText>& customs = photo.borderSettingInfo.customTextList;
        for (int i = 0; i < customs.size(); ++i)
            customOrder.insert(QString::number(customs.at(i).id), QStringLiteral("custom%1").arg(i));
        for (const TextWatermarkPtr& text : photo.templateSettingInfo.textWatermarkList)
            shown.insert(customOrder.value(text->key, text->key),
                         {text->text, text->position, text->textStyle, text->scale});
        return shown;
    }

    PhotoService service;
};

// Each instance runs the whole round trip with GetParam() as the layout key.
class PresetRoundTrip : public FramePresetsTest, public ::testing::WithParamInterface<QString> {};

TEST_P(PresetRoundTrip, SavedLoadedAndAppliedGivesTheSameFrame) {
    const ImageDetailInfoPtr photo = importAndSelect({testPhoto("Canon_40D.jpg")});
    ASSERT_TRUE(photo);
    service.changeTemplate(GetParam());
    // This option only matters to the blur layout. For other layouts, the test later expects it to
    // read false after apply.
    if (GetParam() == LayoutIds::blur)
        service.setLayoutOption(QStringLiteral("gaussShootDateTime"), true);
    // The on-photo and instant-film options, away from their defaults.
    service.setLayoutOption(QStringLiteral("overlayShade"), false);
    // Both options are set opposite to the values forced onto the photo before applying. If the
    // preset did not carry them, the later checks would fail.
    service.setLayoutOption(QStringLiteral("instantLogo"), true);
    // The Frame section's choices: colour, width, facts in their order, date.
    FrameStyle frame;
    frame.background = QStringLiteral("#202020");
    frame.borderScale = 1.5;
    frame.facts = QStringList{QStringLiteral("iso"), QStringLiteral("aperture"), QStringLiteral("focal35")};
    frame.dateFormat = QStringLiteral("yyyy.MM.dd");
    service.setFrameStyle(frame);
    // Two custom texts are added so the preset must keep both, in their order.
    ASSERT_EQ(service.addCustomText("common"), PhotoService::AddCustomTextResult::Added);
    ASSERT_EQ(service.addCustomText("address"), PhotoService::AddCustomTextResult::Added);
    // A custom text's id, as a string, is its key in textWatermarkList. That is how `custom` is
    // found below.
    const qint64 first = photo->borderSettingInfo.customTextList.at(0).id;
    service.editCustomText(first, "© Ana");
    layOut(photo);

    // Restyle one text, move another and a custom text.
    QList<TextWatermarkPtr>& texts = photo->templateSettingInfo.textWatermarkList;
    // The centred layout prints model and lens as one title.
    TextWatermarkPtr model = getTextWatermarkListByKey(texts, FrameKeys::cameraModel);
    if (!model)
        model = getTextWatermarkListByKey(texts, FrameKeys::modelAndLens);
    const TextWatermarkPtr exposure = getTextWatermarkListByKey(texts, FrameKeys::rightInfo);
    const TextWatermarkPtr custom = getTextWatermarkListByKey(texts, QString::number(first));
    ASSERT_TRUE(model && exposure && custom);
    model->scale = 1.5;
    // The font size follows the scale, so it is 1.5 times standardFontSize to match scale 1.5.
    model->textStyle.fontSize = model->standardFontSize * 1.5;
    model->textStyle.color = QColor("#C02030");
    model->textStyle.bold = !model->textStyle.bold;
    model->textStyle.italic = true;
    model->textStyle.letterSpacing = 0.7;
    model->textStyle.fontFamily = "Noto Serif";
    // The exposure text is moved relative to where the layout placed it. The custom text is given
    // an absolute point instead.
    exposure->position += QPointF(37, -12);
    custom->position = QPointF(100, 60);
    // This snapshot is taken after the edits, so the preset must reproduce the moves and
    // restyling, not the layout's defaults.
    const QMap<QString, Shown> before = shownTexts(*photo);

    // The name is trimmed on capture, so "  Mine " becomes "Mine".
    FramePreset preset = FramePresets::capture(*photo, "  Mine ");
    EXPECT_EQ(preset.name, "Mine");
    EXPECT_EQ(preset.templateKey, GetParam());
    ASSERT_EQ(preset.customTexts.size(), 2);
    EXPECT_EQ(preset.customTexts.at(0).text, "© Ana");
    EXPECT_TRUE(preset.customTexts.at(0).look.position.has_value());
    // Only rightInfo was moved, so it is the only fixed text that stores a position. The model
    // text was restyled but not moved, so its position must stay absent and keep following the
    // layout.
    for (const PresetText& text : preset.texts)
        EXPECT_EQ(text.look.position.has_value(), text.key == FrameKeys::rightInfo) << text.key.toStdString();
    QString error;
    ASSERT_TRUE(FramePresets::save(preset, &error)) << error.toStdString();
    // find reads the preset back from its file. Equality with the captured preset shows save and
    // load lose nothing.
    const std::optional<FramePreset> loaded = FramePresets::find("Mine");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, preset);

    // Back to the photo's defaults, then the preset: one undoable step.
    service.revertBorderSettings();
    layOut(photo);
    // After the revert the custom texts are gone, so there are fewer keys. If the revert removed
    // nothing, the comparison after apply would prove nothing.
    ASSERT_NE(shownTexts(*photo).size(), before.size());
    // The options and frame style are written straight onto the photo, against the preset's
    // values. applyPreset has to set them, not just leave the current values in place.
    photo->templateSettingInfo.layoutOptions[QStringLiteral("overlayShade")] = true;
    photo->templateSettingInfo.layoutOptions[QStringLiteral("instantLogo")] = false;
    photo->templateSettingInfo.frameStyle = {};
    // Layout is run again after applying, because shownTexts reads the laid-out text list.
    service.applyPreset(*loaded);
    layOut(photo);
    const QMap<QString, Shown> after = shownTexts(*photo);
    ASSERT_EQ(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const Shown& now = after.value(it.key());
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(now.text, it->text);
        // Positions go through layout arithmetic in doubles, so they are compared with a small
        // tolerance. Style and scale are compared exactly.
        EXPECT_NEAR(now.position.x(), it->position.x(), 1e-6);
        EXPECT_NEAR(now.position.y(), it->position.y(), 1e-6);
        EXPECT_EQ(now.style, it->style);
        EXPECT_EQ(now.scale, it->scale);
    }
    EXPECT_EQ(photo->templateSettingInfo.option(QStringLiteral("gaussShootDateTime")),
              GetParam() == LayoutIds::blur);
    EXPECT_FALSE(photo->templateSettingInfo.option(QStringLiteral("overlayShade")));
    EXPECT_TRUE(photo->templateSettingInfo.option(QStringLiteral("instantLogo")));
    EXPECT_EQ(photo->templateSettingInfo.frameStyle, frame);
    // The revert had already removed the custom texts. An empty list shows that one undo returns
    // to the reverted state, taking back the whole apply at once.
    service.undo();
    EXPECT_TRUE(photo->borderSettingInfo.customTextList.isEmpty());
}

// The name generator uses each layout key as the test name, so every key must be letters, digits
// or underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Templates, PresetRoundTrip, ::testing::ValuesIn(LayoutIds::classic),
                         [](const auto& testCase) { return testCase.param.toStdString(); });

TEST_F(FramePresetsTest, NewerAndStrangeFilesAreReadAsFarAsUnderstoodAndKeepWhatTheyCarry) {
    // The version is above what this code writes, and it carries unknown members at every level. A
    // known member with a value of the wrong type sits beside ones read normally.
    writePreset("future.json", R"({"version": 3, "name": "Future", "template": "templateAroundBoder",
        "export": {"quality": 90, "longEdge": 2048},
        "options": {"showTextAndLogo": false, "glow": true},
        "logo": {"scale": 1.25, "fixed": "Leica", "tint": "#FFFFFF"},
        "texts": [{"key": "cameraModel", "bold": true, "scale": "big", "shadow": 2}],
        "customTexts": [{"type": "common", "text": "hi"}, {"type": "sticker"}]})");
    // The JSON ends mid-object, so the file cannot be parsed.
    writePreset("broken.json", "{\"version\": 1, \"name\": ");
    writePreset("nameless.json", R"({"version": 1, "template": "templateBottomNormal"})");
    writePreset("unknown-template.json", R"({"version": 2, "name": "X", "template": "templateNope"})");
    // This name matches the built-in preset's name apart from case, and the file is skipped like
    // the others.
    writePreset("default.json", R"({"version": 1, "name": "default", "template": "templateBottomNormal"})");

    const QList<FramePreset> presets = FramePresets::loadAll();
    // Only "Future" survives. The truncated, nameless, unknown-template and built-in-named files
    // are all left out of the list.
    ASSERT_EQ(presets.size(), 1);
    const FramePreset& future = presets.first();
    EXPECT_EQ(future.name, "Future");
    // The template string in the file maps to LayoutIds::around.
    EXPECT_EQ(future.templateKey, LayoutIds::around);
    EXPECT_FALSE(future.showTextAndLogo);
    EXPECT_EQ(future.fixedLogo, "Leica");
    EXPECT_EQ(future.logoScale, 1.25);
    ASSERT_EQ(future.texts.size(), 1);
    EXPECT_EQ(future.texts.first().look.bold, true);
    EXPECT_FALSE(future.texts.first().look.scale.has_value()) << "a member of the wrong kind reads as absent";
    // The "sticker" entry has an unknown type and no text, so only the "common" one is kept.
    ASSERT_EQ(future.customTexts.size(), 1);
    // Skipped files stay where they are.
    EXPECT_EQ(readFile(FramePresets::folder() + "/broken.json"), "{\"version\": 1, \"name\": ");

    // Saving it again writes back what this version does not know.
    QString error;
    // Saving the same preset object again has to keep the members it could not read.
    ASSERT_TRUE(FramePresets::save(future, &error)) << error.toStdString();
    const QJsonObject saved = QJsonDocument::fromJson(readFile(FramePresets::fileFor("Future"))).object();
    // The version written is 1, not the 3 that was read, while the unknown members below come back
    // unchanged.
    EXPECT_EQ(saved.value("version").toInt(), 1);
    EXPECT_EQ(saved.value("export").toObject().value("longEdge").toInt(), 2048);
    EXPECT_TRUE(saved.value("options").toObject().value("glow").toBool());
    EXPECT_EQ(saved.value("logo").toObject().value("tint").toString(), "#FFFFFF");
    EXPECT_EQ(saved.value("texts").toArray().first().toObject().value("shadow").toInt(), 2);
}

// Found by the preset fuzz target: a colour with more than 8 bits a channel
// came back different after saving.
TEST(FramePresetColors, EveryColourAPresetAcceptsIsSavedAsItWasRead) {
    // These cover hex forms of different lengths, including more than 8 bits per channel, and
    // colour names.
    for (const char* given : {"#FFD700", "#80FFFFFF", "#F8FF0F2FF", "#123456789ABC", "red", "transparent"}) {
        SCOPED_TRACE(given);
        QJsonObject look{{"key", "cameraModel"}, {"color", given}};
        const QJsonObject file{{"version", 1},
                               {"name", "Colours"},
                               {"template", LayoutIds::bottom},
                               {"texts", QJsonArray{look}}};
        QString error;
        const std::optional<FramePreset> read = FramePreset::fromJson(file, &error);
        ASSERT_TRUE(read.has_value()) << error.toStdString();
        ASSERT_EQ(read->texts.size(), 1);
        const std::optional<QColor> color = read->texts.first().look.color;
        ASSERT_TRUE(color.has_value());
        // The colour read is compared with QColor::fromString of the same text, at 8 bits per
        // channel.
        EXPECT_EQ(color->rgba(), QColor::fromString(QString::fromLatin1(given)).rgba());
        // A round trip through toJson and fromJson, with whole-preset equality, catches any
        // precision lost when the colour is written back.
        const std::optional<FramePreset> again = FramePreset::fromJson(read->toJson(), &error);
        ASSERT_TRUE(again.has_value()) << error.toStdString();
        EXPECT_TRUE(*again == *read) << "saved as "
                                     << again->texts.first().look.color->name(QColor::HexArgb).toStdString();
    }
}

TEST_F(FramePresetsTest, NamesFilesRenameAndDelete) {
    // The built-in preset carries the reserved name, so saving it unchanged is refused.
    FramePreset preset = FramePresets::builtInDefault();
    QString error;
    EXPECT_FALSE(FramePresets::save(preset, &error)) << "the built-in name is taken";
    // A name made only of spaces is refused.
    preset.name = "  ";
    EXPECT_FALSE(FramePresets::save(preset, &error));

    preset.name = "../Street: b/w?";
    ASSERT_TRUE(FramePresets::save(preset, &error)) << error.toStdString();
    // Each '/', ':' and '?' becomes '_', and spaces are kept. So "../Street: b/w?" maps to
    // ".._Street_ b_w_.json". With no separator left, the file stays inside the presets folder.
    EXPECT_EQ(FramePresets::fileFor(preset.name), FramePresets::folder() + "/.._Street_ b_w_.json");
    EXPECT_TRUE(QFileInfo::exists(FramePresets::fileFor(preset.name)));
    EXPECT_TRUE(FramePresets::find("../Street: b/w?"));
    // The built-in preset is found by name even though no file holds it.
    EXPECT_EQ(FramePresets::find("Default"), FramePresets::builtInDefault());

    FramePreset other = FramePresets::builtInDefault();
    other.name = "Other";
    ASSERT_TRUE(FramePresets::save(other, &error));
    // Renaming onto a name that already exists fails, and both presets stay as they are.
    EXPECT_FALSE(FramePresets::rename("Other", "../Street: b/w?", &error)) << "refused over an existing one";
    // A rename moves the file: the old name's file is gone afterwards.
    ASSERT_TRUE(FramePresets::rename("Other", "Night", &error)) << error.toStdString();
    EXPECT_FALSE(FramePresets::find("Other"));
    EXPECT_FALSE(QFileInfo::exists(FramePresets::fileFor("Other")));
    ASSERT_TRUE(FramePresets::find("Night"));
    ASSERT_TRUE(FramePresets::remove("Night", &error));
    EXPECT_FALSE(FramePresets::find("Night"));
    // loadAll lists only saved files, so the one left is the preset with the odd name. The
    // built-in is not counted.
    EXPECT_EQ(FramePresets::loadAll().size(), 1);
}

TEST_F(FramePresetsTest, NewPhotosStartWithThePresetChosenForThem) {
    FramePreset preset = FramePresets::builtInDefault();
    preset.name = "Blur";
    preset.templateKey = LayoutIds::blur;
    preset.options[QStringLiteral("gaussLensParameters")] = false;
    // The entries are type, text and an empty look.
    preset.customTexts = {{"common", "© Ana", {}}};
    service.setNewPhotoPreset(preset);
    importAndSelect({testPhoto("Canon_40D.jpg"), testPhoto("Nikon_D70.jpg")});
    ASSERT_EQ(service.imageList().size(), 2);
    for (const ImageDetailInfoPtr& photo : service.imageList()) {
        EXPECT_EQ(photo->templateSettingInfo._selectValue, LayoutIds::blur);
        EXPECT_FALSE(photo->templateSettingInfo.option(QStringLiteral("gaussLensParameters")));
        ASSERT_EQ(photo->borderSettingInfo.customTextList.size(), 1);
        EXPECT_EQ(photo->borderSettingInfo.customTextList.first().text, "© Ana");
    }
    // Each photo's copy of the custom text gets its own id, so the frame keys of the two photos
    // never clash.
    EXPECT_NE(service.imageList().at(0)->borderSettingInfo.customTextList.first().id,
              service.imageList().at(1)->borderSettingInfo.customTextList.first().id);
}

// A preset that names a logo gives it to every new photo, the one shown
// first included, in the window as in the batch program (one path: the
// preset for new photos).
TEST_F(FramePresetsTest, APresetsFixedLogoStaysOnEveryNewPhoto) {
    FramePreset preset = FramePresets::builtInDefault();
    preset.name = "Leica look";
    preset.fixedLogo = "Leica";
    service.setNewPhotoPreset(preset);
    const QStringList photos{testPhoto("Nikon_D70.jpg"), testPhoto("Canon_40D.jpg")};
    const ImageDetailInfoPtr shown = importAndSelect(photos);
    ASSERT_TRUE(shown);
    layOut(shown);
    // This returns an empty string when there is no logo, or when the first entry is null.
    const auto logoOf = [](const ImageDetailInfoPtr& photo) {
        const QList<LogoPaintInfoPtr>& logos = photo->templateSettingInfo.logoPaintInfoList;
        return logos.isEmpty() || !logos.first() ? QString() : logos.first()->logo.value;
    };
    for (const ImageDetailInfoPtr& photo : service.imageList())
        EXPECT_EQ(photo->borderSettingInfo.selectLogo, "Leica") << photo->file.toStdString();
    EXPECT_EQ(logoOf(shown), "Leica");
    // Selected again, it keeps it; a logo gone from the catalog gives way to
    // the maker's.
    ASSERT_TRUE(waitFor(service.setSelectFileIndex(1)));
    ASSERT_TRUE(waitFor(service.setSelectFileIndex(0)));
    EXPECT_EQ(service.imageList().at(0)->borderSettingInfo.selectLogo, "Leica");
    // This logo name is not in the catalog. On the next selection it is replaced by the logo
    // matched on the photo's own maker.
    service.imageList().at(0)->borderSettingInfo.selectLogo = "Gone";
    ASSERT_TRUE(waitFor(service.setSelectFileIndex(0)));
    EXPECT_EQ(service.imageList().at(0)->borderSettingInfo.selectLogo, "Nikon");

    // nullptr is passed for the error text, which the caller does not need here.
    ASSERT_TRUE(FramePresets::save(preset, nullptr));
    QTemporaryDir out;
    QString text, errors;
    QTextStream o(&text), e(&errors);
    // The batch program works on PhotoService::instance(), not on the fixture's service. That is
    // why its photos are read from the instance below.
    ASSERT_EQ(BatchRunner::run(
                  QStringList{"quorvel-batch", "--preset", "Leica look", "--out", out.path()} + photos, o, e),
              0)
        << errors.toStdString();
    for (const ImageDetailInfoPtr& photo : PhotoService::instance().imageList())
        EXPECT_EQ(logoOf(photo), "Leica") << photo->file.toStdString();
}

// A preset of thousands of custom texts (made by a script, or by an
// attacker) brings the five a frame holds, with a warning, in the window
// and in the batch program.
TEST_F(FramePresetsTest, APresetWithMoreCustomTextsThanAFrameHoldsGivesTheFirstFive) {
    QJsonArray customTexts;
    for (int i = 0; i < 40; ++i)
        customTexts.append(QJsonObject{{"type", "common"}, {"text", QStringLiteral("text %1").arg(i)}});
    // This entry goes in at index 2. Its unknown type is skipped, so the first five kept are still
    // "text 0" through "text 4". The count in the warning is 40, not the 41 entries listed.
    customTexts.insert(2, QJsonObject{{"type", "unknown kind"}, {"text", "skipped"}});
    const QJsonObject file{
        {"version", 1}, {"name", "Crowded"}, {"template", LayoutIds::bottom}, {"customTexts", customTexts}};
    writePreset("crowded.json", QJsonDocument(file).toJson());
    const QString path = FramePresets::folder() + "/crowded.json";

    QList<Reason> warnings;
    QString error;
    // loadFile reports the cut through warnings, not through error, and the read still succeeds.
    const std::optional<FramePreset> read = FramePresets::loadFile(path, &error, &warnings);
    ASSERT_TRUE(read) << error.toStdString();
    ASSERT_EQ(read->customTexts.size(), CustomText::maxPerFrame);
    for (int i = 0; i < CustomText::maxPerFrame; ++i)
        EXPECT_EQ(read->customTexts.at(i).text, QStringLiteral("text %1").arg(i));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings.first().text(),
              "The preset " + path + ": it has 40 custom texts; the first 5 are used");
    warnings.clear();
    // Loading by name through find gives the same warning.
    ASSERT_TRUE(FramePresets::find("Crowded", &warnings));
    EXPECT_EQ(warnings.size(), 1);

    // A preset for new photos also holds only five custom texts once it reaches a photo.
    service.setNewPhotoPreset(*read);
    const ImageDetailInfoPtr photo = importAndSelect({testPhoto("Canon_40D.jpg")});
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->borderSettingInfo.customTextList.size(), CustomText::maxPerFrame);

    QTemporaryDir out;
    QString text, errors;
    QTextStream o(&text), e(&errors);
    // --preset also accepts a file path instead of a preset name.
    ASSERT_EQ(BatchRunner::run(
                  {"quorvel-batch", "--preset", path, "--out", out.path(), testPhoto("Canon_40D.jpg")}, o, e),
              0)
        << errors.toStdString();
    // The warning goes to the error stream, but the run still exits with status 0.
    EXPECT_TRUE(errors.contains("quorvel-batch: warning: ") && errors.contains("40 custom texts"))
        << errors.toStdString();
    EXPECT_EQ(PhotoService::instance().imageList().value(0)->borderSettingInfo.customTextList.size(),
              CustomText::maxPerFrame);
}

TEST_F(FramePresetsTest, TheBatchProgramListsAndAppliesPresets) {
    FramePreset preset = FramePresets::builtInDefault();
    preset.name = "Around";
    preset.templateKey = LayoutIds::around;
    preset.customTexts = {{"common", "© Ana", {}}};
    QString error;
    ASSERT_TRUE(FramePresets::save(preset, &error));
    FramePreset shared = preset;
    shared.name = "Shared";
    shared.templateKey = LayoutIds::blur;
    // This preset is written directly with toJson, not through save, and the batch program reaches
    // it by its path.
    QFile file(dir.path() + "/shared.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(shared.toJson()).toJson());
    file.close();

    // Every call puts the program name in front, as argv[0] would be.
    auto run = [](const QStringList& args, QString* text, QString* errors) {
        QTextStream o(text), e(errors);
        return BatchRunner::run(QStringList{"quorvel-batch"} + args, o, e);
    };
    QString text, errors;
    ASSERT_EQ(run({"--list-presets"}, &text, &errors), 0) << errors.toStdString();
    // The built-in comes first, then saved presets. The file written directly is not listed.
    EXPECT_EQ(text, "Default\nAround\n");

    QTemporaryDir out;
    const QStringList photos{testPhoto("Canon_40D.jpg"), testPhoto("Nikon_D70.jpg")};
    // One preset is given by name and one by path. Each must set its own template on both photos.
    for (const auto& [argument, key] : {std::pair{QString("Around"), LayoutIds::around},
                                        std::pair{dir.path() + "/shared.json", LayoutIds::blur}}) {
        SCOPED_TRACE(argument.toStdString());
        text.clear();
        errors.clear();
        ASSERT_EQ(run(QStringList{"--preset", argument, "--out", out.path()} + photos, &text, &errors), 0)
            << errors.toStdString();
        // The instance's list holds only the current run's photos, two for each run.
        const QList<ImageDetailInfoPtr>& framed = PhotoService::instance().imageList();
        ASSERT_EQ(framed.size(), 2);
        for (const ImageDetailInfoPtr& photo : framed) {
            EXPECT_EQ(photo->templateSettingInfo._selectValue, key);
            const QString customKey = QString::number(photo->borderSettingInfo.customTextList.value(0).id);
            const TextWatermarkPtr custom =
                getTextWatermarkListByKey(photo->templateSettingInfo.textWatermarkList, customKey);
            ASSERT_TRUE(custom) << "the custom text was drawn";
            EXPECT_EQ(custom->text, "© Ana");
        }
    }

    // An unknown preset ends with status 2, and the message names it.
    EXPECT_EQ(run({"--preset", "Nope", "--out", out.path(), photos.first()}, &text, &errors), 2);
    EXPECT_TRUE(errors.contains("Nope"));
    // Giving a preset and a template together is refused with status 2.
    EXPECT_EQ(run({"--preset", "Around", "--template", LayoutIds::blur, "--out", out.path(), photos.first()},
                  &text, &errors),
              2);
}

} // namespace
