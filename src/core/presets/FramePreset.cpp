/*
 * Converts a FramePreset to and from the JSON object its file holds. toJson writes each known
 * field over the members kept as unknown in that section, so a preset read from a newer file keeps
 * what this version does not understand when it is saved again. fromJson fails only on the
 * version, the name or the template; every other member is read leniently, a value of the wrong
 * kind counting as absent. readLook and writeLook carry one text's look both ways, for fixed and
 * custom texts alike.
 */
#include "core/presets/FramePreset.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

namespace {

// The member names of the file; a name missing from the matching known list would also be
// collected among the unknown members.
const QString kVersion = QStringLiteral("version");
const QString kName = QStringLiteral("name");
const QString kTemplate = QStringLiteral("template");
const QString kOptions = QStringLiteral("options");
const QString kShowTextAndLogo = QStringLiteral("showTextAndLogo");
const QString kFrame = QStringLiteral("frame");
const QString kBackground = QStringLiteral("background");
const QString kBorderScale = QStringLiteral("borderScale");
const QString kFacts = QStringLiteral("facts");
const QString kDateFormat = QStringLiteral("dateFormat");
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

// The look members readLook understands; each caller adds its entry's own keys ("key", or "type"
// and "text") so they are not taken as unknown.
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

// nullopt for anything but a finite JSON number: a numeric string such as "1.5", a bool, null or a
// missing member all count as absent.
std::optional<double> finiteNumber(const QJsonValue& value) {
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

// Only a JSON true or false counts; 1, "true" or a missing member give nullopt, so the caller's
// default stands.
std::optional<bool> boolean(const QJsonValue& value) {
    return value.isBool() ? std::optional<bool>(value.toBool()) : std::nullopt;
}

// The unknown members go in first, so a known member of the same name written below replaces them;
// unset members are not written at all.
void writeLook(QJsonObject& object, const PresetTextLook& look) {
    for (auto it = look.unknown.begin(); it != look.unknown.end(); ++it)
        object.insert(it.key(), it.value());
    if (look.fontFamily)
        object.insert(kFontFamily, *look.fontFamily);
    if (look.scale)
        object.insert(kScale, *look.scale);
    // Opaque colours are written as #rrggbb, others as #aarrggbb: red at alpha 128 gives
    // "#80ff0000".
    if (look.color)
        object.insert(kColor,
                      look.color->name(look.color->alpha() == 255 ? QColor::HexRgb : QColor::HexArgb));
    if (look.bold)
        object.insert(kBold, *look.bold);
    if (look.italic)
        object.insert(kItalic, *look.italic);
    if (look.letterSpacing)
        object.insert(kLetterSpacing, *look.letterSpacing);
    // Written as an object {"x": ..., "y": ...} holding the shares described at
    // PresetTextLook::position.
    if (look.position)
        object.insert(kPosition, QJsonObject{{QStringLiteral("x"), look.position->x()},
                                             {QStringLiteral("y"), look.position->y()}});
}

// Members of the wrong kind are left out, as if absent.
PresetTextLook readLook(const QJsonObject& object, const QStringList& otherKnown) {
    // An empty font family counts as absent; a scale must be above zero, while letter spacing may
    // be any finite number, negative ones included.
    PresetTextLook look;
    if (object.value(kFontFamily).isString() && !object.value(kFontFamily).toString().isEmpty())
        look.fontFamily = object.value(kFontFamily).toString();
    if (const auto scale = finiteNumber(object.value(kScale)); scale && *scale > 0)
        look.scale = scale;
    // Kept at 8 bits a channel, as the file writes it: a colour given with
    // more (#RRRGGGBBB, #RRRRGGGGBBBB) would otherwise change when the preset
    // is saved again.
    const QColor color = QColor::fromString(object.value(kColor).toString());
    // Rebuilding the colour from its 32-bit rgba value cuts each channel to 8 bits and keeps
    // alpha.
    if (object.value(kColor).isString() && color.isValid())
        look.color = QColor::fromRgba(color.rgba());
    look.bold = boolean(object.value(kBold));
    look.italic = boolean(object.value(kItalic));
    look.letterSpacing = finiteNumber(object.value(kLetterSpacing));
    // A position that is no object, or lacks a finite x or a finite y, leaves the text where the
    // layout puts it; a lone x is dropped.
    const QJsonObject position = object.value(kPosition).toObject();
    const auto x = finiteNumber(position.value(QStringLiteral("x")));
    const auto y = finiteNumber(position.value(QStringLiteral("y")));
    if (x && y)
        look.position = QPointF(*x, *y);
    // Everything besides the look members and the caller's own keys is kept, so a newer version's
    // style members survive a read and a write.
    look.unknown = unknownMembers(object, kLookMembers + otherKnown);
    return look;
}

} // namespace

// The version written is always this version's formatVersion, also for a preset read from a newer
// file.
QJsonObject FramePreset::toJson() const {
    QJsonObject object = unknown;
    object.insert(kVersion, formatVersion);
    object.insert(kName, name);
    object.insert(kTemplate, templateKey);
    QJsonObject optionObject = unknownOptions;
    // Inserted before the layouts' switches, so an entry of the same id in options would replace
    // it.
    optionObject.insert(kShowTextAndLogo, showTextAndLogo);
    for (auto it = options.begin(); it != options.end(); ++it)
        optionObject.insert(it.key(), it.value());
    object.insert(kOptions, optionObject);
    QJsonObject frameObject = unknownFrame;
    if (frame.background)
        frameObject.insert(kBackground, *frame.background);
    if (frame.borderScale)
        frameObject.insert(kBorderScale, *frame.borderScale);
    if (frame.facts)
        frameObject.insert(kFacts, QJsonArray::fromStringList(*frame.facts));
    if (frame.dateFormat)
        frameObject.insert(kDateFormat, *frame.dateFormat);
    // The frame section is written only when it holds something; logo, texts and customTexts are
    // always written, as empty arrays if need be.
    if (!frameObject.isEmpty())
        object.insert(kFrame, frameObject);
    QJsonObject logo = unknownLogo;
    logo.insert(kScale, logoScale);
    // An empty fixed logo is left out, and fromJson reads its absence back as the empty text.
    if (!fixedLogo.isEmpty())
        logo.insert(kFixed, fixedLogo);
    object.insert(kLogo, logo);
    QJsonArray textArray;
    for (const PresetText& text : texts) {
        QJsonObject entry;
        writeLook(entry, text.look);
        // Written after the look, so the entry's key wins over any member of that name.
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

// error and warnings may be null. Everything beyond the version, name and template checks falls
// back to the defaults of FramePreset.
std::optional<FramePreset> FramePreset::fromJson(const QJsonObject& object, QString* error, bool* newer,
                                                 QList<Reason>* warnings) {
    auto fail = [error](const QString& reason) -> std::optional<FramePreset> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    // The version must be a finite number of at least 1: 0.5, "1" or none fail, while 1.5 passes
    // and counts as newer.
    const std::optional<double> version = finiteNumber(object.value(kVersion));
    if (!version || *version < 1)
        return fail(QStringLiteral("it has no \"version\" number"));
    // Set before the name and template checks, so it can be true even when the read then fails.
    if (newer)
        *newer = *version > formatVersion;
    // The name is kept trimmed: "  Street " is read as "Street".
    const QString name = object.value(kName).toString().trimmed();
    if (name.isEmpty())
        return fail(QStringLiteral("it has no \"name\""));

    FramePreset preset;
    preset.name = name;
    const QString key = object.value(kTemplate).toString();
    // An unknown template fails the whole read instead of falling back to the default layout.
    if (!LayoutLibrary::contains(key))
        return fail(QStringLiteral("its template \"%1\" is no layout this version has").arg(key));
    preset.templateKey = key;
    const QJsonObject options = object.value(kOptions).toObject();
    preset.showTextAndLogo = boolean(options.value(kShowTextAndLogo)).value_or(preset.showTextAndLogo);
    // Every switch is a layout's option; members of another kind are kept.
    QJsonObject otherOptions;
    for (auto it = options.begin(); it != options.end(); ++it) {
        if (it.key() == kShowTextAndLogo)
            continue;
        // Any bool member becomes a switch, also one no layout has; numbers, strings and objects
        // go to unknownOptions unchanged.
        if (it.value().isBool())
            preset.options.insert(it.key(), it.value().toBool());
        else
            otherOptions.insert(it.key(), it.value());
    }
    const QJsonObject frame = object.value(kFrame).toObject();
    const QString background = frame.value(kBackground).toString();
    // Besides "auto", only a name QColor accepts is kept, normalised to #rrggbb: "red" becomes
    // "#ff0000", and any alpha is dropped.
    if (background == QStringLiteral("auto") || QColor::isValidColorName(background))
        preset.frame.background =
            background == QStringLiteral("auto") ? background : QColor::fromString(background).name();
    // The border scale must lie in (0, 10]: 10 is kept, 0 and 10.5 are dropped.
    if (const auto scale = finiteNumber(frame.value(kBorderScale)); scale && *scale > 0 && *scale <= 10)
        preset.frame.borderScale = *scale;
    // A facts array, even an empty one or one of blanks only, sets the list, possibly to empty,
    // which differs from having no facts member at all.
    if (frame.value(kFacts).isArray()) {
        QStringList facts;
        for (const QJsonValue& fact : frame.value(kFacts).toArray()) {
            if (fact.isString() && !fact.toString().isEmpty())
                facts.append(fact.toString());
        }
        preset.frame.facts = facts;
    }
    // Any string, the empty one included, is taken as the date format.
    if (frame.value(kDateFormat).isString())
        preset.frame.dateFormat = frame.value(kDateFormat).toString();
    preset.unknownFrame = unknownMembers(frame, {kBackground, kBorderScale, kFacts, kDateFormat});
    const QJsonObject logo = object.value(kLogo).toObject();
    // A missing or non-string value gives the empty text, so the maker's logo is used.
    preset.fixedLogo = logo.value(kFixed).toString();
    if (const auto scale = finiteNumber(logo.value(kScale)); scale && *scale > 0)
        preset.logoScale = *scale;
    preset.unknownOptions = otherOptions;
    preset.unknownLogo = unknownMembers(logo, {kFixed, kScale});

    // Entries that are not objects or lack a non-empty key are skipped; repeated keys are all
    // kept, in file order.
    for (const QJsonValue& value : object.value(kTexts).toArray()) {
        const QJsonObject entry = value.toObject();
        const QString textKey = entry.value(kKey).toString();
        if (!textKey.isEmpty())
            preset.texts.append({textKey, readLook(entry, {kKey})});
    }
    // Counts every entry of a known type, those beyond the limit too, so the warning can name the
    // total.
    qsizetype customTexts = 0;
    for (const QJsonValue& value : object.value(kCustomTexts).toArray()) {
        const QJsonObject entry = value.toObject();
        const QString type = entry.value(kType).toString();
        // Entries of any other type are dropped without a warning.
        if (type != CustomText::commonType && type != CustomText::addressType)
            continue;
        // A frame holds no more; thousands would each become a text to lay
        // out and an editor in the panel.
        if (++customTexts <= CustomText::maxPerFrame)
            preset.customTexts.append({type, entry.value(kText).toString(), readLook(entry, {kType, kText})});
    }
    // With a limit of, say, 5 and seven valid entries, the first five are kept, customTexts
    // reaches 7, and the warning carries "7" and "5".
    if (customTexts > CustomText::maxPerFrame && warnings)
        warnings->append(Reason(Reason::Key::presetTextsCut,
                                {QString::number(customTexts), QString::number(CustomText::maxPerFrame)}));
    // The top-level members this version does not know, kept for the next write.
    preset.unknown =
        unknownMembers(object, {kVersion, kName, kTemplate, kOptions, kFrame, kLogo, kTexts, kCustomTexts});
    return preset;
}
