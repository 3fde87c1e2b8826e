/*
 * Keeps the application's preferences in one INI file whose path comes from the environment. Every
 * read and write opens a fresh QSettings on that path, but only after a check that the path is a
 * regular file or absent; otherwise nothing is read or written. Getters check each stored value
 * and fall back to a default for anything missing, malformed or out of range. checkAtStart sorts
 * out the file once: it leaves a missing or readable file alone, reports a path that is no regular
 * file, and moves an unreadable file aside to ".bak" so that defaults apply.
 */
#include "core/settings/AppSettings.h"

#include "core/files/RegularFile.h"
#include "core/frame/FrameKeys.h"
#include "core/layouts/LayoutLibrary.h"
#include "core/presets/FramePresets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <memory>

Q_LOGGING_CATEGORY(lcAppSettings, "AppSettings")

namespace {

const QString kLanguage = QStringLiteral("interface/language");
const QString kShowFrame = QStringLiteral("interface/showFrame");
const QString kPhotoFolder = QStringLiteral("import/photoFolder");
const QString kSaveFolder = QStringLiteral("export/saveFolder");
const QString kNaming = QStringLiteral("export/naming");
const QString kTemplate = QStringLiteral("frame/template");
const QString kQuality = QStringLiteral("export/quality");
const QString kLongEdge = QStringLiteral("export/longEdge");
const QString kRatio = QStringLiteral("export/ratio");
const QString kKeepJpegData = QStringLiteral("export/keepJpegData");
const QString kConvertToSrgb = QStringLiteral("export/convertToSrgb");
const QString kSize = QStringLiteral("export/size");
const QString kShowTextAndLogo = QStringLiteral("frame/showTextAndLogo");
const QString kNewPhotoPreset = QStringLiteral("frame/newPhotoPreset");
const QString kWindowScreen = QStringLiteral("window/screen");
// The normal (not maximised) geometry: left, top, width, height.
const QStringList kWindowGeometry{QStringLiteral("window/x"), QStringLiteral("window/y"),
                                  QStringLiteral("window/width"), QStringLiteral("window/height")};
const QString kWindowMaximized = QStringLiteral("window/maximized");
// The layouts' options live beside these as "frame/<option id>".
const QString kFrameGroup = QStringLiteral("frame");
// The fixed keys inside the frame group; every other key there is taken to be a layout option.
const QStringList kFrameKeys{QStringLiteral("template"), QStringLiteral("showTextAndLogo"),
                             QStringLiteral("newPhotoPreset")};

const QStringList kLanguages{QStringLiteral("en"), QStringLiteral("zh-CN"), QStringLiteral("zh-TW")};

// Why the settings file is not opened: it is there but no regular file.
// QSettings would open a pipe and wait for a writer for ever, or read a
// device without end; the checked reader's test does not open anything.
QString settingsNotAFile(const QString& path) {
    const FileRead checked = RegularFile::inspect(path, RegularFile::kSettingsLimit);
    // A missing file is not a problem: QSettings starts an empty one on the first write.
    if (checked.ok() || checked.error == RegularFile::systemErrorText(ENOENT))
        return {};
    // An oversized regular file is not reported here, so open() still opens it; checkAtStart is
    // what moves such a file aside.
    if (checked.error.key() == Reason::Key::fileTooLarge)
        return {};
    return checked.error.text();
}

// The INI format on every platform, so the file is the same text everywhere.
// None while the file is not a regular file.
std::unique_ptr<QSettings> open() {
    const QString path = AppSettings::filePath();
    if (const QString problem = settingsNotAFile(path); !problem.isEmpty()) {
        // The warning is logged once per process, however many reads and writes hit the problem,
        // even across threads.
        static std::atomic<bool> said{false};
        if (!said.exchange(true))
            qCWarning(lcAppSettings).noquote()
                << QStringLiteral("The settings file %1 is not used: %2").arg(path, problem);
        return nullptr;
    }
    // The file is opened anew for every call, so each call sees what other calls have written to
    // disk.
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

QVariant read(const QString& key) {
    const std::unique_ptr<QSettings> settings = open();
    return settings ? settings->value(key) : QVariant();
}

void write(const QString& key, const QVariant& value) {
    const std::unique_ptr<QSettings> settings = open();
    if (!settings)
        return;
    settings->setValue(key, value);
    settings->sync();
    // A failed write is only logged; the caller gets no result.
    if (settings->status() != QSettings::NoError)
        qCWarning(lcAppSettings).noquote()
            << QStringLiteral("The setting %1 could not be written to %2").arg(key, AppSettings::filePath());
}

QString existingFolder(const QString& key) {
    const QString folder = read(key).toString();
    // A stored folder that no longer exists, or is no folder, reads as empty rather than as a
    // stale path.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

bool readBool(const QString& key, bool fallback) {
    const QVariant value = read(key);
    if (!value.isValid())
        return fallback;
    // Only "true" and "false" count, in any case; "1", "yes" or garbage give the fallback.
    const QString text = value.toString().toLower();
    if (text == QStringLiteral("true"))
        return true;
    if (text == QStringLiteral("false"))
        return false;
    return fallback;
}

} // namespace

QString AppSettings::filePath() {
    // A non-empty QUORVEL_HOME names the folder holding quorvel.conf; relative values resolve
    // against the working directory.
    const QString home = qEnvironmentVariable("QUORVEL_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QDir(home).absoluteFilePath(QStringLiteral("quorvel.conf")));
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored as the XDG base-directory rules ask, so with it unset
    // the path is <home>/.config/quorvel/quorvel.conf.
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(config + QStringLiteral("/quorvel/quorvel.conf"));
}

AppSettings::StartCheck AppSettings::checkAtStart() {
    const QString path = filePath();
    const FileRead checked = RegularFile::inspect(path, RegularFile::kSettingsLimit);
    // No file yet is the normal first start.
    if (!checked.ok() && checked.error == RegularFile::systemErrorText(ENOENT))
        return StartCheck::fine;
    if (const QString problem = settingsNotAFile(path); !problem.isEmpty()) {
        qCWarning(lcAppSettings).noquote()
            << QStringLiteral("The settings file %1 is not used (%2); defaults are used").arg(path, problem);
        return StartCheck::notAFile;
    }
    // A file that is too large fails the check, skips this test and is moved aside below, as is
    // one that fails to parse.
    if (checked.ok()) {
        const QSettings settings(path, QSettings::IniFormat);
        if (settings.status() != QSettings::FormatError)
            return StartCheck::fine;
    }
    const QString backup = path + QStringLiteral(".bak");
    // Any earlier backup is dropped first because QFile::rename does not overwrite an existing
    // file.
    QFile::remove(backup);
    if (!QFile::rename(path, backup)) {
        qCWarning(lcAppSettings).noquote()
            << QStringLiteral(
                   "The settings file %1 cannot be read and cannot be moved aside; defaults are used")
                   .arg(path);
        // Even when the move fails, the caller learns the file was unreadable; it stays in place
        // and defaults are used.
        return StartCheck::setAside;
    }
    qCWarning(lcAppSettings).noquote()
        << QStringLiteral("The settings file %1 cannot be read; it is kept as %2 and defaults are used")
               .arg(path, backup);
    return StartCheck::setAside;
}

bool AppSettings::setAsideUnreadable() {
    return checkAtStart() == StartCheck::setAside;
}

QString AppSettings::language() {
    // A language outside the three known codes reads as empty, which locale() turns into no
    // choice.
    const QString value = read(kLanguage).toString();
    return kLanguages.contains(value) ? value : QString();
}

void AppSettings::setLanguage(const QString& value) {
    write(kLanguage, value);
}

QString AppSettings::photoFolder() {
    return existingFolder(kPhotoFolder);
}

void AppSettings::setPhotoFolder(const QString& folder) {
    write(kPhotoFolder, folder);
}

QString AppSettings::saveFolder() {
    return existingFolder(kSaveFolder);
}

void AppSettings::setSaveFolder(const QString& folder) {
    write(kSaveFolder, folder);
}

QString AppSettings::naming() {
    const QString value = read(kNaming).toString();
    // An unknown naming scheme falls back to date-time plus file name.
    return FrameKeys::allNamings.contains(value) ? value : FrameKeys::namingDatetimeFilename;
}

void AppSettings::setNaming(const QString& value) {
    write(kNaming, value);
}

bool AppSettings::showFrame() {
    return readBool(kShowFrame, true);
}

void AppSettings::setShowFrame(bool on) {
    write(kShowFrame, on);
}

ExportOptions AppSettings::exportOptions() {
    ExportOptions options;
    bool ok = false;
    // Each option is checked on its own, so one bad value keeps only that field at its default.
    if (const std::optional<int> quality = ExportOptions::parseQuality(read(kQuality).toString()))
        options.quality = *quality;
    const int longEdge = read(kLongEdge).toInt(&ok);
    // The long edge must be an integer from 1 to kMaxLongEdge; anything else keeps the default.
    if (ok && longEdge > 0 && longEdge <= ExportOptions::kMaxLongEdge)
        options.longEdge = longEdge;
    if (const std::optional<QSize> ratio = ExportOptions::parseRatio(read(kRatio).toString()))
        options.ratio = *ratio;
    options.keepJpegData = readBool(kKeepJpegData, options.keepJpegData);
    options.convertToSrgb = readBool(kConvertToSrgb, options.convertToSrgb);
    if (const std::optional<QSize> size = ExportOptions::parseSize(read(kSize).toString()))
        options.size = *size;
    return options;
}

void AppSettings::setExportOptions(const ExportOptions& options) {
    // All export options go through one QSettings and are synced once at the end.
    const std::unique_ptr<QSettings> settings = open();
    if (!settings)
        return;
    settings->setValue(kQuality, ExportOptions::qualityText(options.quality));
    settings->setValue(kLongEdge, options.longEdge);
    settings->setValue(kRatio, ExportOptions::ratioText(options.ratio));
    settings->setValue(kKeepJpegData, options.keepJpegData);
    settings->setValue(kConvertToSrgb, options.convertToSrgb);
    settings->setValue(kSize, ExportOptions::sizeText(options.size));
    settings->sync();
}

AppSettings::TemplateChoice AppSettings::templateChoice() {
    TemplateChoice choice;
    const QString key = read(kTemplate).toString();
    // A template id the layout library no longer has falls back to its default id.
    choice.templateKey = LayoutLibrary::contains(key) ? key : LayoutLibrary::defaultId();
    choice.showTextAndLogo = readBool(kShowTextAndLogo, choice.showTextAndLogo);
    const std::unique_ptr<QSettings> settings = open();
    if (!settings)
        return choice;
    settings->beginGroup(kFrameGroup);
    // Child keys list only direct keys of the group, so nested keys are never taken as options.
    const QStringList keys = settings->childKeys();
    settings->endGroup();
    for (const QString& option : keys) {
        if (kFrameKeys.contains(option))
            continue;
        // Only true/false values become options; others are skipped, not defaulted.
        const QString text = read(kFrameGroup + QLatin1Char('/') + option).toString().toLower();
        if (text == QStringLiteral("true") || text == QStringLiteral("false"))
            choice.options.insert(option, text == QStringLiteral("true"));
    }
    return choice;
}

void AppSettings::setTemplateChoice(const TemplateChoice& choice) {
    const std::unique_ptr<QSettings> settings = open();
    if (!settings)
        return;
    settings->setValue(kTemplate, choice.templateKey);
    settings->setValue(kShowTextAndLogo, choice.showTextAndLogo);
    for (auto it = choice.options.cbegin(); it != choice.options.cend(); ++it) {
        // Options may not overwrite the fixed frame keys, and keys holding '/' are skipped so that
        // none lands in a subgroup. Stored options missing from the choice are left in the file.
        if (!kFrameKeys.contains(it.key()) && !it.key().contains(QLatin1Char('/')))
            settings->setValue(kFrameGroup + QLatin1Char('/') + it.key(), it.value());
    }
    settings->sync();
}

std::optional<AppSettings::WindowState> AppSettings::windowState() {
    // All four numbers must be present integers, or there is no saved geometry.
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = read(kWindowGeometry.at(i)).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Sizes no screen has are a damaged file, not a window.
    constexpr int kLargest = 32767;
    // Width and height must lie in 1..32767 and x and y within ±32767; e.g. a width of 0 or 40000
    // rejects the whole state.
    if (values[2] < 1 || values[3] < 1 || values[2] > kLargest || values[3] > kLargest ||
        std::abs(values[0]) > kLargest || std::abs(values[1]) > kLargest)
        return std::nullopt;
    WindowState state;
    state.screen = read(kWindowScreen).toString();
    state.geometry = QRect(values[0], values[1], values[2], values[3]);
    state.maximized = readBool(kWindowMaximized, false);
    return state;
}

void AppSettings::setWindowState(const WindowState& state) {
    const std::unique_ptr<QSettings> settings = open();
    // The screen is stored by name beside the normal geometry and the maximised flag.
    settings->setValue(kWindowScreen, state.screen);
    const QRect& g = state.geometry;
    const int values[4] = {g.x(), g.y(), g.width(), g.height()};
    for (int i = 0; i < 4; ++i)
        settings->setValue(kWindowGeometry.at(i), values[i]);
    settings->setValue(kWindowMaximized, state.maximized);
    settings->sync();
}

QString AppSettings::newPhotoPreset() {
    return read(kNewPhotoPreset).toString();
}

void AppSettings::setNewPhotoPreset(const QString& name) {
    write(kNewPhotoPreset, name);
}

namespace {

QString languageOf(const QLocale& locale) {
    // Every non-Chinese locale maps to English, the only other interface language.
    if (locale.language() != QLocale::Chinese)
        return QStringLiteral("en");
    const bool traditional =
        locale.territory() == QLocale::Taiwan || locale.script() == QLocale::TraditionalHanScript;
    return traditional ? QStringLiteral("zh-TW") : QStringLiteral("zh-CN");
}

QLocale localeOf(const QString& language) {
    if (language == QStringLiteral("zh-TW"))
        return QLocale(QLocale::Chinese, QLocale::Taiwan);
    if (language == QStringLiteral("zh-CN"))
        return QLocale(QLocale::Chinese, QLocale::China);
    // Any code besides the two Chinese ones, empty included, gives English.
    return QLocale(QLocale::English);
}

} // namespace

std::optional<FramePreset> AppSettings::startingPreset() {
    // A saved preset name that still exists wins over the stored template choice.
    const QString name = newPhotoPreset();
    if (!name.isEmpty()) {
        if (std::optional<FramePreset> preset = FramePresets::find(name))
            return preset;
    }
    const TemplateChoice choice = templateChoice();
    // The bottom layout with its defaults needs no preset.
    const Layout layout = LayoutLibrary::find(choice.templateKey);
    // An option missing from the choice counts as its default.
    const bool defaults =
        std::all_of(layout.options.cbegin(), layout.options.cend(), [&](const LayoutOption& option) {
            return choice.options.value(option.id, option.defaultValue) == option.defaultValue;
        });
    // No preset means the new photo starts with the plain default layout.
    if (choice.templateKey == LayoutLibrary::defaultId() && choice.showTextAndLogo && defaults)
        return std::nullopt;
    // Fields the template choice does not cover keep the built-in default's values.
    FramePreset preset = FramePresets::builtInDefault();
    preset.templateKey = choice.templateKey;
    preset.showTextAndLogo = choice.showTextAndLogo;
    preset.options = choice.options;
    return preset;
}

std::optional<QLocale> AppSettings::locale() {
    const QString language = AppSettings::language();
    // No stored language means no override, so the caller keeps whatever locale it already has.
    if (language.isEmpty())
        return std::nullopt;
    return localeOf(language);
}

void AppSettings::setLocale(const QLocale& locale) {
    setLanguage(languageOf(locale));
}
