/*
 * Stores presets as JSON files in a presets folder of the configuration directory, one file per
 * name, and moves a preset's settings between a photo and a FramePreset. Loading reads every file
 * through readPreset and FramePreset::fromJson and skips unreadable files, files named like the
 * built-in preset and later files whose name was already seen. capture turns a photo's layout,
 * options, logo and text looks into a preset; apply writes one back but leaves the text looks in
 * the frame's pendingLook, which applyPendingLook consumes once the next layout has placed the
 * texts.
 */
#include "core/presets/FramePresets.h"

#include "core/files/AppPaths.h"
#include "core/files/JsonFile.h"
#include "core/i18n/S.h"
#include "core/layouts/FrameGeometry.h"
#include "core/layouts/LayoutEngine.h"
#include "core/layouts/LayoutLibrary.h"
#include "core/layouts/WatermarkLayout.h"
#include "core/render/RenderThreads.h"
#include "core/render/TemplateComposer.h"
#include "core/util/CommonUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcFramePresets, "FramePresets")

namespace {

const QString kAddress = CustomText::addressType;

// error is written on every failure without a null check, so callers pass a real string; each
// problem fromJson reports is wrapped with the path, logged and passed on.
std::optional<FramePreset> readPreset(const QString& path, QString* error, QList<Reason>* warnings) {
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
    QList<Reason> problems;
    std::optional<FramePreset> preset = FramePreset::fromJson(content.object, error, &newer, &problems);
    // A preset from a newer version is still returned; only a log line marks it.
    if (preset && newer)
        qCWarning(lcFramePresets).noquote()
            << QStringLiteral(
                   "The preset %1 was written by a newer version; what this one knows of it is used")
                   .arg(path);
    for (const Reason& problem : std::as_const(problems)) {
        const Reason warning(Reason::Key::presetProblem, {path}, problem);
        qCWarning(lcFramePresets).noquote() << warning;
        if (warnings)
            warnings->append(warning);
    }
    return preset;
}

// Ids for custom texts that no photo has yet: the clock's milliseconds, one
// more for each further text of the same moment.
qint64 nextCustomTextId() {
    // If the clock gives 1000 for three texts in the same millisecond, they get 1000, 1001 and
    // 1002; should it then give 1001, the next id is 1003.
    static qint64 last = 0;
    last = std::max(last + 1, CommonUtils::generateUniqueId());
    return last;
}

// Where the layout places a photo's texts before anyone moves them: the same
// layout on a copy without placed components (no logo, so nothing waits).
QHash<QString, QPointF> defaultPlaces(const ImageDetailInfo& photo, const FrameGeometry& geometry) {
    auto scratch = std::make_shared<Photo>(photo.file, photo.basicEntity, photo.thumbnail);
    scratch->borderSettingInfo = photo.borderSettingInfo;
    scratch->templateSettingInfo = photo.templateSettingInfo;
    scratch->templateSettingInfo.reset();
    // Without a logo nothing waits: the texts are in place on return.
    (void)placeComponents(scratch, geometry, std::nullopt);
    QHash<QString, QPointF> places;
    // Null entries are skipped; a key placed twice keeps the later position.
    for (const TextWatermarkPtr& text : std::as_const(scratch->templateSettingInfo.textWatermarkList)) {
        if (text)
            places.insert(text->key, text->position);
    }
    return places;
}

// The text band is the bottom strip: a canvas 1000 high with a band of 200 has its top at 800.
double bandTop(const FrameGeometry& geometry) {
    return geometry.canvasHeight - geometry.textBandHeight;
}

// Every style member is set, so a captured look names all of them. On a canvas 2000 wide with band
// top 800 and band height 200, a text moved to (500, 850) is stored as (0.25, 0.25), and one at y
// 700 gets -0.5.
PresetTextLook lookOf(const TextWatermark& text, const std::optional<QPointF>& defaultPlace,
                      const FrameGeometry& geometry) {
    PresetTextLook look;
    look.fontFamily = text.textStyle.fontFamily;
    look.scale = text.scale;
    look.color = text.textStyle.color;
    look.bold = text.textStyle.bold;
    look.italic = text.textStyle.italic;
    look.letterSpacing = text.textStyle.letterSpacing;
    // A text with no default place always counts as moved; otherwise a shift of more than half a
    // pixel in x or y does.
    const bool moved = !defaultPlace || std::abs(defaultPlace->x() - text.position.x()) > 0.5 ||
                       std::abs(defaultPlace->y() - text.position.y()) > 0.5;
    // A zero width or band height would divide by zero, so no position is stored then.
    if (moved && geometry.canvasWidth > 0 && geometry.textBandHeight > 0)
        look.position = QPointF(text.position.x() / geometry.canvasWidth,
                                (text.position.y() - bandTop(geometry)) / geometry.textBandHeight);
    return look;
}

// Changes only what the look names; its position mapping inverts lookOf's, so (0.25, 0.25) on the
// canvas above lands at (500, 850) again.
void applyLook(TextWatermark& text, const PresetTextLook& look, const FrameGeometry& geometry) {
    TextStyle style = text.textStyle;
    if (look.fontFamily)
        style.fontFamily = *look.fontFamily;
    if (look.color)
        style.color = *look.color;
    if (look.bold)
        style.bold = *look.bold;
    if (look.italic)
        style.italic = *look.italic;
    if (look.letterSpacing)
        style.letterSpacing = look.letterSpacing;
    if (look.scale) {
        // From the size at scale 1, as the style editor does.
        text.scale = *look.scale;
        // Applying scale 1.5 twice still gives 1.5 times the standard size, not 2.25.
        style.fontSize = text.standardFontSize * *look.scale;
    }
    text.textStyle = style;
    if (look.position)
        text.position = QPointF(look.position->x() * geometry.canvasWidth,
                                bandTop(geometry) + look.position->y() * geometry.textBandHeight);
}

} // namespace

namespace FramePresets {

QString folder() {
    return AppPaths::configDir() + QStringLiteral("/presets");
}

QString fileFor(const QString& name) {
    // Names that differ only in spaces at the ends give the same file.
    return folder() + QLatin1Char('/') + CommonUtils::safeFileName(name.trimmed()) + QStringLiteral(".json");
}

FramePreset builtInDefault() {
    FramePreset preset;
    preset.name = FramePreset::defaultName();
    return preset;
}

bool isReserved(const QString& name) {
    // Trimmed and case-insensitive: " default " and "DEFAULT" are both reserved.
    return name.trimmed().compare(FramePreset::defaultName(), Qt::CaseInsensitive) == 0;
}

namespace {

// The user's presets, and what was left out of each by its name.
QList<FramePreset> loadPresets(QHash<QString, QList<Reason>>* warningsByName) {
    QList<FramePreset> presets;
    // Files in name order, hidden ones included; among files holding the same preset name the
    // first in this order wins.
    const QFileInfoList files = QDir(folder()).entryInfoList(
        {QStringLiteral("*.json")}, QDir::Files | QDir::Hidden | QDir::Readable, QDir::Name);
    for (const QFileInfo& file : files) {
        QString error;
        QList<Reason> warnings;
        std::optional<FramePreset> preset = readPreset(file.filePath(), &error, &warnings);
        if (!preset) {
            qCWarning(lcFramePresets).noquote()
                << QStringLiteral("The preset %1 is skipped: %2").arg(file.filePath(), error);
            continue;
        }
        if (isReserved(preset->name)) {
            qCWarning(lcFramePresets).noquote()
                << QStringLiteral("The preset %1 is skipped: its name is the built-in one")
                       .arg(file.filePath());
            continue;
        }
        // An exact, case-sensitive comparison: "Street" and "street" are both loaded.
        const bool seen = std::any_of(presets.cbegin(), presets.cend(),
                                      [&](const FramePreset& other) { return other.name == preset->name; });
        if (seen) {
            qCWarning(lcFramePresets).noquote()
                << QStringLiteral("The preset %1 is skipped: another file has the name \"%2\"")
                       .arg(file.filePath(), preset->name);
            continue;
        }
        if (warningsByName && !warnings.isEmpty())
            warningsByName->insert(preset->name, warnings);
        presets.append(*preset);
    }
    // Sorted by the locale's order of names, not by the file order used for the duplicate test.
    std::sort(presets.begin(), presets.end(), [](const FramePreset& a, const FramePreset& b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return presets;
}

} // namespace

QList<FramePreset> loadAll(QHash<QString, QList<Reason>>* leftOutByName) {
    return loadPresets(leftOutByName);
}

// Every call reads the whole folder again; the reserved name gives the built-in defaults without
// reading it, any other name must equal a preset's name after trimming, case included.
std::optional<FramePreset> find(const QString& name, QList<Reason>* warnings) {
    if (isReserved(name))
        return builtInDefault();
    QHash<QString, QList<Reason>> warningsByName;
    for (const FramePreset& preset : loadPresets(&warningsByName)) {
        if (preset.name == name.trimmed()) {
            if (warnings)
                warnings->append(warningsByName.value(preset.name));
            return preset;
        }
    }
    return std::nullopt;
}

// Reads one file outside the folder scan, so neither the reserved name nor a duplicate is checked;
// error may be null here.
std::optional<FramePreset> loadFile(const QString& path, QString* error, QList<Reason>* warnings) {
    QString reason;
    std::optional<FramePreset> preset = readPreset(path, &reason, warnings);
    if (!preset && error)
        *error = reason;
    return preset;
}

// Overwrites an existing file of that name; the preset is stored under its trimmed name.
bool save(const FramePreset& preset, QString* error) {
    const QString name = preset.name.trimmed();
    QString reason;
    if (name.isEmpty())
        reason = QStringLiteral("a preset needs a name");
    else if (isReserved(name))
        reason = QStringLiteral("\"%1\" is the built-in preset's name").arg(FramePreset::defaultName());
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return false;
    }
    FramePreset stored = preset;
    stored.name = name;
    return JsonFile::write(fileFor(name), stored.toJson(), error);
}

bool remove(const QString& name, QString* error) {
    const QString path = fileFor(name);
    // A preset with no file counts as deleted; the path comes from fileFor, so the name must map
    // to the file the preset was saved in.
    if (!QFileInfo::exists(path) || QFile::remove(path))
        return true;
    if (error)
        *error = QStringLiteral("cannot delete ") + path;
    return false;
}

bool rename(const QString& from, const QString& to, QString* error) {
    std::optional<FramePreset> preset = find(from);
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!preset || isReserved(from))
        return fail(QStringLiteral("there is no preset \"%1\"").arg(from));
    // A new name differing only in end spaces is not checked; otherwise an existing preset, the
    // reserved name (find returns the defaults for it) or a file at the new path blocks the
    // rename.
    if (to.trimmed() != from.trimmed() && (find(to) || QFileInfo::exists(fileFor(to))))
        return fail(QStringLiteral("a preset \"%1\" exists already").arg(to.trimmed()));
    preset->name = to;
    if (!save(*preset, error))
        return false;
    // Saved under the new name before the old file goes, so a failed save leaves the old preset in
    // place; when both names give the same file the save alone replaces it.
    if (fileFor(to) != fileFor(from))
        return remove(from, error);
    return true;
}

FramePreset capture(const ImageDetailInfo& photo, const QString& name) {
    FramePreset preset;
    preset.name = name.trimmed();
    const TemplateSettingInfo& frame = photo.templateSettingInfo;
    // A choice that is no known layout falls back to the default layout.
    preset.templateKey =
        LayoutLibrary::contains(frame._selectValue) ? frame._selectValue : LayoutLibrary::defaultId();
    preset.showTextAndLogo = frame.showTemplateTextAndLogo;
    // The layout's options as the frame shows them, and the photo's choices
    // of the other layouts' options.
    const Layout layout = LayoutLibrary::find(preset.templateKey);
    // Starts from the options stored for every layout, then overwrites the current layout's with
    // the values the frame reports for them.
    preset.options = frame.layoutOptions;
    for (const LayoutOption& option : layout.options)
        preset.options.insert(option.id, frame.option(option.id));
    preset.frame = frame.frameStyle;

    const BorderSettingInfo& border = photo.borderSettingInfo;
    // A logo equal to the one the maker would get is left empty, so the preset keeps following
    // each photo's maker.
    if (border.selectLogo != border._getMatchLogo(photo.basicEntity.make))
        preset.fixedLogo = border.selectLogo;
    if (!frame.logoPaintInfoList.isEmpty() && frame.logoPaintInfoList.first())
        preset.logoScale = frame.logoPaintInfoList.first()->scale;

    const PhotoBasicEntity& entity = photo.basicEntity;
    // Without the photo's size no geometry can be worked out, so the text looks are left out.
    if (!entity.width || !entity.height)
        return preset;
    const FrameGeometry geometry =
        chosenFrameGeometry(frame, QSize(*entity.width, *entity.height), keptDataGrid(entity));
    const QHash<QString, QPointF> defaults = defaultPlaces(photo, geometry);
    auto placed = [&](const QString& key) { return getTextWatermarkListByKey(frame.textWatermarkList, key); };
    auto defaultPlace = [&](const QString& key) {
        return defaults.contains(key) ? std::optional<QPointF>(defaults.value(key)) : std::nullopt;
    };
    // Only texts of the chosen layout that have been placed are captured.
    for (const QString& key : LayoutEngine::textKeys(layout)) {
        if (const TextWatermarkPtr text = placed(key))
            preset.texts.append({key, lookOf(*text, defaultPlace(key), geometry)});
    }
    for (const CustomText& custom : border.customTextList) {
        // An address text keeps no words, as apply fills in the interface's address label; a
        // custom text with no placed text is kept with an empty look.
        PresetCustomText entry{custom.type, custom.type == kAddress ? QString() : custom.text, {}};
        const QString key = QString::number(custom.id);
        if (const TextWatermarkPtr text = placed(key))
            entry.look = lookOf(*text, defaultPlace(key), geometry);
        preset.customTexts.append(entry);
    }
    return preset;
}

void apply(ImageDetailInfo& photo, const FramePreset& preset) {
    TemplateSettingInfo& frame = photo.templateSettingInfo;
    // The reset returns everything the preset does not name to its default before the preset's
    // values go in.
    frame.reset();
    frame.presetName = preset.name;
    frame.setSelectTemplateValue(preset.templateKey);
    frame.showTemplateTextAndLogo = preset.showTextAndLogo;
    frame.layoutOptions = preset.options;
    frame.frameStyle = preset.frame;

    BorderSettingInfo& border = photo.borderSettingInfo;
    const QString byMaker = border._getMatchLogo(photo.basicEntity.make);
    // An empty fixed logo, or one setSelectLogo refuses, falls back to the maker's logo.
    if (preset.fixedLogo.isEmpty() || !border.setSelectLogo(preset.fixedLogo))
        border.setSelectLogo(byMaker);

    auto look = std::make_shared<PresetLook>();
    look->logoScale = preset.logoScale;
    for (const PresetText& text : preset.texts)
        look->texts.insert(text.key, text.look);
    // Custom texts are replaced, not merged; each gets a fresh id, and its look is filed under
    // that id as text, the key its placed text carries.
    border.customTextList.clear();
    for (const PresetCustomText& custom : preset.customTexts) {
        CustomText text;
        text.type = custom.type;
        text.text = custom.type == kAddress ? S::current().labelCustomAddress() : custom.text;
        text.id = nextCustomTextId();
        border.customTextList.append(text);
        look->texts.insert(QString::number(text.id), custom.look);
    }
    // The looks wait here because the texts they change exist only after the next layout;
    // applyPendingLook takes them then.
    frame.pendingLook = std::move(look);
}

QFuture<void> applyPendingLook(const ImageDetailInfoPtr& photo, const FrameGeometry& geometry) {
    if (!photo || !photo->templateSettingInfo.pendingLook)
        return QtFuture::makeReadyFuture();
    TemplateSettingInfo& frame = photo->templateSettingInfo;
    // Taken out of the frame before anything is applied, so a second call finds nothing and
    // returns at once.
    const std::shared_ptr<const PresetLook> look = std::move(frame.pendingLook);
    frame.pendingLook.reset();
    for (const TextWatermarkPtr& text : std::as_const(frame.textWatermarkList)) {
        if (text && look->texts.contains(text->key))
            applyLook(*text, look->texts.value(text->key), geometry);
    }
    // A logo scale of exactly 1, or no first logo, needs no work and gives a finished future.
    if (look->logoScale == 1.0 || frame.logoPaintInfoList.isEmpty() || !frame.logoPaintInfoList.first())
        return QtFuture::makeReadyFuture();
    const LogoPaintInfoPtr logo = frame.logoPaintInfoList.first();
    logo->scale = look->logoScale;
    // The returned future finishes when the logo has been regenerated at its new scale.
    return reGenerateLogoInfo(logo).then([](const LogoPaintInfoPtr&) {});
}

} // namespace FramePresets
