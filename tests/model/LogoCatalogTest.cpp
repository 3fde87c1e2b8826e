/*
 * Checks how the custom-logo list is stored and merged. CommonUtils reads and writes a compact
 * JSON array in the config folder. BorderSettingInfo builds one static catalog: the built-in
 * logos, then the file's entries. ImageUtils fetches a logo's bytes from a saved file or a Qt
 * resource. Each fixture test starts in a fresh working directory with no config folder, writes
 * the data file as raw bytes, and rebuilds the catalog by constructing a BorderSettingInfo or
 * calling loadCameraLogo. The catalog is static, so each read of it reflects only the latest
 * rebuild.
 */
#include "support/InTempWorkingDir.h"
#include "support/Wait.h"

#include "core/frame/BorderSettingInfo.h"
#include "core/imagebridge/ImageUtils.h"
#include "core/util/CommonUtils.h"
#include "core/util/Constants.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

using LogoFile = InTempWorkingDir;

// Two valid entries in the stored field order. The first has an asset path and a zero size. The
// second has no asset path, a 12 by 34 size and a value that differs from its label, so the merged
// catalog can be checked field by field.
const QByteArray kTwoLogos =
    R"([{"id":1718000000000,"assetPath":"config/images/Studio_1718000000000.png","width":0,"height":0,)"
    R"("label":"Studio","value":"Studio","isCustom":true},)"
    R"({"id":1718000000001,"assetPath":"","width":12,"height":34,"label":"Lab","value":"LabValue","isCustom":true}])";

// The built-in logos come first in every catalog.
qsizetype builtIns() {
    // Count of built-in entries; every catalog size below is compared against it.
    return CommonUtils::cameraLogoOptions().size();
}

// Returns the size right after a rebuild, so it follows whatever file the test wrote last.
int catalogSize() {
    BorderSettingInfo border; // construction rebuilds the merged catalog
    return BorderSettingInfo::cameraLogoOptions().size();
}

} // namespace

TEST_F(LogoFile, UnusableFilesGiveOnlyTheBuiltIns) {
    // Runs before any file is written, so a missing folder alone must leave just the built-ins.
    EXPECT_EQ(catalogSize(), builtIns()) << "no config folder";
    // Each entry trips a different check: empty or blank text, an empty array, an object where an
    // array is needed, a non-object element, text that is not JSON, a missing field, and an id
    // stored as a string.
    const QByteArray contents[] = {
        "",
        "  \n",
        "[]",
        "{\"id\":1}",
        "[1]",
        "not json",
        // One element without "isCustom" discards the whole file.
        R"([{"id":1,"assetPath":"","width":0,"height":0,"label":"A","value":"A","isCustom":true},)"
        R"({"id":2,"assetPath":"","width":0,"height":0,"label":"B","value":"B"}])",
        R"([{"id":"1","assetPath":"","width":0,"height":0,"label":"A","value":"A","isCustom":true}])",
    };
    for (const QByteArray& content : contents) {
        SCOPED_TRACE(content.toStdString());
        writeLogoFile(content);
        // loadLogoList returns an empty list for each content, and the rebuilt catalog still
        // starts with the built-in "Others" entry.
        EXPECT_TRUE(CommonUtils::loadLogoList().isEmpty());
        EXPECT_EQ(catalogSize(), builtIns());
        EXPECT_EQ(BorderSettingInfo::cameraLogoOptions().first().value, "Others");
    }
}

TEST_F(LogoFile, CustomLogosFollowTheBuiltInsInFileOrder) {
    writeLogoFile(kTwoLogos);
    BorderSettingInfo border;
    const QList<CammeraLogo>& catalog = BorderSettingInfo::cameraLogoOptions();
    const qsizetype first = builtIns();
    ASSERT_EQ(catalog.size(), first + 2);
    // The merged catalog appends " (Custom Logo)" to the stored label but keeps the value, id,
    // size and custom flag as stored.
    EXPECT_EQ(catalog[first].label, "Studio (Custom Logo)");
    EXPECT_EQ(catalog[first].value, "Studio");
    EXPECT_EQ(catalog[first].id, 1718000000000);
    EXPECT_TRUE(catalog[first].isCustom);
    EXPECT_EQ(catalog[first + 1].label, "Lab (Custom Logo)");
    EXPECT_EQ(catalog[first + 1].value, "LabValue");
    EXPECT_EQ(catalog[first + 1].width, 12);
    EXPECT_EQ(catalog[first + 1].height, 34);
    // The plain list, as the logo dialog reads it, keeps the stored labels.
    const QList<CammeraLogo> plain = CommonUtils::loadLogoList();
    ASSERT_EQ(plain.size(), 2);
    EXPECT_EQ(plain[0].label, "Studio");

    // A later rebuild drops entries that left the file.
    writeLogoFile("[]");
    // Rebuilds through the existing object rather than a new one, so loadCameraLogo alone must
    // refresh the static catalog.
    border.loadCameraLogo();
    EXPECT_EQ(BorderSettingInfo::cameraLogoOptions().size(), builtIns());
}

TEST_F(LogoFile, WrittenListReadsBackCompactAndInFieldOrder) {
    // The constructor takes asset path, id, label, value, height, width and the custom flag. The
    // second entry therefore stores height 5 and width 6, as the read-back checks show.
    QList<CammeraLogo> logos{
        CammeraLogo(QStringLiteral("config/images/A_1.png"), 1, "A \"quoted\"", "A", 0, 0, true),
        CammeraLogo(QString(), 2, QStringLiteral("Ünïcode"), "B", 5, 6, true)};
    QString error;
    ASSERT_TRUE(CommonUtils::writeLogoList(logos, &error)) << error.toStdString();
    const QByteArray text = readFile(Constants::cstomLogoDataFile());
    // No newline and no ": " means the writer emits compact JSON, with keys in the order id,
    // assetPath, width, height, label.
    EXPECT_FALSE(text.contains('\n'));
    EXPECT_FALSE(text.contains(": "));
    EXPECT_TRUE(
        text.startsWith(R"([{"id":1,"assetPath":"config/images/A_1.png","width":0,"height":0,"label":)"))
        << text.toStdString();
    EXPECT_TRUE(QJsonDocument::fromJson(text).isArray());

    const QList<CammeraLogo> read = CommonUtils::loadLogoList();
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].label, "A \"quoted\"");
    EXPECT_EQ(read[1].label, QStringLiteral("Ünïcode"));
    EXPECT_EQ(read[1].height, 5);
    EXPECT_EQ(read[1].width, 6);
    // No file existed before this write, so no backup is made.
    EXPECT_FALSE(QFileInfo::exists(Constants::cstomLogoDataFile() + ".bak"));
}

TEST_F(LogoFile, UnparsableFileIsKeptAsBackupBeforeTheFirstWrite) {
    // Truncated JSON that loadLogoList cannot parse.
    const QByteArray broken = R"([{"id":1,"label":"Hand edited", oops)";
    writeLogoFile(broken);
    EXPECT_TRUE(CommonUtils::loadLogoList().isEmpty());

    const QList<CammeraLogo> first{CammeraLogo(QString(), 7, "New", "New", 0, 0, true)};
    ASSERT_TRUE(CommonUtils::writeLogoList(first));
    // The first write keeps the unreadable bytes, unchanged, in a ".bak" file beside the data
    // file, then writes the new list.
    EXPECT_EQ(readFile(Constants::cstomLogoDataFile() + ".bak"), broken);
    EXPECT_EQ(CommonUtils::loadLogoList().size(), 1);

    // Later writes over a good file leave the backup alone.
    ASSERT_TRUE(CommonUtils::writeLogoList({}));
    // This write replaced a parsable file, so the backup still holds the original broken bytes and
    // the data file holds exactly "[]".
    EXPECT_EQ(readFile(Constants::cstomLogoDataFile() + ".bak"), broken);
    EXPECT_EQ(readFile(Constants::cstomLogoDataFile()), "[]");
}

TEST_F(LogoFile, WritingCreatesTheConfigFolder) {
    // The fixture starts without the folder, so writeLogoList must create it. customLogoDir is an
    // absolute path under the working directory, ending in a slash.
    ASSERT_FALSE(QFileInfo::exists("config"));
    ASSERT_TRUE(CommonUtils::writeLogoList({}));
    EXPECT_EQ(readFile("config/logo_data.json"), "[]");
    EXPECT_EQ(Constants::customLogoDir(), dir.path() + "/config/images/");
}

TEST_F(LogoFile, LogoBytesComeFromTheAssetOrTheCustomFile) {
    ASSERT_TRUE(QDir().mkpath("config/images"));
    QImage image(8, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save("config/images/Studio_1.png"));
    // Written on Windows: backslashes in the stored path.
    writeLogoFile(R"([{"id":1,"assetPath":"config\\images\\Studio_1.png","width":0,"height":0,)"
                  R"("label":"Studio","value":"Studio","isCustom":true},)"
                  R"({"id":2,"assetPath":"config/images/gone.png","width":0,"height":0,)"
                  R"("label":"Gone","value":"Gone","isCustom":true}])");
    // The first entry's backslash path still finds the saved 8 by 4 image. The second names a file
    // that does not exist and yields no bytes.
    const QList<CammeraLogo> logos = CommonUtils::loadLogoList();
    ASSERT_EQ(logos.size(), 2);
    const auto custom = ImageUtils::getLogoBytesData(logos[0]);
    ASSERT_TRUE(custom.has_value());
    EXPECT_EQ(QImage::fromData(*custom).size(), QSize(8, 4));
    EXPECT_FALSE(ImageUtils::getLogoBytesData(logos[1]).has_value());

    // Built-in entry at index 2; its bytes must equal the Qt resource at ":/" plus its asset path.
    const CammeraLogo& nikon = CommonUtils::cameraLogoOptions()[2];
    const auto builtIn = ImageUtils::getLogoBytesData(nikon);
    ASSERT_TRUE(builtIn.has_value());
    QFile asset(QStringLiteral(":/") + nikon.assetPath);
    ASSERT_TRUE(asset.open(QIODevice::ReadOnly));
    EXPECT_EQ(*builtIn, asset.readAll());
}

// deleteFile returns true when there is nothing to delete. It returns false only when a removal
// fails, as for a folder that still has content.
TEST_F(LogoFile, DeleteFileReportsOnlyRealFailures) {
    EXPECT_TRUE(CommonUtils::deleteFile("does-not-exist.png"));
    EXPECT_TRUE(CommonUtils::deleteFile(QString()));
    QFile file("present.png");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(CommonUtils::deleteFile("present.png"));
    EXPECT_FALSE(QFileInfo::exists("present.png"));
    ASSERT_TRUE(QDir().mkpath("a-folder/inside"));
    EXPECT_FALSE(CommonUtils::deleteFile("a-folder"));
}

TEST(CammeraLogoJson, RoundTripsAndRejectsWrongTypes) {
    const CammeraLogo logo(QStringLiteral("config/images/X_9.png"), 9, "X", "XV", 3, 4, true);
    // A JSON round trip keeps every field. The loop then drops each required key in turn and
    // expects every such object to be rejected, as is a fractional width.
    const auto back = CammeraLogo::fromJson(logo.toJson());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->id, 9);
    EXPECT_EQ(back->assetPath, logo.assetPath);
    EXPECT_EQ(back->label, "X");
    EXPECT_EQ(back->value, "XV");
    EXPECT_EQ(back->height, 3);
    EXPECT_EQ(back->width, 4);
    EXPECT_TRUE(back->isCustom);
    EXPECT_TRUE(back->imageData.isEmpty()); // custom entries load nothing

    for (const char* key : {"id", "assetPath", "width", "height", "label", "value", "isCustom"}) {
        SCOPED_TRACE(key);
        QJsonObject missing = logo.toJson();
        missing.remove(QLatin1String(key));
        EXPECT_FALSE(CammeraLogo::fromJson(missing).has_value());
    }
    QJsonObject fractional = logo.toJson();
    fractional.insert("width", 1.5);
    EXPECT_FALSE(CammeraLogo::fromJson(fractional).has_value());
}
