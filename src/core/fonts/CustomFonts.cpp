#include "core/fonts/CustomFonts.h"

#include "core/files/AppPaths.h"
#include "core/fonts/FontRegistry.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>

#include <optional>

Q_LOGGING_CATEGORY(lcCustomFonts, "CustomFonts")

namespace {

const QStringList kFontExtensions{QStringLiteral("ttf"), QStringLiteral("otf"), QStringLiteral("ttc")};

// A stored font file the font database knows.
struct Registered {
    int id = -1;
    QStringList families;
};

QMutex stateMutex;
// By the stored file's absolute path.
QHash<QString, Registered> registeredFiles;

// Every read of a font file the user points at goes through here: a regular
// file (after following links) of a plausible size, read whole.
std::optional<QByteArray> readFontFile(const QString& path) {
    const QFileInfo info(path);
    const QString target = info.canonicalFilePath();
    if (target.isEmpty() || !QFileInfo(target).isFile()) {
        qCWarning(lcCustomFonts).noquote() << "Not a font file:" << path;
        return std::nullopt;
    }
    if (QFileInfo(target).size() > CustomFonts::maxFontFileSize) {
        qCWarning(lcCustomFonts).noquote() << "Font file too large:" << path;
        return std::nullopt;
    }
    QFile file(target);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcCustomFonts).noquote() << "Font file could not be read:" << path << file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.read(CustomFonts::maxFontFileSize + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > CustomFonts::maxFontFileSize)
        return std::nullopt;
    return bytes;
}

bool hasFontExtension(const QString& name) {
    return kFontExtensions.contains(QFileInfo(name).suffix().toLower());
}

// Registers font data; empty families (and nothing registered) when the font
// database cannot use it.
Registered registerData(const QByteArray& bytes) {
    Registered entry;
    if (bytes.isEmpty())
        return entry;
    entry.id = QFontDatabase::addApplicationFontFromData(bytes);
    if (entry.id < 0)
        return entry;
    entry.families = QFontDatabase::applicationFontFamilies(entry.id);
    if (entry.families.isEmpty()) {
        QFontDatabase::removeApplicationFont(entry.id);
        entry.id = -1;
    }
    return entry;
}

// The stored file that holds exactly these bytes, if any.
QString storedCopyOf(const QByteArray& bytes, const QDir& folder) {
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : files) {
        if (file.size() != bytes.size() || !hasFontExtension(file.fileName()))
            continue;
        QFile stored(file.absoluteFilePath());
        if (stored.open(QIODevice::ReadOnly) && stored.readAll() == bytes)
            return file.absoluteFilePath();
    }
    return {};
}

// A free path for `name` in folder: name, name-2, name-3, ...
QString freePath(const QDir& folder, const QString& name) {
    const QFileInfo parts(name);
    const QString base = parts.completeBaseName();
    const QString suffix = parts.suffix();
    QString candidate = folder.filePath(name);
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = folder.filePath(QStringLiteral("%1-%2.%3").arg(base).arg(n).arg(suffix));
    return candidate;
}

// True when `path` names an entry directly inside `folder`.
bool directlyInside(const QString& path, const QDir& folder) {
    return QFileInfo(path).absoluteDir().canonicalPath() == folder.canonicalPath();
}

} // namespace

QString CustomFonts::folder() {
    return AppPaths::configDir() + QStringLiteral("/fonts");
}

QString CustomFonts::storedFileName(const QString& sourceName) {
    // Whatever came before the last separator of either kind is no part of
    // the name.
    QString name = sourceName;
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        name = name.mid(slash + 1);
    if (!hasFontExtension(name))
        return {};
    const QString suffix = QFileInfo(name).suffix().toLower();
    QString base = name.left(name.size() - suffix.size() - 1);
    for (QChar& c : base) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_') && c != QLatin1Char('.'))
            c = QLatin1Char('_');
    }
    while (base.startsWith(QLatin1Char('.')))
        base.remove(0, 1);
    // A name of a sane length; the extension always survives.
    base = base.left(100);
    if (base.isEmpty() || base.trimmed().isEmpty())
        base = QStringLiteral("font");
    return base + QLatin1Char('.') + suffix;
}

CustomFonts::AddResult CustomFonts::add(const QString& sourcePath) {
    AddResult result;
    const QString name = storedFileName(QFileInfo(sourcePath).fileName());
    const std::optional<QByteArray> bytes = name.isEmpty() ? std::nullopt : readFontFile(sourcePath);
    if (!bytes)
        return result;

    const QDir dir(folder());
    {
        // The same file added twice: it is there already.
        QMutexLocker lock(&stateMutex);
        const QString existing = dir.exists() ? storedCopyOf(*bytes, dir) : QString();
        if (!existing.isEmpty() && registeredFiles.contains(existing)) {
            result.status = AddStatus::added;
            result.families = registeredFiles.value(existing).families;
            result.storedPath = existing;
            return result;
        }
    }

    // Only a file the font database accepts is kept.
    const Registered entry = registerData(*bytes);
    if (entry.id < 0) {
        qCWarning(lcCustomFonts).noquote() << "Not a usable font:" << sourcePath;
        return result;
    }

    const auto refuse = [&](const QString& why) {
        QFontDatabase::removeApplicationFont(entry.id);
        qCWarning(lcCustomFonts).noquote() << "Font not added:" << sourcePath << why;
        result.status = AddStatus::notSaved;
        result.families.clear();
        return result;
    };
    if (!QDir().mkpath(dir.absolutePath()))
        return refuse(QStringLiteral("cannot create ") + dir.absolutePath());
    QString target = storedCopyOf(*bytes, dir);
    if (target.isEmpty()) {
        target = freePath(dir, name);
        if (!directlyInside(target, dir))
            return refuse(QStringLiteral("the name leads outside the font folder"));
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
            return refuse(file.errorString());
    }

    {
        QMutexLocker lock(&stateMutex);
        registeredFiles.insert(QFileInfo(target).absoluteFilePath(), entry);
    }
    for (const QString& family : entry.families)
        FontRegistry::familyAdded(family);
    qCInfo(lcCustomFonts).noquote() << "Font added:" << target << entry.families.join(QStringLiteral(", "));
    result.status = AddStatus::added;
    result.families = entry.families;
    result.storedPath = QFileInfo(target).absoluteFilePath();
    return result;
}

QStringList CustomFonts::registerStored() {
    const QDir dir(folder());
    if (dir.exists()) {
        const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& file : files) {
            const QString path = file.absoluteFilePath();
            {
                QMutexLocker lock(&stateMutex);
                if (registeredFiles.contains(path))
                    continue;
            }
            if (!hasFontExtension(file.fileName()))
                continue;
            const std::optional<QByteArray> bytes = readFontFile(path);
            const Registered entry = bytes ? registerData(*bytes) : Registered();
            if (entry.id < 0) {
                qCWarning(lcCustomFonts).noquote() << "Stored font could not be registered:" << path;
                continue;
            }
            {
                QMutexLocker lock(&stateMutex);
                registeredFiles.insert(path, entry);
            }
            for (const QString& family : entry.families)
                FontRegistry::familyAdded(family);
        }
    }
    return families();
}

QStringList CustomFonts::families() {
    QStringList all;
    {
        QMutexLocker lock(&stateMutex);
        for (const Registered& entry : std::as_const(registeredFiles)) {
            for (const QString& family : entry.families) {
                if (!all.contains(family))
                    all.append(family);
            }
        }
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(all.begin(), all.end(), collator);
    return all;
}

bool CustomFonts::isCustomFamily(const QString& family) {
    QMutexLocker lock(&stateMutex);
    for (const Registered& entry : std::as_const(registeredFiles)) {
        if (entry.families.contains(family))
            return true;
    }
    return false;
}

bool CustomFonts::remove(const QString& family) {
    QList<QPair<QString, Registered>> files;
    {
        QMutexLocker lock(&stateMutex);
        for (auto it = registeredFiles.cbegin(); it != registeredFiles.cend(); ++it) {
            if (it.value().families.contains(family))
                files.append({it.key(), it.value()});
        }
    }
    if (files.isEmpty())
        return false;
    bool allRemoved = true;
    for (const auto& [path, entry] : std::as_const(files)) {
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            qCWarning(lcCustomFonts).noquote() << "Font file could not be deleted:" << path;
            allRemoved = false;
            continue;
        }
        QFontDatabase::removeApplicationFont(entry.id);
        QMutexLocker lock(&stateMutex);
        registeredFiles.remove(path);
    }
    for (const auto& [path, entry] : std::as_const(files)) {
        for (const QString& removed : entry.families) {
            if (!isCustomFamily(removed))
                FontRegistry::familyRemoved(removed);
        }
    }
    qCInfo(lcCustomFonts).noquote() << "Font removed:" << family;
    return allRemoved;
}
