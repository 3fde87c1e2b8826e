/*
 * Registers the font files bundled under the :/assets/fonts resource folder with Qt once per
 * process and remembers every family they add. It also maps style family names to the face
 * actually shipped for them. A mutex guards the shared flag and the family list, so concurrent
 * callers of registerBundledFonts wait and then get the same list.
 */
#include "service/FontRegistry.h"

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>

Q_LOGGING_CATEGORY(lcFontRegistry, "FontRegistry")

namespace {

// Style family names that are not the registered name of the face shipped for
// them.
const QHash<QString, QString>& styleFamilyFaces() {
    static const QHash<QString, QString> faces{
        {QStringLiteral("Aileron"), QStringLiteral("Inter")},
    };
    return faces;
}

QMutex registryMutex;
bool registered = false;
QStringList registeredFamilies;

} // namespace

QStringList FontRegistry::registerBundledFonts() {
    QMutexLocker lock(&registryMutex);
    if (registered)
        return registeredFamilies;
    // The flag is set before the scan, so a later call returns the list as it stands, even if some
    // files failed.
    registered = true;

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
        // A substitution is installed only when its target face was registered.
        if (registeredFamilies.contains(m.value()))
            QFont::insertSubstitution(m.key(), m.value());
    }
    qCDebug(lcFontRegistry).noquote() << "Registered font families:" << registeredFamilies.join(u", ");
    return registeredFamilies;
}

QString FontRegistry::resolveFamily(const QString& styleFamily) {
    const auto face = styleFamilyFaces().constFind(styleFamily);
    // The face table is an immutable function-local static, so this lookup needs no lock; only the
    // family list does.
    if (face == styleFamilyFaces().cend())
        return styleFamily;
    QMutexLocker lock(&registryMutex);
    // Aileron resolves to Inter once Inter is registered, and stays Aileron otherwise.
    return registeredFamilies.contains(face.value()) ? face.value() : styleFamily;
}
