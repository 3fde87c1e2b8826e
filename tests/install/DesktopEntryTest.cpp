#include "core/files/PhotoFormats.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSet>

namespace {

QString readText(const char* path) {
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The desktop entry's MimeType values, as written by the build.
QSet<QString> desktopMimeTypes() {
    const QString entry = readText(QUORVEL_DESKTOP_ENTRY);
    const QRegularExpressionMatch line =
        QRegularExpression(QStringLiteral("^MimeType=(.*)$"), QRegularExpression::MultilineOption)
            .match(entry);
    QSet<QString> types;
    for (const QString& type : line.captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        types.insert(type);
    return types;
}

std::string sortedText(const QSet<QString>& types) {
    QStringList list(types.cbegin(), types.cend());
    list.sort();
    return list.join(QLatin1Char(' ')).toStdString();
}

} // namespace

// The file manager offers "Open with Quorvel" for the types in the desktop
// entry; those must be exactly the photos the import takes, so that a new
// input format is not forgotten there, nor a type offered that is refused.
TEST(DesktopEntry, OffersExactlyThePhotoTypesTheImportTakes) {
    const QSet<QString> offered = desktopMimeTypes();
    ASSERT_FALSE(offered.isEmpty()) << QUORVEL_DESKTOP_ENTRY;

    const QMimeDatabase mimeTypes;
    // A type may be known by another name as well (".heic" files are
    // image/heif, with image/heic as its alias): offering the alias is
    // right, since other programs still label HEIC files with it.
    QSet<QString> taken;
    for (const QString& extension : PhotoFormats::acceptedExtensions()) {
        const QMimeType type =
            mimeTypes.mimeTypeForFile(QStringLiteral("photo.") + extension, QMimeDatabase::MatchExtension);
        ASSERT_FALSE(type.isDefault()) << "no MIME type for ." << extension.toStdString();
        taken.insert(type.name());
        for (const QString& alias : type.aliases())
            taken.insert(alias);
        EXPECT_TRUE(offered.contains(type.name()))
            << "." << extension.toStdString() << " photos are imported but the desktop entry lacks "
            << type.name().toStdString();
    }
    for (const QString& type : offered)
        EXPECT_TRUE(taken.contains(type)) << type.toStdString() << " is offered but the import refuses it";

    // The AppStream metadata names the same types.
    const QString metainfo = readText(QUORVEL_METAINFO);
    QSet<QString> mediatypes;
    const QRegularExpression mediatype(QStringLiteral("<mediatype>([^<]+)</mediatype>"));
    for (const QRegularExpressionMatch& match : mediatype.globalMatch(metainfo))
        mediatypes.insert(match.captured(1));
    EXPECT_EQ(sortedText(mediatypes), sortedText(offered));
}
