#pragma once

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A frame layout as its file describes it (docs/layouts.md): the canvas
// around the photo and the elements printed on it. One engine
// (LayoutEngine) draws every layout; the built-in ones are files under
// assets/layouts/, the user's own under config/layouts/.
//
// Every object keeps the members this version does not know (`extra`), so a
// layout read and written again loses nothing a newer version put there.

// A length of the frame. Borders and named sizes are whole pixels of the
// photo; lengths inside a band are in the band's units.
struct LayoutLength {
    // What the share is taken of. Borders: "shorter" (the photo's shorter
    // side, the default), "longer", "width", "height", or a named size.
    // Inside a band: "unit" (the default), "band" (its height),
    // "frameWidth", "frameHeight", or a border: "top", "right", "bottom",
    // "left".
    QString of;
    double share = 0;
    // A landscape photo (wider than tall) takes this share instead.
    std::optional<double> landscape;
    enum class Rounding { down, nearest, none };
    // Borders round down unless told otherwise; lengths in a band do not
    // round.
    std::optional<Rounding> round;
    // Added after rounding; then the bounds.
    std::shared_ptr<LayoutLength> plus;
    std::shared_ptr<LayoutLength> atMost;
    std::shared_ptr<LayoutLength> atLeast;
    QJsonObject extra;
    // Written as a plain number (a share of the default base) or a name.
    bool plain = false;

    static LayoutLength shareOf(double share, const QString& of = {});
    bool isZero() const { return share == 0 && !landscape && !plus; }
    bool operator==(const LayoutLength& other) const;
};

// How a text looks. Sizes are in units of the band the text is in.
struct LayoutTextStyle {
    std::optional<QString> font;
    std::optional<double> size;
    std::optional<bool> bold;
    std::optional<bool> italic;
    // "#RRGGBB" or "#AARRGGBB", or a role the frame's background chooses:
    // "primary", "secondary", "tertiary".
    std::optional<QString> color;
    std::optional<double> letterSpacing;
    bool operator==(const LayoutTextStyle&) const = default;
};

// One element of a band, or a row or column of them.
struct LayoutItem {
    // `unknown`: a kind this version does not draw, kept whole in `extra`.
    enum class Kind { text, logo, line, spacer, row, column, unknown };
    Kind kind = Kind::text;
    // Printed only when the condition on the layout's options holds:
    // option ids joined by "&" (and) and "|" (or), each may start with "!".
    QString when;
    // Room before this item in its row or column (units); the container's
    // gap when absent.
    std::optional<LayoutLength> space;
    // Its place across its container: "start", "center", "end".
    QString align;
    // A top-level item: its distance from the band's top (else centred
    // vertically) and from the band's start or end edge.
    std::optional<LayoutLength> top;
    std::optional<LayoutLength> inset;
    // The width it may take at most; a longer text is cut.
    std::optional<LayoutLength> maxWidth;
    // Takes the width its row leaves over.
    bool grow = false;

    // text
    QString id;   // the placed text's key; derived from `text` when absent
    QString text; // words and {fields}
    LayoutTextStyle style;
    std::optional<double> aloneSize; // size when the column's other texts are empty
    QString elide;                   // "end" (default) or "none"

    // logo: its height; the brand text stands in for a maker without a logo
    std::optional<LayoutLength> height;
    LayoutTextStyle brand;
    std::optional<LayoutLength> brandMaxWidth;
    QJsonObject brandExtra;
    bool white = false; // the logo drawn white (on a dark background or photo)
    // The text whose capital letters size the mark (its key: an element's
    // `id`, or the key its {field} gives), and how many times as big as
    // that text the mark reads. Without one the mark fills its height.
    QString beside;
    std::optional<double> emphasis;

    // line: its length and stroke; spacer: its size
    std::optional<LayoutLength> length;
    std::optional<LayoutLength> thickness;
    std::optional<LayoutLength> size;

    // row, column
    QList<LayoutItem> items;
    std::optional<LayoutLength> gap;
    std::optional<LayoutLength> width; // a row's width; its texts share it

    QJsonObject extra;
    bool operator==(const LayoutItem& other) const;
};

// A strip of the frame that carries elements.
struct LayoutBand {
    // "bottom", "top", "left", "right": a border; "photo": on the photo.
    QString area = QStringLiteral("bottom");
    // On the photo: the rows along this edge ("bottom" or "top"), `height`
    // of them.
    QString edge;
    std::optional<LayoutLength> height;
    // The band's unit is its height divided by this.
    double units = 1;
    // Room kept free at the band's start and end (units).
    std::optional<LayoutLength> insetStart;
    std::optional<LayoutLength> insetEnd;
    bool insetPerSide = false; // written as {"start", "end"}
    QJsonObject insetExtra;
    QList<LayoutItem> items;
    // The look of the photo's custom texts placed in this band, and where
    // a new one goes: "under", "beside", "above" existing texts, in order.
    LayoutTextStyle customStyle;
    QStringList customPlaces;
    QJsonObject customExtra;
    QJsonObject extra;
    bool operator==(const LayoutBand&) const = default;
};

// A switch of the layout, shown as a checkbox in the template panel.
struct LayoutOption {
    QString id;
    QString label;
    QHash<QString, QString> labels; // by locale name: "zh", "zh_TW"
    bool defaultValue = false;
    QJsonObject extra;
    bool operator==(const LayoutOption&) const = default;
};

struct Layout {
    static constexpr int formatVersion = 1;

    QString id;
    QString name;
    QHash<QString, QString> names;
    QString description;
    QHash<QString, QString> descriptions;
    // Place in the list of layouts (built-in layouts; user layouts follow).
    double order = 1000;

    QHash<QString, LayoutLength> sizes;
    LayoutLength borderTop, borderRight, borderBottom, borderLeft;
    // "#RRGGBB", "auto" (from the photo) or "blur" (the photo blurred and
    // enlarged behind it).
    QString background = QStringLiteral("#FFFFFF");
    std::optional<LayoutLength> blur;         // blur: its strength
    std::optional<LayoutLength> shadowSize;   // blur: the photo's shadow
    std::optional<LayoutLength> shadowOffset; // and how far down it falls
    std::optional<LayoutLength> cornerRadius;
    // A dark shade over the photo's bottom rows (texts on the photo).
    std::optional<LayoutLength> shade;
    QString shadeWhen;
    // The border widths multiplied by this (the Frame section's width).
    double borderScale = 1;
    // The facts of the exposure line, in order, and the date's format.
    QStringList facts;
    QString dateFormat;

    QList<LayoutOption> options;
    QList<LayoutBand> bands;

    // Members this version does not know, at the top level and in each
    // object of the file.
    QJsonObject extra;
    QJsonObject extraCanvas;
    QJsonObject extraBorders;
    QJsonObject extraShade;
    QJsonObject extraPhoto;

    bool operator==(const Layout&) const = default;

    // The name, description or option label in the interface language
    // (locale name as S gives it: exact match first, then its language).
    QString displayName(const QString& locale) const;
    QString displayDescription(const QString& locale) const;
    static QString localized(const QString& fallback, const QHash<QString, QString>& texts,
                             const QString& locale);

    // An option's label in the interface language; its id when it has none.
    QString optionLabel(const QString& id, const QString& locale) const;
    bool hasOption(const QString& id) const;
    bool optionDefault(const QString& id) const;
    // Whether the shade is drawn with these option values.
    bool showsShade(const QHash<QString, bool>& options) const;

    QJsonObject toJson() const;
    // A layout from a file's object; nullopt with the reason when it is not
    // one. A newer version is read as far as it is understood (`newer`).
    static std::optional<Layout> fromJson(const QJsonObject& object, QString* error, bool* newer = nullptr);
};

// Whether `condition` holds for these option values ("a & !b | c"); an
// empty condition always holds, an unknown option counts as off.
bool layoutConditionHolds(const QString& condition, const QHash<QString, bool>& options);
// Whether `condition` names the option.
bool layoutConditionNames(const QString& condition, const QString& option);
