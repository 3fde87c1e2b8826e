// The user's camera and lens names: the table's file, its use on import (the
// rows keep the photo's names, the frame prints the replacements), a table
// saved while photos are open, and the batch program.
#include "core/presets/NameOverrides.h"
#include "batch/BatchRunner.h"
#include "core/files/AppPaths.h"
#include "core/layouts/WatermarkLayout.h"
#include "core/photos/PhotoService.h"
#include "core/render/TemplateComposer.h"
#include "support/InTempWorkingDir.h"
#include "support/TestPhotos.h"
#include "support/Wait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

class NameOverridesTest : public InTempWorkingDir {
protected:
    static void writeTable(const QByteArray& content) {
        ASSERT_TRUE(QDir().mkpath(AppPaths::configDir()));
        QFile file(NameOverrides::filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Nikon_D70.jpg: "NIKON CORPORATION", "NIKON D70", lens "100.0 mm f/2.8".
    static QByteArray nikonTable() {
        return R"({"version": 1, "overrides": [
            {"from": "nikon corporation", "to": "Nikon"},
            {"from": "NIKON D70", "to": "D70"},
            {"from": "100.0 mm f/2.8", "to": "AF Micro-Nikkor 105mm"}]})";
    }

    static ImageDetailInfoPtr import(PhotoService& service, const QString& photo) {
        service.setPreviewEnabled(false);
        service.loadSelectedFiles({photo});
        EXPECT_TRUE(waitUntil([&] { return !service.processingThumbnail(); }));
        return service.imageList().value(0);
    }

    static QString row(const ImageDetailInfoPtr& photo, const QString& key) {
        for (const InfoRow& row : *photo->basicEntity.showInfo) {
            if (row.label == key)
                return row.value;
        }
        return QStringLiteral("<none>");
    }

    static QString frameText(const ImageDetailInfoPtr& photo, const QString& key) {
        const TextWatermarkPtr text =
            getTextWatermarkListByKey(photo->templateSettingInfo.textWatermarkList, key);
        return text ? text->text : QStringLiteral("<none>");
    }
};

TEST_F(NameOverridesTest, WithoutAFileTheMakersCompanyNamesAreReplaced) {
    const NameOverrides table = NameOverrides::load();
    EXPECT_EQ(table.entries(), NameOverrides::builtIn().entries());
    EXPECT_EQ(table.replacement(QStringLiteral("NIKON CORPORATION")), QStringLiteral("Nikon"));
    EXPECT_EQ(table.replacement(QStringLiteral(" sony ")), QStringLiteral("Sony"));
    EXPECT_EQ(table.replacement(QStringLiteral("LEICA CAMERA AG")), QStringLiteral("Leica"));
    EXPECT_FALSE(table.replacement(QStringLiteral("NIKON")).has_value()) << "whole names only";
}

TEST_F(NameOverridesTest, SavedTableComesBackAndUnreadableFilesAreKept) {
    const NameOverrides mine({{QStringLiteral("ILCE-7M4"), QStringLiteral("α7 IV")},
                              {QStringLiteral("RF50mm F1.8 STM"), QStringLiteral("RF 50mm F1.8 STM")}});
    QString error;
    ASSERT_TRUE(mine.save(&error)) << error.toStdString();
    EXPECT_EQ(NameOverrides::load().entries(), mine.entries());
    const QJsonObject saved = QJsonDocument::fromJson(readFile(NameOverrides::filePath())).object();
    EXPECT_EQ(saved.value("version").toInt(), 1);

    // A file that is not JSON: the built-in table, the file left alone; the
    // next save keeps it beside.
    const QByteArray broken = "{\"overrides\": [";
    writeTable(broken);
    EXPECT_EQ(NameOverrides::load().entries(), NameOverrides::builtIn().entries());
    EXPECT_EQ(readFile(NameOverrides::filePath()), broken);
    ASSERT_TRUE(mine.save(&error)) << error.toStdString();
    EXPECT_EQ(readFile(NameOverrides::filePath() + ".bak"), broken);
    EXPECT_EQ(NameOverrides::load().entries(), mine.entries());

    // A newer file: what is known of it is used, the rest ignored.
    writeTable(R"({"version": 7, "future": true, "overrides": [
        {"from": "SONY", "to": "Sony Alpha", "colour": "red"}, {"from": 3, "to": "x"}, {"from": "", "to": "y"}]})");
    EXPECT_EQ(NameOverrides::load().entries(), (QList<NameOverride>{{"SONY", "Sony Alpha"}}));
}

TEST_F(NameOverridesTest, CheckFindsIncompleteAndDuplicateEntries) {
    const NameOverrides::Check fine = NameOverrides::check({{"A", "a"}, {"B", "b"}});
    EXPECT_FALSE(fine.incomplete);
    EXPECT_TRUE(fine.duplicate.isEmpty());
    EXPECT_TRUE(NameOverrides::check({{"A", "a"}, {" ", "b"}}).incomplete);
    EXPECT_TRUE(NameOverrides::check({{"A", ""}}).incomplete);
    EXPECT_EQ(NameOverrides::check({{"Canon", "a"}, {"B", "b"}, {" CANON", "c"}}).duplicate, "CANON");
}

// A table of tens of thousands of names (written by a script, or by an
// attacker) is read in linear time and cut at maxEntries with a warning; the
// first of a name listed twice still wins, also past the cut, and the batch
// program says what was left out.
TEST_F(NameOverridesTest, AHugeTableIsCutAndTheFirstOfANameWins) {
    const int listed = NameOverrides::maxEntries + 2500;
    QJsonArray overrides;
    overrides.append(QJsonObject{{"from", "NIKON D70"}, {"to", "D70"}});
    for (int i = 1; i < listed; ++i)
        overrides.append(
            QJsonObject{{"from", QStringLiteral("Camera %1").arg(i)}, {"to", QString::number(i)}});
    // Listed again, far down: the first entry stays the one that counts.
    overrides.append(QJsonObject{{"from", " nikon d70 "}, {"to", "not this"}});
    writeTable(QJsonDocument(QJsonObject{{"version", 1}, {"overrides", overrides}}).toJson());

    QList<Reason> warnings;
    const NameOverrides table = NameOverrides::load(&warnings);
    ASSERT_EQ(table.entries().size(), NameOverrides::maxEntries);
    EXPECT_EQ(table.replacement("NIKON D70"), QStringLiteral("D70"));
    EXPECT_EQ(table.replacement(QStringLiteral("camera %1").arg(NameOverrides::maxEntries - 1)),
              QString::number(NameOverrides::maxEntries - 1));
    EXPECT_FALSE(table.replacement(QStringLiteral("Camera %1").arg(NameOverrides::maxEntries)).has_value());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().text().contains(QString::number(listed)))
        << warnings.first().text().toStdString();
    EXPECT_TRUE(NameOverrides::check(table.entries()).duplicate.isEmpty());

    QString text, errors;
    QTextStream o(&text), e(&errors);
    EXPECT_EQ(BatchRunner::run({"quorvel-batch", "--info", testPhoto("Nikon_D70.jpg")}, o, e), 0);
    EXPECT_TRUE(errors.contains("quorvel-batch: warning: ") && errors.contains(QString::number(listed)))
        << errors.toStdString();
}

TEST_F(NameOverridesTest, ImportedPhotoShowsItsOwnNamesAndItsFramePrintsTheReplacements) {
    writeTable(nikonTable());
    PhotoService service;
    const ImageDetailInfoPtr photo = import(service, testPhoto("Nikon_D70.jpg"));
    ASSERT_TRUE(photo);
    EXPECT_EQ(row(photo, FrameKeys::cameraMake), "NIKON CORPORATION");
    EXPECT_EQ(row(photo, FrameKeys::cameraModel), "NIKON D70");
    EXPECT_EQ(row(photo, FrameKeys::lensModel), "100.0 mm f/2.8");

    const BorderSettingInfo& border = photo->borderSettingInfo;
    EXPECT_EQ(border.cameraBrand, "Nikon");
    EXPECT_EQ(border.cameraModel, "D70");
    EXPECT_EQ(border.lensModel, "AF Micro-Nikkor 105mm");
    EXPECT_EQ(border.selectLogo, "Nikon") << "the logo is matched on the photo's own maker";
    ASSERT_TRUE(waitFor(createTemplateImage(photo, false, true)));
    EXPECT_EQ(frameText(photo, FrameKeys::cameraModel), "D70");
    EXPECT_EQ(frameText(photo, FrameKeys::lensModel), "AF Micro-Nikkor 105mm");

    // Editing another text writes every text into the rows: the photo's own
    // names stay there, the frame keeps the replacements.
    ASSERT_TRUE(waitFor(service.setSelectFileIndex(0)));
    service.setBorderText(FrameKeys::isoSpeed, QStringLiteral("ISO 200"));
    ASSERT_TRUE(waitUntil([&] { return !service.rendering(); }));
    EXPECT_EQ(row(photo, FrameKeys::cameraModel), "NIKON D70");
    EXPECT_EQ(photo->borderSettingInfo.cameraModel, "D70");
    // What the user types is theirs, in the frame and in the rows.
    service.setBorderText(FrameKeys::cameraModel, QStringLiteral("My D70"));
    ASSERT_TRUE(waitUntil([&] { return !service.rendering(); }));
    EXPECT_EQ(row(photo, FrameKeys::cameraModel), "My D70");
    EXPECT_EQ(photo->borderSettingInfo.cameraModel, "My D70");
    // Selecting the photo again derives the texts anew and keeps both.
    ASSERT_TRUE(waitFor(service.setSelectFileIndex(0)));
    EXPECT_EQ(photo->borderSettingInfo.cameraModel, "My D70");
    EXPECT_EQ(photo->borderSettingInfo.lensModel, "AF Micro-Nikkor 105mm");
    // Undo goes back to the replacement, not to the photo's own name.
    service.undo();
    ASSERT_TRUE(waitUntil([&] { return !service.rendering(); }));
    EXPECT_EQ(photo->borderSettingInfo.cameraModel, "D70");
}

TEST_F(NameOverridesTest, ASavedTableReachesThePhotosAlreadyOpenButNotTypedTexts) {
    PhotoService service;
    const ImageDetailInfoPtr photo = import(service, testPhoto("Nikon_D70.jpg"));
    ASSERT_TRUE(photo);
    ASSERT_TRUE(waitFor(service.setSelectFileIndex(0)));
    EXPECT_EQ(photo->borderSettingInfo.cameraModel, "NIKON D70");
    // The batch-like service makes no preview: lay the texts out once.
    ASSERT_TRUE(waitFor(createTemplateImage(photo, false, true)));
    service.setBorderText(FrameKeys::lensModel, QStringLiteral("my macro"));
    ASSERT_TRUE(waitUntil([&] { return !service.rendering(); }));

    service.setNameOverrides(NameOverrides({{"NIKON D70", "D70"}, {"100.0 mm f/2.8", "105 Micro"}}));
    ASSERT_TRUE(waitUntil([&] { return !service.rendering(); }));
    EXPECT_EQ(photo->borderSettingInfo.cameraModel, "D70");
    EXPECT_EQ(photo->borderSettingInfo.lensModel, "my macro");
    EXPECT_EQ(frameText(photo, FrameKeys::cameraModel), "D70");
    EXPECT_EQ(row(photo, FrameKeys::cameraModel), "NIKON D70");
}

TEST_F(NameOverridesTest, TheBatchProgramPrintsTheReplacements) {
    writeTable(nikonTable());
    QTemporaryDir out;
    QString text, errors;
    QTextStream o(&text), e(&errors);
    const int status = BatchRunner::run({"quorvel-batch", "--template", "templateGaussianBlur", "--out",
                                         out.path(), testPhoto("Nikon_D70.jpg")},
                                        o, e);
    ASSERT_EQ(status, 0) << errors.toStdString();
    const ImageDetailInfoPtr photo = PhotoService::instance().imageList().value(0);
    ASSERT_TRUE(photo);
    EXPECT_EQ(frameText(photo, FrameKeys::cameraBrand), "Nikon");
    EXPECT_EQ(frameText(photo, FrameKeys::cameraModel), "D70");
}

} // namespace
