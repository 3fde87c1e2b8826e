/*
 * Keeps the list of layouts the app offers: the built-in layout files from the resources, then the
 * user's layout files, read on first use and cached as a shared, read-only list. Readers take the
 * shared pointer and keep a whole list even while reload or useForThisRun swaps in a new one. User
 * layouts get ids made of a prefix and their file name, and are skipped when their name matches
 * another layout's, ignoring case. Lookups fall back to the default layout, then to an empty one;
 * saving writes a file into the user folder and reloads.
 */
#include "core/layouts/LayoutLibrary.h"

#include "core/files/AppPaths.h"
#include "core/files/JsonFile.h"
#include "core/util/CommonUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>

#include <algorithm>

Q_LOGGING_CATEGORY(lcLayoutLibrary, "LayoutLibrary")

namespace {

// Marks the ids of layouts read from the user folder, so a user layout never takes a built-in's
// id.
const QString kUserPrefix = QStringLiteral("user:");
const QString kBuiltInFolder = QStringLiteral(":/assets/layouts");

// Guards only the swapping of `cached`; a list is never changed once shared, so callers read it
// without the lock.
QMutex mutex;
std::shared_ptr<const QList<Layout>> cached;

// `error` must not be null here. A layout written in a newer format is still returned, with a
// warning, not rejected.
std::optional<Layout> readLayout(const QString& path, QString* error) {
    const JsonFile::Content content = JsonFile::read(path);
    if (!content.exists) {
        *error = QStringLiteral("there is no such file");
        return std::nullopt;
    }
    if (!content.error.isEmpty()) {
        *error = content.error.text();
        return std::nullopt;
    }
    bool newer = false;
    std::optional<Layout> layout = Layout::fromJson(content.object, error, &newer);
    if (layout && newer)
        qCWarning(lcLayoutLibrary).noquote()
            << QStringLiteral(
                   "The layout %1 was written by a newer version; what this one knows of it is used")
                   .arg(path);
    return layout;
}

// A built-in file that fails is logged and left out; stable_sort keeps the directory's order among
// layouts of equal order.
QList<Layout> readBuiltIn() {
    QList<Layout> layouts;
    const QFileInfoList files = QDir(kBuiltInFolder).entryInfoList({QStringLiteral("*.json")}, QDir::Files);
    for (const QFileInfo& file : files) {
        QString error;
        std::optional<Layout> layout = readLayout(file.filePath(), &error);
        if (!layout) {
            qCCritical(lcLayoutLibrary).noquote()
                << QStringLiteral("The built-in layout %1 cannot be read: %2").arg(file.fileName(), error);
            continue;
        }
        if (layout->id.isEmpty())
            layout->id = file.completeBaseName();
        layouts.append(*layout);
    }
    std::stable_sort(layouts.begin(), layouts.end(),
                     [](const Layout& a, const Layout& b) { return a.order < b.order; });
    return layouts;
}

// Hidden files are read too. The result is sorted by name for the user's locale, not by order.
QList<Layout> readUser(const QList<Layout>& builtIn) {
    QList<Layout> layouts;
    const QFileInfoList files = QDir(LayoutLibrary::userFolder())
                                    .entryInfoList({QStringLiteral("*.json")},
                                                   QDir::Files | QDir::Hidden | QDir::Readable, QDir::Name);
    for (const QFileInfo& file : files) {
        QString error;
        std::optional<Layout> layout = readLayout(file.filePath(), &error);
        if (!layout) {
            qCWarning(lcLayoutLibrary).noquote()
                << QStringLiteral("The layout %1 is skipped: %2").arg(file.filePath(), error);
            continue;
        }
        // The file's name is the id, whatever the file says: a copy of a
        // built-in layout is a layout of its own.
        layout->id = kUserPrefix + file.completeBaseName();
        // Compared with the built-ins and the user layouts already taken; since files come in name
        // order, of two files whose layouts share a name, the file sorted first is kept.
        const auto sameName = [&](const Layout& other) {
            return other.name.compare(layout->name, Qt::CaseInsensitive) == 0;
        };
        if (std::any_of(builtIn.cbegin(), builtIn.cend(), sameName) ||
            std::any_of(layouts.cbegin(), layouts.cend(), sameName)) {
            qCWarning(lcLayoutLibrary).noquote()
                << QStringLiteral("The layout %1 is skipped: another layout is named \"%2\"")
                       .arg(file.filePath(), layout->name);
            continue;
        }
        // A large order places user layouts after built-ins wherever layouts are sorted by order.
        layout->order = 1e9;
        layouts.append(*layout);
    }
    std::sort(layouts.begin(), layouts.end(), [](const Layout& a, const Layout& b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return layouts;
}

std::shared_ptr<const QList<Layout>> load() {
    // The built-ins are read once per process; each call reads the user folder again.
    static const QList<Layout> builtIn = readBuiltIn();
    QList<Layout> layouts = builtIn;
    layouts += readUser(builtIn);
    return std::make_shared<const QList<Layout>>(std::move(layouts));
}

} // namespace

namespace LayoutLibrary {

QString defaultId() {
    return QStringLiteral("templateBottomNormal");
}

// The first call loads while holding the lock, so other first callers wait for that load instead
// of loading too.
std::shared_ptr<const QList<Layout>> all() {
    QMutexLocker lock(&mutex);
    if (!cached)
        cached = load();
    return cached;
}

void reload() {
    // Loading outside the lock keeps file reads from blocking readers; only the swap is locked.
    std::shared_ptr<const QList<Layout>> fresh = load();
    QMutexLocker lock(&mutex);
    cached = std::move(fresh);
}

bool contains(const QString& id) {
    const auto layouts = all();
    return std::any_of(layouts->cbegin(), layouts->cend(),
                       [&](const Layout& layout) { return layout.id == id; });
}

Layout find(const QString& id) {
    const auto layouts = all();
    // The pointer stays valid because `layouts` holds the list for the whole call.
    const Layout* fallback = nullptr;
    for (const Layout& layout : *layouts) {
        if (layout.id == id)
            return layout;
        if (layout.id == defaultId())
            fallback = &layout;
    }
    if (fallback)
        return *fallback;
    // Only a build without its layout files gets here: a frame without
    // borders still shows the photo.
    Layout empty;
    empty.id = defaultId();
    empty.name = defaultId();
    return empty;
}

QString userFolder() {
    return AppPaths::configDir() + QStringLiteral("/layouts");
}

std::optional<Layout> loadFile(const QString& path, QString* error) {
    QString reason;
    std::optional<Layout> layout = readLayout(path, &reason);
    if (!layout) {
        if (error)
            *error = reason;
        return std::nullopt;
    }
    const QFileInfo file(path);
    // A file in the user folder gets the same id readUser would give it; any other file gets its
    // absolute path, so one file always maps to one id.
    if (QFileInfo(file.absolutePath()) == QFileInfo(userFolder()))
        layout->id = kUserPrefix + file.completeBaseName();
    else
        layout->id = QStringLiteral("file:") + file.absoluteFilePath();
    return layout;
}

void useForThisRun(const Layout& layout) {
    // Taken before locking: all() locks the same mutex, which is not recursive, so calling it
    // inside the lock would deadlock.
    const auto current = all();
    QMutexLocker lock(&mutex);
    auto layouts = std::make_shared<QList<Layout>>(*current);
    // Replaces any layout with the same id in memory only; the next reload, such as after a save,
    // drops it.
    layouts->removeIf([&](const Layout& other) { return other.id == layout.id; });
    layouts->append(layout);
    cached = std::move(layouts);
}

// Tries an exact id, then the display name or any of its other names ignoring case (so " bottom "
// finds "Bottom"), and only then reads a file.
std::optional<Layout> byNameOrFile(const QString& nameOrFile, QString* error) {
    const QString wanted = nameOrFile.trimmed();
    const auto layouts = all();
    for (const Layout& layout : *layouts) {
        if (layout.id == wanted)
            return layout;
    }
    for (const Layout& layout : *layouts) {
        QStringList names{layout.name};
        names += layout.names.values();
        for (const QString& name : std::as_const(names)) {
            if (name.compare(wanted, Qt::CaseInsensitive) == 0)
                return layout;
        }
    }
    if (wanted.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive) || QFileInfo(wanted).isFile())
        return loadFile(wanted, error);
    if (error)
        *error = QStringLiteral("there is no layout \"%1\"").arg(wanted);
    return std::nullopt;
}

QString userIdFor(const QString& name) {
    // Uses the same safe file name as saveUserLayout, so the id matches what readUser gives the
    // saved file.
    return kUserPrefix + CommonUtils::safeFileName(name.trimmed());
}

std::optional<QString> saveUserLayout(Layout layout, QString* error) {
    layout.name = layout.name.trimmed();
    if (layout.name.isEmpty()) {
        if (error)
            *error = QStringLiteral("a layout needs a name");
        return std::nullopt;
    }
    // The file's name is its id: the copy does not claim the id of the
    // layout it was made from.
    layout.id.clear();
    layout.order = 1000;
    // A layout whose safe name matches an existing file's overwrites that file.
    const QString path =
        userFolder() + QLatin1Char('/') + CommonUtils::safeFileName(layout.name) + QStringLiteral(".json");
    if (!JsonFile::write(path, layout.toJson(), error))
        return std::nullopt;
    reload();
    return userIdFor(layout.name);
}

} // namespace LayoutLibrary
