// The user's own fonts: added through the style editor's font list, copied
// into the configuration folder under a safe name, registered and listed in
// their own face; refused when they are no font; removed with their texts
// falling back to the default face.
#include "EditingTestSupport.h"

#include "core/fonts/CustomFonts.h"
#include "core/fonts/FontRegistry.h"
#include "core/frame/FrameKeys.h"
#include "core/i18n/S.h"
#include "core/photos/PhotoService.h"
#include "ui/panels/DrawComponentEditor.h"
#include "ui/widgets/CommonDropdown.h"
#include "ui/widgets/IconWithHoverEffect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

const QString kFamily = QStringLiteral("Qvhand");

QString fixtureFont() {
    return QStringLiteral(QUORVEL_TEST_DATA "/fonts/Qvhand.ttf");
}

quint32 bigEndian32(const QByteArray& bytes, qsizetype at) {
    return (quint32(uchar(bytes[at])) << 24) | (quint32(uchar(bytes[at + 1])) << 16) |
           (quint32(uchar(bytes[at + 2])) << 8) | quint32(uchar(bytes[at + 3]));
}

void putBigEndian(QByteArray& bytes, qsizetype at, quint32 value, int length) {
    for (int i = 0; i < length; ++i)
        bytes[at + i] = char((value >> (8 * (length - 1 - i))) & 0xFF);
}

// The font with every glyph's outline gone (its "glyf" table zeroed): its
// tables are sound, its letters draw nothing.
QByteArray withoutGlyphs(QByteArray font) {
    const int tables = (uchar(font[4]) << 8) | uchar(font[5]);
    for (int i = 0; i < tables; ++i) {
        const qsizetype entry = 12 + 16 * i;
        if (font.mid(entry, 4) == "glyf")
            font.replace(bigEndian32(font, entry + 8), bigEndian32(font, entry + 12),
                         QByteArray(bigEndian32(font, entry + 12), '\0'));
    }
    return font;
}

// Writes the font with one more table of zeros at its end, `size` bytes in
// all: a sound font of any size (the zeros are a hole in the file where the
// file system has them).
void writePaddedFont(const QString& path, const QByteArray& font, qint64 size) {
    const int tables = (uchar(font[4]) << 8) | uchar(font[5]);
    const int count = tables + 1;
    int power = 1;
    while (power * 2 <= count)
        power *= 2;
    QByteArray head = font.left(12);
    putBigEndian(head, 4, quint32(count), 2);
    putBigEndian(head, 6, quint32(power * 16), 2);
    putBigEndian(head, 8, quint32(std::log2(power)), 2);
    putBigEndian(head, 10, quint32(count * 16 - power * 16), 2);
    for (int i = 0; i < tables; ++i) {
        QByteArray entry = font.mid(12 + 16 * i, 16);
        putBigEndian(entry, 8, bigEndian32(entry, 8) + 16, 4); // the directory grew by one entry
        head += entry;
    }
    QByteArray padding("zzzz\0\0\0\0", 8);
    padding += QByteArray(8, '\0');
    head += padding;
    head += font.mid(12 + 16 * tables);
    head += QByteArray((4 - head.size() % 4) % 4, '\0');
    putBigEndian(head, 12 + 16 * tables + 8, quint32(head.size()), 4);
    putBigEndian(head, 12 + 16 * tables + 12, quint32(size - head.size()), 4);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(head), head.size());
    ASSERT_TRUE(file.resize(size));
}

class CustomFontsTest : public InTempWorkingDir {
protected:
    void SetUp() override {
        InTempWorkingDir::SetUp();
        photo = std::make_shared<ImageDetailInfo>(QStringLiteral("photo.jpg"), PhotoBasicEntity{},
                                                  ImageThumbnail{});
        putPhotos(service, {photo}, 0);
        TextStyle style;
        style.fontSize = 40;
        text = std::make_shared<TextWatermark>(FrameKeys::cameraModel, style, QStringLiteral("EOS R5"));
        photo->templateSettingInfo.textWatermarkList.append(text);
    }
    void TearDown() override {
        // Fonts are registered for the whole process: leave none behind.
        for (const QString& family : CustomFonts::families())
            CustomFonts::remove(family);
        InTempWorkingDir::TearDown();
    }

    // A file in the temporary folder with the given name and contents.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("picked/") + name);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static QByteArray fontBytes() { return readFile(fixtureFont()); }
    static QStringList storedFiles() { return QDir(CustomFonts::folder()).entryList(QDir::Files); }

    void select(const std::shared_ptr<DrawComponent>& component) {
        photo->templateSettingInfo.selectDrawComponent(component);
        service.notifyListeners();
    }

    PhotoService service;
    ImageDetailInfoPtr photo;
    TextWatermarkPtr text;
    TestDialogHost host;
};

TEST(CustomFontNames, StoredNamesNeverLeaveTheFontFolder) {
    const struct {
        const char* source;
        const char* stored;
    } cases[] = {
        {"Qvhand.ttf", "Qvhand.ttf"},
        {"My Hand (Bold).OTF", "My_Hand__Bold_.otf"},
        {"../../etc/evil.ttf", "evil.ttf"},
        {"..\\..\\evil.ttc", "evil.ttc"},
        {"/tmp/x/..", ""},
        {"..ttf", "font.ttf"},
        {"...hidden.ttf", "hidden.ttf"},
        {"a/b\\..", ""},
        {"notes.txt", ""},
        {"font.ttf.exe", ""},
        {"手写体.ttf", "手写体.ttf"},
        {"tab\tand;semicolon$.ttf", "tab_and_semicolon_.ttf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const QString stored = CustomFonts::storedFileName(QString::fromUtf8(c.source));
        EXPECT_EQ(stored, QString::fromUtf8(c.stored));
        EXPECT_FALSE(stored.contains(QLatin1Char('/')));
        EXPECT_FALSE(stored.contains(QLatin1Char('\\')));
        EXPECT_FALSE(stored.startsWith(QLatin1Char('.')));
    }
}

TEST_F(CustomFontsTest, AddedFontIsCopiedRegisteredAndListedInItsOwnFace) {
    const CustomFonts::AddResult result = CustomFonts::add(fixtureFont());
    ASSERT_EQ(result.status, CustomFonts::AddStatus::added);
    EXPECT_EQ(result.families, QStringList{kFamily});
    EXPECT_EQ(QFileInfo(result.storedPath).absolutePath(),
              QFileInfo(CustomFonts::folder()).absoluteFilePath());
    EXPECT_EQ(readFile(result.storedPath), fontBytes());
    EXPECT_TRUE(QFontDatabase::families().contains(kFamily));
    EXPECT_TRUE(CustomFonts::isCustomFamily(kFamily));

    // The same file again is not copied twice.
    EXPECT_EQ(CustomFonts::add(writeFile(QStringLiteral("copy.ttf"), fontBytes())).status,
              CustomFonts::AddStatus::added);
    EXPECT_EQ(storedFiles(), QStringList{QStringLiteral("Qvhand.ttf")});

    // Listed after the twelve, before "Add font…", each entry in its face.
    DrawComponentEditor editor(service);
    select(text);
    const QList<FontFamilyEntity> options = editor.fontFamilyDropdown()->options();
    ASSERT_EQ(options.size(), 14);
    EXPECT_EQ(options.at(12).value, kFamily);
    EXPECT_EQ(options.at(13).value, DrawComponentEditor::addFontValue);
    EXPECT_EQ(options.at(13).label, S::current().addFont());
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(options.at(i).value.toStdString());
        const QFont face = editor.fontFamilyDropdown()->itemData(i, Qt::FontRole).value<QFont>();
        EXPECT_EQ(face.family(), FontRegistry::resolveFamily(options.at(i).value));
    }
}

TEST_F(CustomFontsTest, FilesThatAreNoFontAreRefusedAndNotCopied) {
    const QByteArray font = fontBytes();
    const QStringList refused = {
        writeFile(QStringLiteral("garbage.ttf"), QByteArray(4096, 'x')),
        writeFile(QStringLiteral("truncated.ttf"), font.left(2000)),
        writeFile(QStringLiteral("empty.otf"), QByteArray()),
        // A real font under a name that is no font file's.
        writeFile(QStringLiteral("font.txt"), font),
        dir.filePath(QStringLiteral("missing.ttf")),
    };
    for (const QString& path : refused) {
        SCOPED_TRACE(path.toStdString());
        const CustomFonts::AddResult result = CustomFonts::add(path);
        EXPECT_EQ(result.status, CustomFonts::AddStatus::notAFont);
        EXPECT_TRUE(result.families.isEmpty());
    }
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("folder.ttf"))));
    EXPECT_EQ(CustomFonts::add(dir.filePath(QStringLiteral("folder.ttf"))).status,
              CustomFonts::AddStatus::notAFont);
    EXPECT_TRUE(storedFiles().isEmpty());
    EXPECT_TRUE(CustomFonts::families().isEmpty());
}

TEST_F(CustomFontsTest, AFileNamedToEscapeStaysInTheFontFolder) {
    // Backslashes are ordinary characters in a Linux file name.
    const QString path = writeFile(QStringLiteral("..\\..\\..\\escape.ttf"), fontBytes());
    const CustomFonts::AddResult result = CustomFonts::add(path);
    ASSERT_EQ(result.status, CustomFonts::AddStatus::added);
    EXPECT_EQ(storedFiles(), QStringList{QStringLiteral("escape.ttf")});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("escape.ttf"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("config/escape.ttf"))));
}

TEST_F(CustomFontsTest, AddFontInTheListCopiesTheChosenFilesAndStylesTheText) {
    DrawComponentEditor editor(service);
    select(text);
    // Sound tables but empty glyphs: every text would print blank.
    host.files = {writeFile(QStringLiteral("broken.ttf"), QByteArray(1000, '\0')),
                  writeFile(QStringLiteral("blank.ttf"), withoutGlyphs(fontBytes())), fixtureFont()};
    editor.chooseFontFamily(DrawComponentEditor::addFontValue);

    EXPECT_EQ(host.openFilesExtensions, (QStringList{"ttf", "otf", "ttc"}));
    EXPECT_EQ(host.messages(),
              (QStringList{S::current().messageFontNotAdded(QStringLiteral("broken.ttf")),
                           S::current().messageFontDrawsNothing(QStringLiteral("blank.ttf"))}));
    EXPECT_EQ(text->textStyle.fontFamily, kFamily);
    EXPECT_EQ(storedFiles(), QStringList{QStringLiteral("Qvhand.ttf")});
    EXPECT_EQ(editor.fontFamilyDropdown()->value(), kFamily);
    EXPECT_FALSE(editor.removeFontIcon()->isHidden());

    // Cancelled, or nothing chosen: the text keeps its font.
    host.files.clear();
    editor.chooseFontFamily(DrawComponentEditor::addFontValue);
    EXPECT_EQ(text->textStyle.fontFamily, kFamily);
    EXPECT_EQ(editor.fontFamilyDropdown()->value(), kFamily);
}

TEST_F(CustomFontsTest, RemovedFontIsGoneAndItsTextsFallBackToTheDefaultFace) {
    ASSERT_EQ(CustomFonts::add(fixtureFont()).status, CustomFonts::AddStatus::added);
    text->textStyle.fontFamily = kFamily;
    // Another photo's text with the font.
    auto other =
        std::make_shared<ImageDetailInfo>(QStringLiteral("other.jpg"), PhotoBasicEntity{}, ImageThumbnail{});
    TextStyle style;
    style.fontFamily = kFamily;
    auto otherText = std::make_shared<TextWatermark>(FrameKeys::lensModel, style, QStringLiteral("RF"));
    other->templateSettingInfo.textWatermarkList.append(otherText);
    service.photoSet().add({other});

    DrawComponentEditor editor(service);
    select(text);
    ASSERT_FALSE(editor.removeFontIcon()->isHidden());

    host.answer = DialogHost::Answer::Cancelled;
    editor.removeCustomFont();
    EXPECT_EQ(host.messages().last(), S::current().messageRemoveFont(kFamily));
    EXPECT_EQ(storedFiles().size(), 1);
    EXPECT_EQ(text->textStyle.fontFamily, kFamily);

    host.answer = DialogHost::Answer::Confirmed;
    editor.removeCustomFont();
    EXPECT_TRUE(storedFiles().isEmpty());
    EXPECT_FALSE(CustomFonts::isCustomFamily(kFamily));
    EXPECT_FALSE(QFontDatabase::families().contains(kFamily));
    EXPECT_EQ(text->textStyle.fontFamily, TextStyle().fontFamily);
    EXPECT_EQ(otherText->textStyle.fontFamily, TextStyle().fontFamily);
    EXPECT_EQ(editor.fontFamilyDropdown()->options().size(), 13);
    EXPECT_TRUE(editor.removeFontIcon()->isHidden());
    // A text that still names it (in the edit history) is drawn in the
    // default frame face, not in whatever the system picks.
    EXPECT_EQ(FontRegistry::resolveFamily(kFamily), FontRegistry::resolveFamily(TextStyle().fontFamily));

    // A built-in family offers no removal.
    select(otherText);
    EXPECT_TRUE(editor.removeFontIcon()->isHidden());
}

// At start the stored fonts are only listed: a font the index knows costs
// nothing until a text uses it; one copied in by hand is looked at once and
// goes into the index.
TEST_F(CustomFontsTest, StoredFontsAreListedAtStartAndLoadedWhenATextUsesThem) {
    ASSERT_TRUE(QDir().mkpath(CustomFonts::folder()));
    const QString stored = CustomFonts::folder() + QStringLiteral("/Qvhand.ttf");
    ASSERT_TRUE(QFile::copy(fixtureFont(), stored));
    // A stray file of another kind is left alone.
    QFile stray(CustomFonts::folder() + QStringLiteral("/readme.txt"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    const QFileInfo copied(stored);
    const QJsonObject index{
        {"version", 1},
        {"fonts", QJsonObject{{"Qvhand.ttf",
                               QJsonObject{{"size", double(copied.size())},
                                           {"modified", double(copied.lastModified().toMSecsSinceEpoch())},
                                           {"families", QJsonArray{kFamily}}}}}}};
    QFile indexFile(CustomFonts::folder() + QStringLiteral("/.families.json"));
    ASSERT_TRUE(indexFile.open(QIODevice::WriteOnly));
    indexFile.write(QJsonDocument(index).toJson());
    indexFile.close();

    EXPECT_EQ(CustomFonts::registerStored(), QStringList{kFamily});
    EXPECT_TRUE(CustomFonts::isCustomFamily(kFamily));
    EXPECT_FALSE(QFontDatabase::families().contains(kFamily)) << "loaded before any text used it";
    EXPECT_EQ(FontRegistry::resolveFamily(kFamily), kFamily);
    EXPECT_TRUE(QFontDatabase::families().contains(kFamily));
    // Again: nothing is registered twice.
    EXPECT_EQ(CustomFonts::registerStored(), QStringList{kFamily});

    // A font the index does not know is looked at once, and remembered.
    ASSERT_TRUE(QFile::copy(fixtureFont(), CustomFonts::folder() + QStringLiteral("/copied.ttf")));
    EXPECT_EQ(CustomFonts::registerStored(), QStringList{kFamily});
    const QJsonObject written = QJsonDocument::fromJson(readFile(indexFile.fileName())).object();
    EXPECT_EQ(written.value("fonts").toObject().keys(), (QStringList{"Qvhand.ttf", "copied.ttf"}));
}

// A font file may weigh 32 MB, the folder's fonts 128 MB together: a larger
// file is refused before it is read, the fonts beyond the folder's share are
// left out at start, and a font that would pass it is not added.
TEST_F(CustomFontsTest, FontFilesAndTheFontFolderAreCapped) {
    const QString huge = writeFile(QStringLiteral("huge.ttf"), QByteArray());
    writePaddedFont(huge, fontBytes(), CustomFonts::maxFontFileSize + 1);
    EXPECT_EQ(CustomFonts::add(huge).status, CustomFonts::AddStatus::tooLarge);
    EXPECT_TRUE(storedFiles().isEmpty());

    // Five fonts of 30 MB in the folder: four fit.
    ASSERT_TRUE(QDir().mkpath(CustomFonts::folder()));
    const qint64 share = 30LL * 1024 * 1024;
    for (int i = 1; i <= 5; ++i)
        writePaddedFont(CustomFonts::folder() + QStringLiteral("/font%1.ttf").arg(i), fontBytes(), share + i);
    EXPECT_EQ(CustomFonts::registerStored(), QStringList{kFamily});
    const QJsonObject index =
        QJsonDocument::fromJson(readFile(CustomFonts::folder() + QStringLiteral("/.families.json"))).object();
    EXPECT_EQ(index.value("fonts").toObject().keys(),
              (QStringList{"font1.ttf", "font2.ttf", "font3.ttf", "font4.ttf"}));

    const QString more = writeFile(QStringLiteral("more.ttf"), QByteArray());
    writePaddedFont(more, fontBytes(), 9LL * 1024 * 1024);
    EXPECT_EQ(CustomFonts::add(more).status, CustomFonts::AddStatus::folderFull);
    EXPECT_EQ(storedFiles().size(), 5);
}

} // namespace
