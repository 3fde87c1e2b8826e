// The message catalog: locale choice and fallback, the translation tables
// (read from the files, against the messages the catalog's code asks for)
// and the plural forms of counts.

#include "core/i18n/AppLocalizationDelegate.h"
#include "core/i18n/InterfaceLocale.h"
#include "core/i18n/Reason.h"
#include "core/i18n/S.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

// Readable failure messages for texts.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// One message of the catalog: its English source text and its key.
struct Message {
    QString source;
    QString key;
    bool plural = false;
    bool operator<(const Message& other) const {
        return std::tie(key, source) < std::tie(other.key, other.source);
    }
};

// Reads one C++ string literal starting at `at` (which must be a quote);
// returns its text and moves `at` past it.
QString readLiteral(const QString& code, qsizetype& at) {
    QString text;
    for (++at; at < code.size() && code.at(at) != QLatin1Char('"'); ++at) {
        if (code.at(at) == QLatin1Char('\\') && at + 1 < code.size()) {
            ++at;
            const QChar escaped = code.at(at);
            text += escaped == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : escaped;
        } else {
            text += code.at(at);
        }
    }
    ++at;
    return text;
}

void skipSpaces(const QString& code, qsizetype& at) {
    while (at < code.size() && code.at(at).isSpace())
        ++at;
}

// Adjacent literals ("a" "b") are one text, as the compiler sees them.
QString readLiterals(const QString& code, qsizetype& at) {
    QString text;
    skipSpaces(code, at);
    while (at < code.size() && code.at(at) == QLatin1Char('"')) {
        text += readLiteral(code, at);
        skipSpaces(code, at);
    }
    return text;
}

// Every message the catalog's accessors ask for: each tr("source", "key")
// or tr("source", "key", count) of S.cpp.
QList<Message> messagesOfTheCode() {
    QFile file(QStringLiteral(QUORVEL_I18N_DIR "/S.cpp"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString code = QString::fromUtf8(file.readAll());
    QList<Message> messages;
    const QString call = QStringLiteral("tr(");
    for (qsizetype at = code.indexOf(call); at >= 0; at = code.indexOf(call, at)) {
        // Only the function tr itself, not a name that ends in it.
        if (at > 0 && (code.at(at - 1).isLetterOrNumber() || code.at(at - 1) == QLatin1Char('_'))) {
            at += call.size();
            continue;
        }
        at += call.size();
        Message message;
        message.source = readLiterals(code, at);
        if (at >= code.size() || code.at(at) != QLatin1Char(','))
            continue;
        ++at;
        message.key = readLiterals(code, at);
        skipSpaces(code, at);
        message.plural = at < code.size() && code.at(at) == QLatin1Char(',');
        messages << message;
    }
    return messages;
}

// A translation table: each message's translation, its plural forms one
// after the other; a message left unfinished counts as untranslated.
struct Table {
    QMap<Message, QStringList> translations;
    bool read = false;
};

Table readTable(const QString& name) {
    Table table;
    QFile file(QStringLiteral(QUORVEL_I18N_DIR "/translations/%1.ts").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    QXmlStreamReader xml(&file);
    Message message;
    QStringList forms;
    bool finished = true;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("message")) {
                message = {};
                message.plural = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
                forms.clear();
                finished = true;
            } else if (xml.name() == QLatin1String("source")) {
                message.source = xml.readElementText();
            } else if (xml.name() == QLatin1String("comment")) {
                message.key = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                finished = xml.attributes().value(QLatin1String("type")).isEmpty();
                if (!message.plural)
                    forms << xml.readElementText();
            } else if (xml.name() == QLatin1String("numerusform")) {
                forms << xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            table.translations.insert(message, finished ? forms : QStringList());
        }
    }
    table.read = !xml.hasError();
    return table;
}

// The markers %1, %2, ... and %n of a text, sorted.
QStringList markers(const QString& text) {
    QStringList found;
    static const QRegularExpression marker(QStringLiteral("%(\\d|n)"));
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

// Runs first in a fresh process (ctest runs every test on its own).
TEST(Catalog, BeforeAnyLoadShowsEnglish) {
    EXPECT_EQ(S::defaultLocaleName(), "en");
    EXPECT_EQ(S::current().messageConfirmExit(), "Are you sure you want to exit the application?");
    EXPECT_EQ(S::current().imageListInfo(3, 1, "a.jpg"), "Total 3 photos, currently showing 1 / a.jpg");
}

TEST(Catalog, LocaleChoiceAndFallback) {
    const QString english = QStringLiteral("Are you sure you want to exit the application?");
    const QString simplified = QStringLiteral("确认退出程序？");
    const QString traditional = QStringLiteral("確認退出程式？");
    struct Case {
        const char* locale;
        bool supported;
        QLocale interfaceLocale; // what the application root shows the interface in
        const char* localeName;  // the default locale name after loading the locale as given
        QString text;            // messageConfirmExit after loading the locale as given
    };
    const QLocale en(QLocale::English);
    const QLocale zh(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    const QLocale zhTW(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan);
    const Case cases[] = {
        {"fr_FR", false, en, "fr", english},         {"fr", false, en, "fr", english},
        {"de_CH", false, en, "de_CH", english},      {"zh_CN", true, zh, "zh", simplified},
        {"zh", true, zh, "zh", simplified},          {"zh_HK", true, zh, "zh_HK", simplified},
        {"zh_TW", true, zhTW, "zh_TW", traditional}, {"en_AU", true, en, "en_AU", english},
        {"en_US", true, en, "en", english},          {"en", true, en, "en", english},
    };
    const AppLocalizationDelegate delegate;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const QLocale requested(QString::fromLatin1(c.locale));
        EXPECT_EQ(delegate.isSupported(requested), c.supported);
        EXPECT_EQ(resolveInterfaceLocale(requested), c.interfaceLocale);

        const S& loaded = delegate.load(requested);
        EXPECT_EQ(&loaded, &S::current());
        EXPECT_EQ(S::defaultLocaleName(), c.localeName);
        EXPECT_EQ(loaded.messageConfirmExit(), c.text);

        // The locale the interface really uses gives the same texts.
        delegate.load(resolveInterfaceLocale(requested));
        EXPECT_EQ(S::current().messageConfirmExit(), c.text);
    }
    EXPECT_FALSE(delegate.shouldReload(AppLocalizationDelegate()));
}

// Every message the accessors ask for is translated in both Chinese tables,
// with the same markers as its English text, and nothing else is there; the
// compiled tables give those translations. The English plural table has a
// "one" and an "other" form of each plural message.
TEST(Catalog, EveryKeyIsTranslatedInBothTables) {
    const QList<Message> messages = messagesOfTheCode();
    ASSERT_GT(messages.size(), 150) << "the catalog's code was not read";
    // A key may carry two texts (a singular and a plural sentence), never
    // the same text twice.
    QSet<QString> seen;
    for (const Message& message : messages) {
        EXPECT_FALSE(message.source.isEmpty()) << message.key.toStdString();
        const QString id = message.key + QLatin1Char('\n') + message.source;
        EXPECT_FALSE(seen.contains(id)) << "message asked for twice: " << message.key.toStdString();
        seen.insert(id);
    }

    struct Language {
        const char* table;
        QLocale locale;
    };
    for (const Language& language : {Language{"zh", QLocale(QLocale::Chinese, QLocale::China)},
                                     Language{"zh_TW", QLocale(QLocale::Chinese, QLocale::Taiwan)}}) {
        SCOPED_TRACE(language.table);
        const Table table = readTable(QString::fromLatin1(language.table));
        ASSERT_TRUE(table.read);
        S::load(language.locale);
        for (const Message& message : messages) {
            const std::string name = message.key.toStdString();
            const auto found = table.translations.constFind(message);
            ASSERT_NE(found, table.translations.cend()) << name << " is not in the table";
            ASSERT_EQ(found.value().size(), 1) << name;
            const QString& translation = found.value().first();
            EXPECT_FALSE(translation.trimmed().isEmpty()) << name;
            EXPECT_EQ(markers(translation), markers(message.source)) << name;
            const QString loaded =
                message.plural
                    ? QCoreApplication::translate("S", qPrintable(message.source), qPrintable(message.key), 7)
                    : QCoreApplication::translate("S", qPrintable(message.source), qPrintable(message.key));
            QString expected = translation;
            EXPECT_EQ(loaded, expected.replace(QStringLiteral("%n"), QStringLiteral("7"))) << name;
        }
        EXPECT_EQ(table.translations.size(), messages.size()) << "messages no accessor asks for";
    }

    const Table english = readTable(QStringLiteral("en"));
    ASSERT_TRUE(english.read);
    for (const Message& message : messages) {
        if (!message.plural)
            continue;
        const auto found = english.translations.constFind(message);
        ASSERT_NE(found, english.translations.cend()) << message.key.toStdString();
        ASSERT_EQ(found.value().size(), 2) << message.key.toStdString();
        for (const QString& form : found.value())
            EXPECT_EQ(markers(form), markers(message.source)) << message.key.toStdString();
    }
    S::load(QLocale(QLocale::English));
}

// Counts take the plural form of the language: one photo, two photos.
TEST(Catalog, CountsTakeThePluralOfTheLanguage) {
    struct Case {
        const char* locale;
        int added;
        int alreadyThere;
        const char* text;
    };
    const Case cases[] = {
        {"en", 1, 0, "Added 1 photo"},
        {"en", 6, 2, "Added 6 photos, 2 were already in the list"},
        {"en", 0, 1, "Added 0 photos, 1 was already in the list"},
        {"zh_CN", 6, 1, "已添加 6 张照片，1 张已在列表中"},
        {"zh_TW", 1, 2, "已加入 1 張照片，2 張已在列表中"},
    };
    for (const Case& c : cases) {
        S::load(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(S::current().messagePhotosAdded(c.added, c.alreadyThere), QString::fromUtf8(c.text))
            << c.locale << " " << c.added << " " << c.alreadyThere;
    }
    S::load(QLocale(QLocale::English));
    EXPECT_EQ(S::current().dropToImport(1), "Drop to import 1 photo");
    EXPECT_EQ(S::current().messageConfirmImport(2), "Are you sure you want to import 2 files?");
}

// Counted messages: English says "1 photo" and "2 photos", Chinese has one
// form for every count.
TEST(Catalog, CountsFollowEachLanguagesPluralRules) {
    const struct {
        const char* locale;
        int count;
        const char* list;
        const char* drop;
    } cases[] = {
        {"en", 1, "Total 1 photo, currently showing 1 / a.jpg", "Drop to import 1 photo"},
        {"en", 2, "Total 2 photos, currently showing 1 / a.jpg", "Drop to import 2 photos"},
        {"en", 0, "Total 0 photos, currently showing 1 / a.jpg", "Drop to import 0 photos"},
        {"zh", 1, "共1张照片，当前第1张 / a.jpg", "松开以导入 1 张照片"},
        {"zh", 2, "共2张照片，当前第1张 / a.jpg", "松开以导入 2 张照片"},
        {"zh_TW", 1, "共1張照片，目前第1張 / a.jpg", "放開以匯入 1 張照片"},
        {"zh_TW", 5, "共5張照片，目前第1張 / a.jpg", "放開以匯入 5 張照片"},
    };
    for (const auto& c : cases) {
        const S& s = S::load(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(s.imageListInfo(c.count, 1, QStringLiteral("a.jpg")), QString::fromUtf8(c.list))
            << c.locale;
        EXPECT_EQ(s.dropToImport(c.count), QString::fromUtf8(c.drop)) << c.locale;
    }
    EXPECT_EQ(S::load(QLocale(QStringLiteral("en"))).messageConfirmImport(1),
              "Are you sure you want to import 1 file?");
    // The export summary counts the same way.
    EXPECT_EQ(S::current().exportSummaryWrote(1, "~/x"), "Wrote 1 photo to ~/x.");
}

TEST(Catalog, PatternsAreFilledOnce) {
    S::load(QLocale(QStringLiteral("zh")));
    EXPECT_EQ(S::current().imageListInfo(12, 2, QStringLiteral("IMG_0002.JPG")),
              QStringLiteral("共12张照片，当前第2张 / IMG_0002.JPG"));
    // Markers inside an argument are text, not further places to fill.
    EXPECT_EQ(S::current().imageListInfo(5, 1, QStringLiteral("%2%3.jpg")),
              QStringLiteral("共5张照片，当前第1张 / %2%3.jpg"));
    EXPECT_EQ(S::current().messageExportProcessInfo(QStringLiteral("%2"), QStringLiteral("1/4")),
              QStringLiteral("已完成 %2，正在导出图片 1/4 ..."));
}

// A reason is worded where it is shown, in the catalog loaded then: English
// (what the batch program prints, word for word), or Chinese, a cause inside
// its reason as well; the system's own words and the arguments stay as given.
TEST(Catalog, ReasonsAreWordedInTheLanguageLoaded) {
    using Key = Reason::Key;
    const Reason unreadableLogo(Key::logoNotDrawn, {QStringLiteral("%2 Studio")},
                                Reason(Key::logoFileUnreadable, {QStringLiteral("/l/a.png")},
                                       Reason(Key::fileTooLarge, {QStringLiteral("32 MB")})));
    const struct {
        Reason reason;
        const char* english;
        const char* chinese;
    } cases[] = {
        {Reason(), "", ""},
        {Reason::plain(QStringLiteral("Stale file handle")), "Stale file handle", "Stale file handle"},
        {Reason(Key::photoTruncated), "The photo is damaged (it ends early)", "照片已损坏（文件提前结束）"},
        {Reason(Key::photoTooLarge, {QStringLiteral("65000"), QStringLiteral("65000")}),
         "The photo is too large (65000 x 65000)", "照片过大（65000 x 65000）"},
        {unreadableLogo,
         "The logo %2 Studio could not be drawn (its picture file /l/a.png: the file is larger than 32 mb); "
         "the "
         "brand name is printed in its place",
         "无法绘制标志 %2 Studio（其图片文件 /l/a.png：文件大于 32 mb），已在其位置印上品牌名称"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        S::load(QLocale(QLocale::English));
        EXPECT_EQ(c.reason.text(), QString::fromUtf8(c.english));
        S::load(QLocale(QLocale::Chinese, QLocale::China));
        EXPECT_EQ(c.reason.text(), QString::fromUtf8(c.chinese));
    }
    S::load(QLocale(QLocale::English));
}

} // namespace
