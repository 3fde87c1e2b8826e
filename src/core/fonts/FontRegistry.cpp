#include "core/fonts/FontRegistry.h"

#include "core/fonts/CustomFonts.h"

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

Q_LOGGING_CATEGORY(lcFontRegistry, "FontRegistry")

namespace {

// Style family names that are not the registered name of the face shipped for
// them.
const QHash<QString, QString>& styleFamilyFaces() {
    static const QHash<QString, QString> faces{
        {QStringLiteral("Aileron"), QStringLiteral("Inter")},
        // The style editor's font list: each family on a free face of like
        // spirit from assets/fonts (licences beside the files).
        {QStringLiteral("Sheftira"), QStringLiteral("Kristi")},
        {QStringLiteral("Charlotte"), QStringLiteral("Dancing Script")},
        {QStringLiteral("Ralgine"), QStringLiteral("Kaushan Script")},
        {QStringLiteral("Babysnow"), QStringLiteral("Breip")},
        {QStringLiteral("Timeless"), QStringLiteral("Linden Hill")},
        {QStringLiteral("ov-cotin"), QStringLiteral("TypoScript")},
        {QStringLiteral("Keynord"), QStringLiteral("Bebas Neue")},
        {QStringLiteral("Helvetica"), QStringLiteral("Nimbus Sans")},
        // Two weights of one geometric sans, each under a family name of its
        // own so that neither is chosen for the other.
        {QStringLiteral("NexaLight"), QStringLiteral("League Spartan Light")},
        {QStringLiteral("NexaBold"), QStringLiteral("League Spartan ExtraBold")},
    };
    return faces;
}

// Style families drawn with a face the system provides: the CJK face is far
// too large to ship (the set-up script installs it).
const QHash<QString, QString>& systemFamilyFaces() {
    static const QHash<QString, QString> faces{
        {QStringLiteral("SourceHanSans"), QStringLiteral("Noto Sans CJK SC")},
    };
    return faces;
}
QHash<QString, QString> availableSystemFaces;

QMutex registryMutex;
bool registered = false;
QStringList registeredFamilies;
// Custom fonts removed while the program runs; texts may still name them (in
// the edit history, say).
QSet<QString> removedFamilies;
const QString kDefaultFrameFamily = QStringLiteral("Aileron");

} // namespace

QStringList FontRegistry::registerBundledFonts() {
    QMutexLocker lock(&registryMutex);
    if (registered)
        return registeredFamilies;
    registered = true;
    const QStringList bundled = registerShippedFonts();
    lock.unlock();
    CustomFonts::registerStored();
    return bundled;
}

// Called with registryMutex held.
QStringList FontRegistry::registerShippedFonts() {
    QDirIterator it(QStringLiteral(":/assets/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0) {
            qCWarning(lcFontRegistry).noquote() << "Font file could not be registered:" << path;
            continue;
        }
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            if (!registeredFamilies.contains(family))
                registeredFamilies.append(family);
        }
    }
    // Substitutions also serve code that builds a QFont from the style name
    // directly (the preview's widgets, for instance).
    for (auto m = styleFamilyFaces().cbegin(); m != styleFamilyFaces().cend(); ++m) {
        if (registeredFamilies.contains(m.value()))
            QFont::insertSubstitution(m.key(), m.value());
    }
    const QStringList systemFamilies = QFontDatabase::families();
    for (auto m = systemFamilyFaces().cbegin(); m != systemFamilyFaces().cend(); ++m) {
        if (systemFamilies.contains(m.value())) {
            availableSystemFaces.insert(m.key(), m.value());
            QFont::insertSubstitution(m.key(), m.value());
        }
    }
    qCDebug(lcFontRegistry).noquote() << "Registered font families:" << registeredFamilies.join(u", ");
    return registeredFamilies;
}

QString FontRegistry::resolveFamily(const QString& styleFamily) {
    const auto face = styleFamilyFaces().constFind(styleFamily);
    if (face == styleFamilyFaces().cend()) {
        // A custom font is handed to the font database when a text first
        // uses it.
        CustomFonts::prepareFamily(styleFamily);
        QMutexLocker lock(&registryMutex);
        if (removedFamilies.contains(styleFamily)) {
            const QString fallback = styleFamilyFaces().value(kDefaultFrameFamily);
            return registeredFamilies.contains(fallback) ? fallback : kDefaultFrameFamily;
        }
        return availableSystemFaces.value(styleFamily, styleFamily);
    }
    QMutexLocker lock(&registryMutex);
    return registeredFamilies.contains(face.value()) ? face.value() : styleFamily;
}

void FontRegistry::familyAdded(const QString& family) {
    QMutexLocker lock(&registryMutex);
    removedFamilies.remove(family);
}

void FontRegistry::familyRemoved(const QString& family) {
    // A family that the system or a shipped file also provides stays usable.
    if (QFontDatabase::families().contains(family))
        return;
    QMutexLocker lock(&registryMutex);
    removedFamilies.insert(family);
}
