#include "core/util/CommonUtils.h"

#include "core/files/AppPaths.h"
#include "core/files/RegularFile.h"
#include "core/frame/BorderSettingInfo.h"
#include "core/frame/ExposureFields.h"
#include "core/frame/FrameKeys.h"
#include "core/logos/LogoMarks.h"
#include "core/util/Constants.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QSaveFile>

#include <atomic>

#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcCommonUtils, "CommonUtils")

namespace {

// "notAFile": a pipe, a device or a folder in the file's place; it holds
// nothing worth keeping.
enum class LogoFileState { missing, ok, unreadable, notAFile };

// Reads the logo data file. "ok" also covers a blank file (no logos).
LogoFileState readLogoFile(const QString& path, QList<CammeraLogo>* logos) {
    logos->clear();
    if (!QFileInfo::exists(path))
        return LogoFileState::missing;
    if (!QFileInfo(path).isFile())
        return LogoFileState::notAFile;
    const FileRead read = RegularFile::read(path, RegularFile::kSettingsLimit);
    if (!read.ok())
        return LogoFileState::unreadable;
    const QByteArray& text = read.bytes;
    if (text.trimmed().isEmpty())
        return LogoFileState::ok;

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray())
        return LogoFileState::unreadable;
    QList<CammeraLogo> result;
    for (const QJsonValue& element : document.array()) {
        // One bad element makes the whole file unusable.
        if (!element.isObject())
            return LogoFileState::unreadable;
        std::optional<CammeraLogo> logo = CammeraLogo::fromJson(element.toObject());
        if (!logo)
            return LogoFileState::unreadable;
        result.append(std::move(*logo));
    }
    *logos = std::move(result);
    return LogoFileState::ok;
}

// A compact JSON array whose records keep the file format's member order
// (id, assetPath, width, height, label, value, isCustom); a QJsonObject would
// sort them by name.
QByteArray encodeLogoList(const QList<CammeraLogo>& logos) {
    static const char* const order[] = {"id", "assetPath", "width", "height", "label", "value", "isCustom"};
    QByteArray text("[");
    for (qsizetype i = 0; i < logos.size(); ++i) {
        QJsonObject record = logos[i].toJson();
        record.insert(QStringLiteral("assetPath"), AppPaths::toStoredPath(logos[i].assetPath));
        if (i > 0)
            text += ',';
        text += '{';
        for (const char* key : order) {
            if (key != order[0])
                text += ',';
            // Each member encoded on its own: the one-element array gives the
            // JSON form of its key and value, brackets stripped.
            const QByteArray member =
                QJsonDocument(QJsonArray{QString::fromLatin1(key), record.value(QLatin1String(key))})
                    .toJson(QJsonDocument::Compact);
            const qsizetype comma = member.indexOf(',');
            text += member.mid(1, comma - 1) + ':' + member.mid(comma + 1, member.size() - comma - 2);
        }
        text += '}';
    }
    text += ']';
    return text;
}

// Counts the writes of the logo data file by this program: a write within the
// file system's timestamp resolution may leave its time and size as they were.
std::atomic<quint64> logoListWrites{0};

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

} // namespace

std::optional<double> CommonUtils::evelSimpleDivisionExpression(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    const QStringList pieces = text.split(QLatin1Char('/'));
    if (pieces.size() != 2)
        return std::nullopt;
    bool numeratorOk = false;
    bool divisorOk = false;
    const double numerator = pieces[0].toDouble(&numeratorOk);
    const double divisor = pieces[1].toDouble(&divisorOk);
    if (!numeratorOk || !divisorOk || divisor == 0.0)
        return std::nullopt;
    return numerator / divisor;
}

qint64 CommonUtils::generateUniqueId() {
    return QDateTime::currentMSecsSinceEpoch();
}

QString CommonUtils::getRightInfo(const BorderSettingInfo& borderSettings) {
    return ExposureFields::line(borderSettings, ExposureFields::classicLine());
}

const QList<CammeraLogo>& CommonUtils::cameraLogoOptions() {
    static const QList<CammeraLogo> options = [] {
        QList<CammeraLogo> list;
        list.append(CammeraLogo(QStringLiteral("assets/camera/logo/others.png"), generateUniqueId(),
                                FrameKeys::othersLogo, FrameKeys::othersLogo));
        for (const BuiltInMark& mark : LogoMarks::builtIns())
            list.append(CammeraLogo(mark.assetPath, generateUniqueId(), mark.label, mark.value));
        return list;
    }();
    return options;
}

QList<CammeraLogo> CommonUtils::loadLogoList() {
    const QString path = Constants::cstomLogoDataFile();
    QList<CammeraLogo> logos;
    const LogoFileState state = readLogoFile(path, &logos);
    if (state == LogoFileState::unreadable || state == LogoFileState::notAFile)
        qCCritical(lcCommonUtils).noquote() << "Custom logo file cannot be read:" << path;
    // Image paths are stored relative to the data folder.
    for (CammeraLogo& logo : logos)
        logo.assetPath = AppPaths::resolveStoredPath(logo.assetPath);
    return logos;
}

QList<CammeraLogo> CommonUtils::customLogos() {
    // What identifies one state of the file: a write through QSaveFile makes
    // a new file (new inode); a write in place changes the time or the size.
    struct FileState {
        QString path;
        bool exists = false;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        quint64 writes = 0;
        bool operator==(const FileState&) const = default;
    };
    static QMutex mutex;
    static std::optional<FileState> readState;
    static QList<CammeraLogo> cached;

    FileState now;
    now.path = Constants::cstomLogoDataFile();
    now.writes = logoListWrites.load();
    struct stat info {};
    if (::stat(QFile::encodeName(now.path).constData(), &info) == 0) {
        now.exists = true;
        now.inode = info.st_ino;
        now.size = info.st_size;
        now.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        now.changedNs = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    }
    const QMutexLocker lock(&mutex);
    if (readState != now) {
        cached = loadLogoList();
        readState = now;
    }
    return cached;
}

bool CommonUtils::writeLogoList(const QList<CammeraLogo>& logos, QString* error) {
    const QString path = Constants::cstomLogoDataFile();
    const QByteArray text = encodeLogoList(logos);

    QList<CammeraLogo> existing;
    if (readLogoFile(path, &existing) == LogoFileState::unreadable) {
        const QString backup = path + QStringLiteral(".bak");
        // The newest unreadable content is the one about to be lost; it
        // replaces an older backup.
        if (QFileInfo::exists(backup) && !QFile::remove(backup)) {
            setError(error, QStringLiteral("cannot replace ") + backup);
            return false;
        }
        if (!QFile::copy(path, backup)) {
            setError(error, QStringLiteral("cannot keep the unreadable logo file as ") + backup);
            return false;
        }
        qCWarning(lcCommonUtils).noquote()
            << "Unreadable custom logo file kept as" << QFileInfo(backup).absoluteFilePath();
    }

    const QString folder = QFileInfo(path).path();
    if (!QDir().mkpath(folder)) {
        setError(error, QStringLiteral("cannot create folder ") + folder);
        return false;
    }
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
    ++logoListWrites;
    if (!written) {
        setError(error, file.errorString());
        qCCritical(lcCommonUtils).noquote() << "Custom logo file cannot be saved:" << file.errorString();
        return false;
    }
    return true;
}

bool CommonUtils::deleteFile(const QString& path) {
    if (path.isEmpty())
        return true;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    return QFile::remove(path);
}

QString CommonUtils::safeFileName(const QString& name) {
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString safe = name;
    for (QChar& c : safe) {
        if (refused.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('_');
    }
    return safe;
}
