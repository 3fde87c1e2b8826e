#include "core/presets/FramePreset.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

namespace {

const QString kVersion = QStringLiteral("version");
const QString kName = QStringLiteral("name");
const QString kTemplate = QStringLiteral("template");
const QString kOptions = QStringLiteral("options");
const QString kShowTextAndLogo = QStringLiteral("showTextAndLogo");
const QString kShootDateTime = QStringLiteral("gaussShootDateTime");
const QString kLensParameters = QStringLiteral("gaussLensParameters");
const QString kOverlayShade = QStringLiteral("overlayShade");
const QString kInstantLogo = QStringLiteral("instantLogo");
const QString kLogo = QStringLiteral("logo");
const QString kFixed = QStringLiteral("fixed");
const QString kScale = QStringLiteral("scale");
const QString kTexts = QStringLiteral("texts");
const QString kCustomTexts = QStringLiteral("customTexts");
const QString kKey = QStringLiteral("key");
const QString kType = QStringLiteral("type");
const QString kText = QStringLiteral("text");
const QString kFontFamily = QStringLiteral("fontFamily");
const QString kColor = QStringLiteral("color");
const QString kBold = QStringLiteral("bold");
const QString kItalic = QStringLiteral("italic");
const QString kLetterSpacing = QStringLiteral("letterSpacing");
const QString kPosition = QStringLiteral("position");

const QStringList kLookMembers{kFontFamily, kScale, kColor, kBold, kItalic, kLetterSpacing, kPosition};

// The members of `object` this version does not know.
QJsonObject unknownMembers(const QJsonObject& object, const QStringList& known) {
    QJsonObject rest;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!known.contains(it.key()))
            rest.insert(it.key(), it.value());
    }
    return rest;
}

std::optional<double> finiteNumber(const QJsonValue& value) {
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

std::optional<bool> boolean(const QJsonValue& value) {
    return value.isBool() ? std::optional<bool>(value.toBool()) : std::nullopt;
}

void writeLook(QJsonObject& object, const PresetTextLook& look) {
    for (auto it = look.unknown.begin(); it != look.unknown.end(); ++it)
        object.insert(it.key(), it.value());
    if (look.fontFamily)
        object.insert(kFontFamily, *look.fontFamily);
    if (look.scale)
        object.insert(kScale, *look.scale);
    if (look.color)
        object.insert(kColor,
                      look.color->name(look.color->alpha() == 255 ? QColor::HexRgb : QColor::HexArgb));
    if (look.bold)
        object.insert(kBold, *look.bold);
    if (look.italic)
        object.insert(kItalic, *look.italic);
    if (look.letterSpacing)
        object.insert(kLetterSpacing, *look.letterSpacing);
    if (look.position)
        object.insert(kPosition, QJsonObject{{QStringLiteral("x"), look.position->x()},
                                             {QStringLiteral("y"), look.position->y()}});
}

// Members of the wrong kind are left out, as if absent.
PresetTextLook readLook(const QJsonObject& object, const QStringList& otherKnown) {
    PresetTextLook look;
    if (object.value(kFontFamily).isString() && !object.value(kFontFamily).toString().isEmpty())
        look.fontFamily = object.value(kFontFamily).toString();
    if (const auto scale = finiteNumber(object.value(kScale)); scale && *scale > 0)
        look.scale = scale;
    // Kept at 8 bits a channel, as the file writes it: a colour given with
    // more (#RRRGGGBBB, #RRRRGGGGBBBB) would otherwise change when the preset
    // is saved again.
    const QColor color = QColor::fromString(object.value(kColor).toString());
    if (object.value(kColor).isString() && color.isValid())
        look.color = QColor::fromRgba(color.rgba());
    look.bold = boolean(object.value(kBold));
    look.italic = boolean(object.value(kItalic));
    look.letterSpacing = finiteNumber(object.value(kLetterSpacing));
    const QJsonObject position = object.value(kPosition).toObject();
    const auto x = finiteNumber(position.value(QStringLiteral("x")));
    const auto y = finiteNumber(position.value(QStringLiteral("y")));
    if (x && y)
        look.position = QPointF(*x, *y);
    look.unknown = unknownMembers(object, kLookMembers + otherKnown);
    return look;
}

} // namespace

QJsonObject FramePreset::toJson() const {
    QJsonObject object = unknown;
    object.insert(kVersion, formatVersion);
    object.insert(kName, name);
    object.insert(kTemplate, templateKey);
    QJsonObject options = unknownOptions;
    options.insert(kShowTextAndLogo, showTextAndLogo);
    options.insert(kShootDateTime, gaussShootDateTime);
    options.insert(kLensParameters, gaussLensParameters);
    options.insert(kOverlayShade, overlayShade);
    options.insert(kInstantLogo, instantLogo);
    object.insert(kOptions, options);
    QJsonObject logo = unknownLogo;
    logo.insert(kScale, logoScale);
    if (!fixedLogo.isEmpty())
        logo.insert(kFixed, fixedLogo);
    object.insert(kLogo, logo);
    QJsonArray textArray;
    for (const PresetText& text : texts) {
        QJsonObject entry;
        writeLook(entry, text.look);
        entry.insert(kKey, text.key);
        textArray.append(entry);
    }
    object.insert(kTexts, textArray);
    QJsonArray customArray;
    for (const PresetCustomText& custom : customTexts) {
        QJsonObject entry;
        writeLook(entry, custom.look);
        entry.insert(kType, custom.type);
        entry.insert(kText, custom.text);
        customArray.append(entry);
    }
    object.insert(kCustomTexts, customArray);
    return object;
}

std::optional<FramePreset> FramePreset::fromJson(const QJsonObject& object, QString* error, bool* newer,
                                                 QStringList* warnings) {
    auto fail = [error](const QString& reason) -> std::optional<FramePreset> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const std::optional<double> version = finiteNumber(object.value(kVersion));
    if (!version || *version < 1)
        return fail(QStringLiteral("it has no \"version\" number"));
    if (newer)
        *newer = *version > formatVersion;
    const QString name = object.value(kName).toString().trimmed();
    if (name.isEmpty())
        return fail(QStringLiteral("it has no \"name\""));

    FramePreset preset;
    preset.name = name;
    const QString key = object.value(kTemplate).toString();
    if (!FrameKeys::allTemplates.contains(key))
        return fail(QStringLiteral("its template \"%1\" is not one this version knows").arg(key));
    preset.templateKey = key;
    const QJsonObject options = object.value(kOptions).toObject();
    preset.showTextAndLogo = boolean(options.value(kShowTextAndLogo)).value_or(preset.showTextAndLogo);
    preset.gaussShootDateTime = boolean(options.value(kShootDateTime)).value_or(preset.gaussShootDateTime);
    preset.gaussLensParameters = boolean(options.value(kLensParameters)).value_or(preset.gaussLensParameters);
    preset.overlayShade = boolean(options.value(kOverlayShade)).value_or(preset.overlayShade);
    preset.instantLogo = boolean(options.value(kInstantLogo)).value_or(preset.instantLogo);
    const QJsonObject logo = object.value(kLogo).toObject();
    preset.fixedLogo = logo.value(kFixed).toString();
    if (const auto scale = finiteNumber(logo.value(kScale)); scale && *scale > 0)
        preset.logoScale = *scale;
    preset.unknownOptions = unknownMembers(
        options, {kShowTextAndLogo, kShootDateTime, kLensParameters, kOverlayShade, kInstantLogo});
    preset.unknownLogo = unknownMembers(logo, {kFixed, kScale});

    for (const QJsonValue& value : object.value(kTexts).toArray()) {
        const QJsonObject entry = value.toObject();
        const QString textKey = entry.value(kKey).toString();
        if (!textKey.isEmpty())
            preset.texts.append({textKey, readLook(entry, {kKey})});
    }
    qsizetype customTexts = 0;
    for (const QJsonValue& value : object.value(kCustomTexts).toArray()) {
        const QJsonObject entry = value.toObject();
        const QString type = entry.value(kType).toString();
        if (type != CustomText::commonType && type != CustomText::addressType)
            continue;
        // A frame holds no more; thousands would each become a text to lay
        // out and an editor in the panel.
        if (++customTexts <= CustomText::maxPerFrame)
            preset.customTexts.append({type, entry.value(kText).toString(), readLook(entry, {kType, kText})});
    }
    if (customTexts > CustomText::maxPerFrame && warnings)
        warnings->append(QStringLiteral("it has %1 custom texts; the first %2 are used")
                             .arg(customTexts)
                             .arg(CustomText::maxPerFrame));
    preset.unknown =
        unknownMembers(object, {kVersion, kName, kTemplate, kOptions, kLogo, kTexts, kCustomTexts});
    return preset;
}
