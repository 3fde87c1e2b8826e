/*
 * Keeps the user's font files in a folder under the configuration folder and tracks them in a map
 * keyed by absolute path and guarded by one mutex. Beside the files sits a JSON index of each
 * file's size, modification time and families. registerStored lists the folder and reuses a map or
 * index entry when size and time still match, registering a file only to learn its families;
 * prepareFamily registers a file lazily when a text needs it. add checks and reads the source,
 * reuses an identical stored copy, probes the bytes in memory, writes the copy and registers it by
 * path; remove deletes and unregisters files.
 */
#include "core/fonts/CustomFonts.h"

#include "core/files/AppPaths.h"
#include "core/files/JsonFile.h"
#include "core/files/RegularFile.h"
#include "core/fonts/FontRegistry.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QRawFont>
#include <QSaveFile>

#include <optional>

Q_LOGGING_CATEGORY(lcCustomFonts, "CustomFonts")

namespace {

// Compared against the suffix in lower case, so "Font.TTF" counts too.
const QStringList kFontExtensions{QStringLiteral("ttf"), QStringLiteral("otf"), QStringLiteral("ttc")};
const QString kIndexName = QStringLiteral(".families.json");
constexpr int kNotRegistered = -1;
// Sticky: a refused file keeps this id until its size or time changes, and families() and
// isCustomFamily() skip it even though it may still carry families from the index.
constexpr int kRefused = -2; // the font database refused the file: not tried again

// A font file in the folder: what the index (or its registration) says it
// provides, and its id in the font database once a text used it.
struct StoredFont {
    // Both size and modified must equal the file on disk for an entry to be reused instead of
    // registering the file again.
    qint64 size = 0;
    qint64 modified = 0; // milliseconds since the epoch
    QStringList families;
    int id = kNotRegistered;
};

// Guards storedFonts and the index file; QMutex is not recursive, so helpers marked as called with
// it held must never lock it themselves.
QMutex stateMutex;
// By the stored file's absolute path.
QMap<QString, StoredFont> storedFonts;

bool hasFontExtension(const QString& name) {
    return kFontExtensions.contains(QFileInfo(name).suffix().toLower());
}

QString indexPath() {
    return CustomFonts::folder() + QLatin1Char('/') + kIndexName;
}

// Registers a stored file by its path: the font database reads from the
// file as it needs glyphs instead of holding all of it in memory. Called
// with stateMutex held.
void registerFile(const QString& path, StoredFont& font) {
    const int id = QFontDatabase::addApplicationFont(path);
    // A file the database accepts but that yields no families is unregistered again and marked
    // refused; families already learnt from the index are left in place.
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty()) {
        if (id >= 0)
            QFontDatabase::removeApplicationFont(id);
        qCWarning(lcCustomFonts).noquote() << "Stored font could not be registered:" << path;
        font.id = kRefused;
        return;
    }
    font.id = id;
    font.families = families;
}

// The index: for each file name, the size and time it had and its families.
QHash<QString, StoredFont> readIndex() {
    QHash<QString, StoredFont> index;
    const JsonFile::Content content = JsonFile::read(indexPath());
    const QJsonObject fonts = content.object.value(QStringLiteral("fonts")).toObject();
    for (auto it = fonts.begin(); it != fonts.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        StoredFont font;
        // A missing field reads as -1, which never equals a real file size, so such an entry is
        // never reused.
        font.size = static_cast<qint64>(entry.value(QStringLiteral("size")).toDouble(-1));
        font.modified = static_cast<qint64>(entry.value(QStringLiteral("modified")).toDouble(-1));
        for (const QJsonValue& family : entry.value(QStringLiteral("families")).toArray()) {
            if (family.isString() && !family.toString().trimmed().isEmpty())
                font.families.append(family.toString());
        }
        // Entries without families are dropped, so their files get registered again to relearn
        // them.
        if (!font.families.isEmpty())
            index.insert(it.key(), font);
    }
    return index;
}

// Called with stateMutex held.
void writeIndex() {
    QJsonObject fonts;
    for (auto it = storedFonts.cbegin(); it != storedFonts.cend(); ++it) {
        if (it->families.isEmpty())
            continue;
        // Keyed by bare file name, since the index lives in the same folder as the files.
        fonts.insert(QFileInfo(it.key()).fileName(),
                     QJsonObject{{QStringLiteral("size"), double(it->size)},
                                 {QStringLiteral("modified"), double(it->modified)},
                                 {QStringLiteral("families"), QJsonArray::fromStringList(it->families)}});
    }
    QString error;
    // A failed write is only logged: the next registerStored finds the files unknown and registers
    // them to learn their families again.
    if (!JsonFile::write(indexPath(),
                         QJsonObject{{QStringLiteral("version"), 1}, {QStringLiteral("fonts"), fonts}},
                         &error))
        qCWarning(lcCustomFonts).noquote() << "The font index could not be written:" << error;
}

qint64 storedTotal() {
    qint64 total = 0;
    // Refused entries count too, because their files still take up room in the folder.
    for (const StoredFont& font : std::as_const(storedFonts))
        total += font.size;
    return total;
}

// The stored file that holds exactly these bytes, if any.
QString storedCopyOf(const QByteArray& bytes) {
    for (auto it = storedFonts.cbegin(); it != storedFonts.cend(); ++it) {
        // Only files of the same size are read and compared, each one in full while the mutex is
        // held.
        if (it->size != bytes.size())
            continue;
        const FileRead stored = RegularFile::read(it.key(), CustomFonts::maxFontFileSize);
        if (stored.ok() && stored.bytes == bytes)
            return it.key();
    }
    return {};
}

// A free path for `name` in folder: name, name-2, name-3, ...
QString freePath(const QDir& folder, const QString& name) {
    const QFileInfo parts(name);
    const QString base = parts.completeBaseName();
    const QString suffix = parts.suffix();
    QString candidate = folder.filePath(name);
    // With "font.ttf" taken this tries "font-2.ttf", then "font-3.ttf"; a dangling link fails
    // exists() but is caught by isSymLink(), so no link is written through.
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = folder.filePath(QStringLiteral("%1-%2.%3").arg(base).arg(n).arg(suffix));
    return candidate;
}

// True when `path` names an entry directly inside `folder`.
bool directlyInside(const QString& path, const QDir& folder) {
    // Compares the canonical parent folders, so a target reached through "..", or through a link
    // that resolves elsewhere, does not match.
    return QFileInfo(path).absoluteDir().canonicalPath() == folder.canonicalPath();
}

// The families the font database finds in these bytes; none when it cannot
// use them. Nothing stays registered.
QStringList familiesIn(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    if (id < 0)
        return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // Removed at once, so the probe leaves no family registered.
    QFontDatabase::removeApplicationFont(id);
    return families;
}

// Whether the font draws "Ag" as something to see: a font can have sound
// tables and glyphs that are empty or broken, which would print every text
// of a frame blank.
bool drawsLetters(const QByteArray& bytes) {
    // Loaded from memory at pixel size 64, independent of the font database.
    const QRawFont font(bytes, 64);
    if (!font.isValid())
        return false;
    const QList<quint32> glyphs = font.glyphIndexesForString(QStringLiteral("Ag"));
    if (glyphs.isEmpty())
        return false;
    QList<QPointF> positions;
    qreal x = 0;
    // Glyphs are laid out by their advances: advances of 40 and 36 give positions 0 and 40.
    for (const QPointF& advance : font.advancesForGlyphIndexes(glyphs)) {
        positions.append(QPointF(x, 0));
        x += advance.x();
    }
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    QImage picture(256, 128, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        // A baseline at y 88 in the 256×128 picture leaves room above for the ascender of "A" and
        // below for the descender of "g".
        painter.drawGlyphRun(QPointF(16, 88), run);
    }
    int inked = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int i = 0; i < picture.width(); ++i)
            inked += qAlpha(line[i]) > 64 ? 1 : 0;
    }
    // More than a stray dot: real letters of this size ink hundreds.
    return inked >= 20;
}

} // namespace

QString CustomFonts::folder() {
    return AppPaths::configDir() + QStringLiteral("/fonts");
}

QString CustomFonts::storedFileName(const QString& sourceName) {
    // Whatever came before the last separator of either kind is no part of
    // the name.
    QString name = sourceName;
    // "C:\fonts\My Font.TTF" keeps "My Font.TTF"; the loop below makes the base "My_Font" and the
    // result "My_Font.ttf".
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
    // ".hidden.otf" becomes "hidden.otf", and a base of only dots becomes empty and then "font",
    // so the result is never hidden and never "." or "..".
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
    const auto refuse = [&](AddStatus status, const QString& why) {
        qCWarning(lcCustomFonts).noquote() << "Font not added:" << sourcePath << why;
        result.status = status;
        return result;
    };
    const QString name = storedFileName(QFileInfo(sourcePath).fileName());
    if (name.isEmpty())
        return refuse(AddStatus::notAFont, QStringLiteral("no font file name"));
    // The size first: a huge file is not read at all.
    const FileRead checked = RegularFile::inspect(sourcePath, maxFontFileSize);
    if (!checked.ok())
        return refuse(checked.size > maxFontFileSize ? AddStatus::tooLarge : AddStatus::notAFont,
                      checked.error.text());
    // read() repeats the checks on the file it opens, since the file may have changed after
    // inspect().
    const FileRead read = RegularFile::read(sourcePath, maxFontFileSize);
    if (!read.ok())
        return refuse(read.size > maxFontFileSize ? AddStatus::tooLarge : AddStatus::notAFont,
                      read.error.text());
    const QByteArray& bytes = read.bytes;

    // What the folder holds now, for the copy and the folder's cap.
    registerStored();
    QMutexLocker lock(&stateMutex);
    // The same file added twice: it is there already.
    if (const QString existing = storedCopyOf(bytes); !existing.isEmpty()) {
        StoredFont& font = storedFonts[existing];
        if (font.id == kNotRegistered)
            registerFile(existing, font);
        if (font.id >= 0) {
            result.status = AddStatus::added;
            result.families = font.families;
            result.storedPath = existing;
            return result;
        }
    }
    // Only a file the font database accepts, and whose letters show, is kept.
    if (familiesIn(bytes).isEmpty())
        return refuse(AddStatus::notAFont, QStringLiteral("the font database cannot use it"));
    if (!drawsLetters(bytes))
        return refuse(AddStatus::drawsNothing, QStringLiteral("its letters draw nothing"));
    // With 120 MB stored, a 10 MB file gives 130 MB, which is above 128 MB, so it is refused as
    // folderFull.
    if (storedTotal() + bytes.size() > maxFolderSize)
        return refuse(
            AddStatus::folderFull,
            QStringLiteral("the font folder would pass %1").arg(RegularFile::limitText(maxFolderSize)));

    const QDir dir(folder());
    if (!QDir().mkpath(dir.absolutePath()))
        return refuse(AddStatus::notSaved, QStringLiteral("cannot create ") + dir.absolutePath());
    const QString target = freePath(dir, name);
    if (!directlyInside(target, dir))
        return refuse(AddStatus::notSaved, QStringLiteral("the name leads outside the font folder"));
    // QSaveFile writes to a temporary file and renames it only at commit(), so a failed write
    // leaves no partial font in the folder.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return refuse(AddStatus::notSaved, file.errorString());

    const QString stored = QFileInfo(target).absoluteFilePath();
    StoredFont font;
    font.size = bytes.size();
    // Taken from the written copy, so the next registerStored() finds the entry unchanged and
    // keeps it.
    font.modified = QFileInfo(stored).lastModified().toMSecsSinceEpoch();
    registerFile(stored, font);
    if (font.id < 0) {
        // Deleted so that the folder holds no file the database has refused.
        QFile::remove(stored);
        return refuse(AddStatus::notAFont, QStringLiteral("the stored copy could not be registered"));
    }
    storedFonts.insert(stored, font);
    writeIndex();
    // Released first, so stateMutex is not held while FontRegistry takes its own mutex.
    lock.unlock();
    for (const QString& family : std::as_const(font.families))
        FontRegistry::familyAdded(family);
    qCInfo(lcCustomFonts).noquote() << "Font added:" << stored << font.families.join(QStringLiteral(", "));
    result.status = AddStatus::added;
    result.families = font.families;
    result.storedPath = stored;
    return result;
}

QStringList CustomFonts::registerStored() {
    const QDir dir(folder());
    const QFileInfoList files =
        dir.exists() ? dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name) : QFileInfoList();
    QStringList added;
    {
        QMutexLocker lock(&stateMutex);
        const QHash<QString, StoredFont> index = readIndex();
        QMap<QString, StoredFont> listed;
        qint64 total = 0;
        bool indexChanged = false;
        for (const QFileInfo& file : files) {
            if (!hasFontExtension(file.fileName()))
                continue;
            const QString path = file.absoluteFilePath();
            // Followed links and all: only a regular file of a plausible size.
            const FileRead checked = RegularFile::inspect(path, maxFontFileSize);
            if (!checked.ok()) {
                qCWarning(lcCustomFonts).noquote() << "Stored font left out:" << path << checked.error;
                continue;
            }
            // The cap skips a file rather than stopping: with 100, 20 and 10 MB files in that
            // order the 10 MB one is left out, yet a later 5 MB file is still listed.
            if (total + checked.size > maxFolderSize) {
                qCWarning(lcCustomFonts).noquote()
                    << QStringLiteral("Stored font left out: %1: the fonts pass %2 together")
                           .arg(path, RegularFile::limitText(maxFolderSize));
                continue;
            }
            const qint64 modified = checked.modified.toMSecsSinceEpoch();
            const auto known = storedFonts.constFind(path);
            StoredFont font;
            // Same path, size and time: the entry is kept with its id, so a registered font stays
            // registered.
            if (known != storedFonts.cend() && known->size == checked.size && known->modified == modified) {
                font = *known;
            } else {
                const auto indexed = index.constFind(file.fileName());
                if (indexed != index.cend() && indexed->size == checked.size &&
                    indexed->modified == modified) {
                    font = *indexed;
                    // Sizes and families come from the index, but nothing from it is registered in
                    // this run yet.
                    font.id = kNotRegistered;
                } else {
                    // Not in the index (copied in by hand, or changed): its
                    // families are learnt once, by path.
                    font.size = checked.size;
                    font.modified = modified;
                    // The file stays registered after this; a refused file is neither listed nor
                    // counted toward the cap.
                    registerFile(path, font);
                    indexChanged = true;
                    if (font.id < 0)
                        continue;
                }
            }
            // Every family of a path new to the map is reported, which at start means every stored
            // file.
            if (!storedFonts.contains(path))
                added += font.families;
            total += checked.size;
            listed.insert(path, font);
        }
        // Files that went away, or changed, leave the font database.
        for (auto it = storedFonts.cbegin(); it != storedFonts.cend(); ++it) {
            const auto now = listed.constFind(it.key());
            // An entry that is gone, or whose file changed and was registered again under a new
            // id, gives up its old registration.
            if (it->id >= 0 && (now == listed.cend() || now->id != it->id))
                QFontDatabase::removeApplicationFont(it->id);
        }
        // Also rewritten when the counts differ, for instance after a file was deleted by hand.
        indexChanged = indexChanged || listed.size() != index.size();
        storedFonts = listed;
        // No index is written while the fonts folder does not exist.
        if (indexChanged && dir.exists())
            writeIndex();
    }
    for (const QString& family : std::as_const(added))
        FontRegistry::familyAdded(family);
    return families();
}

bool CustomFonts::prepareFamily(const QString& family) {
    QMutexLocker lock(&stateMutex);
    bool provided = false;
    for (auto it = storedFonts.begin(); it != storedFonts.end(); ++it) {
        if (!it->families.contains(family))
            continue;
        // Refused files are not tried again; only files never registered are.
        if (it->id == kNotRegistered)
            registerFile(it.key(), *it);
        provided = provided || it->id >= 0;
    }
    return provided;
}

QStringList CustomFonts::families() {
    QStringList all;
    {
        QMutexLocker lock(&stateMutex);
        for (const StoredFont& font : std::as_const(storedFonts)) {
            // A family offered by several files appears once.
            if (font.id == kRefused)
                continue;
            for (const QString& family : font.families) {
                if (!all.contains(family))
                    all.append(family);
            }
        }
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The collator serves as the comparison, so "abc" sorts before "Bcd".
    std::sort(all.begin(), all.end(), collator);
    return all;
}

bool CustomFonts::isCustomFamily(const QString& family) {
    QMutexLocker lock(&stateMutex);
    for (const StoredFont& font : std::as_const(storedFonts)) {
        if (font.id != kRefused && font.families.contains(family))
            return true;
    }
    return false;
}

bool CustomFonts::remove(const QString& family) {
    QStringList gone;
    bool found = false;
    bool allRemoved = true;
    {
        QMutexLocker lock(&stateMutex);
        for (auto it = storedFonts.begin(); it != storedFonts.end();) {
            if (!it->families.contains(family)) {
                ++it;
                continue;
            }
            found = true;
            // A file already gone counts as removed; a file that cannot be deleted keeps its entry
            // and its registration.
            if (QFileInfo::exists(it.key()) && !QFile::remove(it.key())) {
                qCWarning(lcCustomFonts).noquote() << "Font file could not be deleted:" << it.key();
                allRemoved = false;
                ++it;
                continue;
            }
            if (it->id >= 0)
                QFontDatabase::removeApplicationFont(it->id);
            gone += it->families;
            it = storedFonts.erase(it);
        }
        // The index is rewritten whenever a match was found, even if no file could be deleted.
        if (found)
            writeIndex();
    }
    if (!found)
        return false;
    for (const QString& removed : std::as_const(gone)) {
        // Runs after the block because isCustomFamily() locks stateMutex; a family that another
        // stored file still provides is not reported as removed.
        if (!isCustomFamily(removed))
            FontRegistry::familyRemoved(removed);
    }
    qCInfo(lcCustomFonts).noquote() << "Font removed:" << family;
    return allRemoved;
}
