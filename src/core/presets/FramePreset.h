#pragma once

#include "core/frame/CustomText.h"
#include "core/frame/FrameKeys.h"
#include "core/frame/FrameStyle.h"
#include "core/i18n/Reason.h"
#include "core/layouts/LayoutLibrary.h"

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

// The look of one text in a preset: its style, and where it was moved to.
// Every member is optional: a preset only changes what it names.
struct PresetTextLook {
    std::optional<QString> fontFamily;
    std::optional<double> scale; // factor on the size the template gives the text
    std::optional<QColor> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<double> letterSpacing;
    // A moved text's top-left corner: x as a share of the frame's width, y in
    // heights of the text band measured from its top (negative above it), so
    // it lands in the same place on photos of another size.
    std::optional<QPointF> position;
    QJsonObject unknown; // members of a newer version, kept as they were
    bool operator==(const PresetTextLook&) const = default;
};

struct PresetText {
    QString key; // "cameraBrand", "cameraModel", "lensModel", "shootDateTime", "rightInfo"
    PresetTextLook look;
    bool operator==(const PresetText&) const = default;
};

struct PresetCustomText {
    QString type; // "common" or "address"
    QString text; // the words of a "common" one
    PresetTextLook look;
    bool operator==(const PresetCustomText&) const = default;
};

// What a preset changes of the components a layout places, by text key (a
// custom text's key is its id): applied once after the next layout.
struct PresetLook {
    QHash<QString, PresetTextLook> texts;
    double logoScale = 1.0;
};

// Everything about a frame that is not the photo's own facts, under a name.
// Its file format is described in docs/presets.md.
struct FramePreset {
    static constexpr int formatVersion = 1;
    // The name of the built-in preset: the program's defaults.
    static QString defaultName() { return QStringLiteral("Default"); }

    QString name;
    // The layout's id ("template" in the file, as its ids were template keys).
    QString templateKey = LayoutLibrary::defaultId();
    bool showTextAndLogo = true;
    // The values of the layouts' options, by option id ("gaussShootDateTime",
    // "overlayShade", ...).
    QHash<QString, bool> options;
    // The Frame section's choices.
    FrameStyle frame;
    // Empty: the logo is chosen by the photo's maker; else the value of a
    // catalog logo every photo gets.
    QString fixedLogo;
    double logoScale = 1.0;
    QList<PresetText> texts;
    QList<PresetCustomText> customTexts;
    // Members of a newer version, kept as they were: at the top level, in
    // "options", in "frame" and in "logo".
    QJsonObject unknown;
    QJsonObject unknownOptions;
    QJsonObject unknownFrame;
    QJsonObject unknownLogo;

    bool operator==(const FramePreset&) const = default;

    // The preset as its file holds it.
    QJsonObject toJson() const;
    // A preset from a file's object; nullopt with the reason when it is not
    // one. A newer version is read as far as it is understood (`newer` set).
    // More custom texts than a frame carries: the first ones, and a warning
    // in *warnings.
    static std::optional<FramePreset> fromJson(const QJsonObject& object, QString* error,
                                               bool* newer = nullptr, QList<Reason>* warnings = nullptr);
};
