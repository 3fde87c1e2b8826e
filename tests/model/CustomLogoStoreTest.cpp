#include "support/InTempWorkingDir.h"

#include "core/logos/CustomLogoStore.h"
#include "core/util/CommonUtils.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {

class CustomLogoStoreTest : public InTempWorkingDir {
protected:
    static QString makePng(const QString& name, const QColor& color) {
        QImage image(8, 4, QImage::Format_ARGB32);
        image.fill(color);
        EXPECT_TRUE(image.save(name, "PNG"));
        return QFileInfo(name).absoluteFilePath();
    }
    static QStringList imagesOnDisk() {
        return QDir(QStringLiteral("config/images")).entryList(QDir::Files | QDir::Hidden);
    }
    // From here on the logo data file cannot be written: a folder stands in
    // its place.
    static void blockListFile() {
        QFile::remove(QStringLiteral("config/logo_data.json"));
        ASSERT_TRUE(QDir().mkpath(QStringLiteral("config/logo_data.json")));
    }
};

} // namespace

TEST_F(CustomLogoStoreTest, ChangesAreWrittenAtOnceWithTheirImages) {
    CustomLogoStore store;
    ASSERT_TRUE(store.add("Leica", "Leica", makePng("red.png", Qt::red)).ok());
    ASSERT_TRUE(store.add("Studio", "Studio", QString()).ok());
    ASSERT_EQ(store.logos().size(), 2);
    const CammeraLogo leica = store.logos().at(0);
    EXPECT_TRUE(leica.isCustom);
    EXPECT_EQ(QFileInfo(leica.assetPath).fileName(), CustomLogoStore::imageFileName("Leica", leica.id));
    EXPECT_TRUE(store.logos().at(1).assetPath.isEmpty());
    EXPECT_EQ(CommonUtils::loadLogoList().size(), 2);

    // New texts only: the image stays where it is.
    ASSERT_TRUE(store.modify(0, "Leica M", "Leica", QString()).ok());
    EXPECT_EQ(store.logos().at(0).assetPath, leica.assetPath);
    EXPECT_EQ(CommonUtils::loadLogoList().at(0).label, "Leica M");

    // A new image under a new display value: the old file goes.
    ASSERT_TRUE(store.modify(0, "Leica M", "LeicaM", makePng("blue.png", Qt::blue)).ok());
    const QString moved = store.logos().at(0).assetPath;
    EXPECT_EQ(QImage(moved).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_FALSE(QFileInfo::exists(leica.assetPath));
    EXPECT_EQ(imagesOnDisk().size(), 1);

    ASSERT_TRUE(store.remove(0).ok());
    EXPECT_FALSE(QFileInfo::exists(moved));
    EXPECT_EQ(CommonUtils::loadLogoList().size(), 1);
    // A store made later starts from the file.
    EXPECT_EQ(CustomLogoStore().logos().first().value, "Studio");
}

TEST_F(CustomLogoStoreTest, RefusedChangesTouchNothing) {
    CustomLogoStore store;
    ASSERT_TRUE(store.add("A", "A", QString()).ok());
    const QByteArray before = readFile("config/logo_data.json");
    const struct {
        LogoStoreResult result;
        LogoStoreError expected;
    } cases[] = {
        {store.add("", "B", QString()), LogoStoreError::missingText},
        {store.add("B", "", QString()), LogoStoreError::missingText},
        {store.add("B", "A", QString()), LogoStoreError::duplicateValue},
        {store.modify(3, "B", "B", QString()), LogoStoreError::noSuchEntry},
        {store.remove(-1), LogoStoreError::noSuchEntry},
        {store.add("B", "B", "no-such-image.png"), LogoStoreError::imageNotCopied},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.error, c.expected);
        EXPECT_FALSE(c.result.listTouched());
    }
    EXPECT_FALSE(cases[5].result.detail.isEmpty());
    EXPECT_EQ(store.logos().size(), 1);
    EXPECT_EQ(readFile("config/logo_data.json"), before);
    EXPECT_TRUE(imagesOnDisk().isEmpty());
    // Its own display value is no duplicate of itself; another case is another value.
    EXPECT_TRUE(store.modify(0, "A2", "A", QString()).ok());
    EXPECT_TRUE(store.add("a", "a", QString()).ok());
}

TEST_F(CustomLogoStoreTest, AFailedWriteRollsBackTheImages) {
    CustomLogoStore store;
    ASSERT_TRUE(store.add("Leica", "Leica", makePng("red.png", Qt::red)).ok());
    const CammeraLogo leica = store.logos().first();
    blockListFile();

    // Adding: the copied image goes again.
    LogoStoreResult result = store.add("Sony", "Sony", makePng("green.png", Qt::green));
    EXPECT_EQ(result.error, LogoStoreError::listNotWritten);
    EXPECT_TRUE(result.listTouched());
    EXPECT_FALSE(result.detail.isEmpty());
    // Modifying with a new image: the new copy goes, the old image stays.
    result = store.modify(0, "Leica", "LeicaM", makePng("blue.png", Qt::blue));
    EXPECT_EQ(result.error, LogoStoreError::listNotWritten);
    // Deleting: still listed, so its image stays.
    EXPECT_EQ(store.remove(0).error, LogoStoreError::listNotWritten);

    ASSERT_EQ(store.logos().size(), 1);
    EXPECT_EQ(store.logos().first().value, "Leica");
    EXPECT_EQ(store.logos().first().assetPath, leica.assetPath);
    EXPECT_EQ(imagesOnDisk(), QStringList{QFileInfo(leica.assetPath).fileName()});
    EXPECT_EQ(QImage(leica.assetPath).pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(CustomLogoStoreTest, TheListIsReadAgainAfterAChange) {
    writeLogoFile(
        R"([{"id":1,"assetPath":"","width":0,"height":0,"label":"A","value":"A","isCustom":true}])");
    ASSERT_EQ(CommonUtils::customLogos().size(), 1);
    // Written by hand meanwhile (a new file, as an editor saves it).
    ASSERT_TRUE(QFile::remove("config/logo_data.json"));
    writeLogoFile("[]");
    EXPECT_TRUE(CommonUtils::customLogos().isEmpty());
    // Written by the program: seen at once, whatever the file's times say.
    CustomLogoStore store;
    ASSERT_TRUE(store.add("B", "B", QString()).ok());
    EXPECT_EQ(CommonUtils::customLogos().size(), 1);
}
