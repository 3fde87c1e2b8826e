/*
 * Registers the shared frame fonts and, only when the interface family is not installed yet, backs
 * it with Noto Sans CJK. findNotoSansCjk looks for a font file on disk and addApplicationFont
 * loads it; if that gives no family, the system's own Noto Sans CJK families are used instead.
 * orderCjkFamilies then orders the families, and they become the interface family's substitutes.
 * Returns every family known after this.
 */
#include "ui/app/ApplicationFonts.h"

#include "core/fonts/FontRegistry.h"
#include "ui/widgets/InterfaceTextStyle.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcApplicationFonts, "ApplicationFonts")

namespace {

// Where Debian's fonts-noto-cjk and similar packages put the regular face.
QString findNotoSansCjk() {
    // Earlier names win: the first path that exists is returned.
    const QStringList names = {
        QStringLiteral("NotoSansCJK-Regular.ttc"), QStringLiteral("NotoSansCJKsc-Regular.otf"),
        QStringLiteral("NotoSansCJK-Regular.otf"), QStringLiteral("NotoSansSC-Regular.otf")};
    QStringList roots = {QStringLiteral("/usr/share/fonts"), QStringLiteral("/usr/local/share/fonts")};
    // System roots come before the user's font folders, so a system copy is found first.
    roots += QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    for (const QString& root : roots) {
        for (const QString& name : names) {
            // The last entry finds the file directly under the root.
            for (const QString& sub : {QStringLiteral("/opentype/noto/"), QStringLiteral("/truetype/noto/"),
                                       QStringLiteral("/")}) {
                const QString path = root + sub + name;
                if (QFileInfo::exists(path))
                    return path;
            }
        }
    }
    // A recursive search, done only when no fixed path matched, returns each root's first match in
    // iteration order.
    for (const QString& root : roots) {
        QDirIterator it(root, names, QDir::Files, QDirIterator::Subdirectories);
        if (it.hasNext())
            return it.next();
    }
    return {};
}

// Simplified Chinese forms first, then the other regional forms.
QStringList orderCjkFamilies(const QStringList& families) {
    // Example: {"Noto Sans CJK JP", "Noto Sans CJK SC", "Noto Sans Mono CJK SC"} gives {"Noto Sans
    // CJK SC", "Noto Sans CJK JP"}; the Mono family fails the prefix here and is dropped below.
    QStringList ordered;
    for (const QString& region : {QStringLiteral("SC"), QStringLiteral("TC"), QStringLiteral("HK"),
                                  QStringLiteral("JP"), QStringLiteral("KR")}) {
        for (const QString& family : families)
            if (family.startsWith(QStringLiteral("Noto Sans CJK ")) && family.endsWith(region) &&
                !ordered.contains(family))
                ordered << family;
    }
    // Families without a known region suffix follow in input order.
    for (const QString& family : families)
        if (!ordered.contains(family) && !family.contains(QStringLiteral("Mono")))
            ordered << family;
    return ordered;
}

} // namespace

QStringList registerApplicationFonts() {
    // The frame fonts are shared with the batch program, which has no widgets.
    FontRegistry::registerBundledFonts();

    // An installed interface family needs no substitute.
    if (!QFontDatabase::families().contains(InterfaceTextStyle::family)) {
        QStringList cjk;
        const QString file = findNotoSansCjk();
        if (!file.isEmpty()) {
            const int id = QFontDatabase::addApplicationFont(file);
            // A negative id means the file could not be loaded.
            if (id >= 0)
                cjk = QFontDatabase::applicationFontFamilies(id);
        }
        if (cjk.isEmpty()) {
            // The system may know the family even when the file is elsewhere.
            for (const QString& family : QFontDatabase::families())
                if (family.startsWith(QStringLiteral("Noto Sans CJK")))
                    cjk << family;
        }
        cjk = orderCjkFamilies(cjk);
        if (cjk.isEmpty())
            qCWarning(lcApplicationFonts) << "No Noto Sans CJK font found for the interface family.";
        else
            QFont::insertSubstitutions(InterfaceTextStyle::family, cjk);
    }
    return QFontDatabase::families();
}
