/*
 * Turns a layout description into a framed photo: first the frame's geometry, then the placement
 * of the layout's texts, lines and logo into the photo's template settings. `geometry` resolves
 * each border length against the photo's size and border scale, can snap borders to the photo's
 * block grid, and derives the canvas, background, shade and bar sizes; `bandRect` cuts that canvas
 * into bands. `place` takes that geometry and runs a Planner, which measures every item of each
 * band and then positions it. It writes the resulting texts into the photo's watermark list,
 * keeping places the user moved, and finds free spots for custom texts. The logo is then drawn
 * asynchronously, and its result is dropped if the user picked another layout or logo meanwhile.
 */
#include "core/layouts/LayoutEngine.h"

#include "core/frame/FrameKeys.h"
#include "core/imagebridge/ImageUtils.h"
#include "core/layouts/FieldText.h"
#include "core/layouts/FrameColours.h"
#include "core/layouts/WatermarkLayout.h"
#include "core/logos/LogoMarks.h"
#include "core/logos/LogoPicture.h"
#include "core/render/RenderError.h"
#include "core/render/RenderThreads.h"
#include "core/render/WatermarkPainter.h"

#include <QLoggingCategory>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

// Category for the warnings logged when a chosen logo cannot be drawn.
Q_LOGGING_CATEGORY(lcLayoutEngine, "LayoutEngine")

namespace {

using Kind = LayoutItem::Kind;
using Rounding = LayoutLength::Rounding;

// Bounds the recursion through named sizes and through plus, atMost and atLeast chains. A cycle of
// named sizes therefore resolves to 0 instead of recursing without end.
constexpr int kMaxNameDepth = 8;
// No frame side is longer than the image library makes one.
constexpr double kMaxBorder = 65500;
constexpr double kUnlimited = std::numeric_limits<double>::infinity();
// The logo value, compared case-insensitively, for which the camera brand is printed as text
// instead of a drawn mark.
const QString kOthers = FrameKeys::othersLogo;

// Turns NaN or infinity into the fallback, so that a bad share or base cannot reach std::clamp or
// a pixel count.
double finiteOr(double value, double fallback = 0) {
    return std::isfinite(value) ? value : fallback;
}

// Strictly wider than tall: a square photo counts as portrait and never takes a length's landscape
// share.
bool isLandscape(int w, int h) {
    return w > h;
}

// ---- lengths of the frame: whole pixels of the photo

struct FrameLengths {
    // Supplies the named sizes that a length's `of` may refer to.
    const Layout& layout;
    // The photo's own pixel size; every base length is taken from it, never from the canvas.
    int w = 0;
    int h = 0;
    // The border multiplier; only pixels() applies it, never resolve().
    double scale = 1;

    // Maps a length's `of` to the pixels it is a share of: empty or "shorter" means the shorter
    // side, so a 6000x4000 photo gives 4000. Any other name is looked up in the layout's sizes and
    // resolved in turn. An unknown name, or one reached past the depth bound, gives 0.
    double base(const QString& of, int depth) const {
        if (of.isEmpty() || of == QStringLiteral("shorter"))
            return std::min(w, h);
        if (of == QStringLiteral("longer"))
            return std::max(w, h);
        if (of == QStringLiteral("width"))
            return w;
        if (of == QStringLiteral("height"))
            return h;
        const auto named = layout.sizes.constFind(of);
        if (named == layout.sizes.cend() || depth >= kMaxNameDepth)
            return 0;
        return resolve(*named, depth + 1);
    }

    // Rounded down unless the length says otherwise; then what is added and
    // the bounds.
    double resolve(const LayoutLength& length, int depth = 0) const {
        // Stops runaway chains: past the bound a length counts as 0.
        if (depth > kMaxNameDepth)
            return 0;
        // The landscape share replaces the plain share only when it is set and the photo is wider
        // than tall.
        const double share = length.landscape && isLandscape(w, h) ? *length.landscape : length.share;
        // Example: a share of 0.05 of a 3333-pixel shorter side is 166.65, which the default
        // rounding turns into 166.
        double value = finiteOr(base(length.of, depth) * share);
        switch (length.round.value_or(Rounding::down)) {
        case Rounding::down:
            value = std::floor(value);
            break;
        case Rounding::nearest:
            value = std::round(value);
            break;
        case Rounding::none:
            break;
        }
        // The added length is resolved with its own rounding and is added after this length was
        // rounded. The bounds then apply to the sum.
        if (length.plus)
            value += resolve(*length.plus, depth + 1);
        // atLeast is applied after atMost, so when the two conflict the lower bound wins.
        if (length.atMost)
            value = std::min(value, resolve(*length.atMost, depth + 1));
        if (length.atLeast)
            value = std::max(value, resolve(*length.atLeast, depth + 1));
        // Whatever the chain gives, the result stays within the largest side the image library
        // makes.
        return std::clamp(finiteOr(value), -kMaxBorder, kMaxBorder);
    }

    // A border, or a band's height: at least 0, multiplied by the frame's
    // border scale.
    int pixels(const LayoutLength& length) const {
        // Negative lengths become 0 before scaling. Scaling floors again: 166 at scale 1.5 gives
        // 249.
        double value = std::max(0.0, resolve(length));
        if (scale != 1)
            value = std::floor(value * scale);
        return static_cast<int>(std::clamp(value, 0.0, kMaxBorder));
    }
};

// The user's border scale overrides the layout's. A non-finite or non-positive scale gives 1; any
// other is clamped to 0.1–10.
double scaleOf(const Layout& layout, const LayoutEngine::Choices& choices) {
    const double scale = choices.style.borderScale.value_or(layout.borderScale);
    return std::isfinite(scale) && scale > 0 ? std::clamp(scale, 0.1, 10.0) : 1.0;
}

// An "auto" background is derived from the photo's colour, taken as white when that colour is
// unknown. Any other value is parsed as a colour, and an unparseable one falls back to white.
// rgb() drops the alpha, so the background is always opaque. `automatic` must point to a valid
// bool, since it is always written.
QColor backgroundOf(const Layout& layout, const LayoutEngine::Choices& choices, bool* automatic) {
    const QString chosen = choices.style.background.value_or(layout.background);
    *automatic = chosen == QStringLiteral("auto");
    if (*automatic)
        return FrameColours::readableBackground(choices.photoColour.value_or(QColor(0xFF, 0xFF, 0xFF)));
    const QColor colour = QColor::fromString(chosen);
    return colour.isValid() ? QColor(colour.rgb()) : QColor(0xFF, 0xFF, 0xFF);
}

} // namespace

namespace LayoutEngine {

// Only the layout's declared options get values. A chosen value wins over the option's default,
// and choices for ids the layout does not declare are dropped.
QHash<QString, bool> optionValues(const Layout& layout, const QHash<QString, bool>& chosen) {
    QHash<QString, bool> values;
    for (const LayoutOption& option : layout.options)
        values.insert(option.id, chosen.value(option.id, option.defaultValue));
    return values;
}

// Role names resolve against the background's darkness: "secondary" on a dark background gives
// D8D8D8, on a light one 2E2E2E. Empty means primary. Anything else is parsed as a colour, and an
// unparseable one falls back to primary through the empty-string case.
QColor colourFor(const QString& colour, bool darkBackground) {
    if (colour.isEmpty() || colour == QStringLiteral("primary"))
        return darkBackground ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x00, 0x00, 0x00);
    if (colour == QStringLiteral("secondary"))
        return darkBackground ? QColor(0xD8, 0xD8, 0xD8) : QColor(0x2E, 0x2E, 0x2E);
    if (colour == QStringLiteral("tertiary"))
        return darkBackground ? QColor(0xA8, 0xA8, 0xA8) : QColor(0x5A, 0x5A, 0x5A);
    const QColor explicitColour = QColor::fromString(colour);
    return explicitColour.isValid() ? explicitColour : colourFor({}, darkBackground);
}

FrameGeometry geometry(const Layout& layout, int photoWidth, int photoHeight, const Choices& choices,
                       int blockGrid) {
    const int w = photoWidth;
    const int h = photoHeight;
    // Every frame length in this function is taken from the photo's size with the resolved border
    // scale.
    const FrameLengths lengths{layout, w, h, scaleOf(layout, choices)};
    FrameGeometry g;
    g.templateKey = layout.id;
    g.borderScale = lengths.scale;
    g.photoWidth = w;
    g.photoHeight = h;
    // Borders are whole, non-negative pixels that already include the border scale.
    g.borderTop = lengths.pixels(layout.borderTop);
    g.borderRight = lengths.pixels(layout.borderRight);
    g.borderBottom = lengths.pixels(layout.borderBottom);
    g.borderLeft = lengths.pixels(layout.borderLeft);
    // On a photo's block grid the borders before and beside it are rounded
    // to the grid (a few pixels on a border of hundreds), so that the
    // photo's coded blocks can stay as they are. Frames that draw on the
    // photo re-encode it whatever its place.
    const bool drawsOnPhoto = layout.background == QStringLiteral("blur") || layout.shade ||
                              (layout.cornerRadius && lengths.pixels(*layout.cornerRadius) > 0);
    // onGrid rounds a border to the nearest multiple of the grid, and never below one block unless
    // the border is 0. With a grid of 16, a 200-pixel border becomes (200+8)/16*16 = 208, and a
    // 5-pixel border becomes 16. The bottom border keeps the length it was given.
    if (blockGrid > 0 && !drawsOnPhoto) {
        g.blockGrid = blockGrid;
        const auto onGrid = [blockGrid](int border) {
            return border <= 0 ? 0 : std::max(blockGrid, (border + blockGrid / 2) / blockGrid * blockGrid);
        };
        g.borderTop = onGrid(g.borderTop);
        g.borderLeft = onGrid(g.borderLeft);
        g.borderRight = onGrid(g.borderRight);
    }
    // The canvas is measured after snapping, so the photo's offset equals the snapped top and left
    // borders.
    g.canvasWidth = w + g.borderLeft + g.borderRight;
    g.canvasHeight = h + g.borderTop + g.borderBottom;
    g.photoX = g.borderLeft;
    g.photoY = g.borderTop;

    // A blurred frame keeps its borders as margins around the photo. Its blur and shadow lengths
    // are resolved without the border scale, and the shadows are truncated to whole pixels.
    g.blurredBackground = layout.background == QStringLiteral("blur");
    if (g.blurredBackground) {
        g.marginLeft = g.borderLeft;
        g.marginTop = g.borderTop;
        g.marginRight = g.borderRight;
        g.marginBottom = g.borderBottom;
        g.blur = layout.blur ? std::max(0.0, lengths.resolve(*layout.blur)) : 0;
        g.shadow1 =
            layout.shadowSize ? static_cast<int>(std::max(0.0, lengths.resolve(*layout.shadowSize))) : 0;
        g.shadow2 =
            layout.shadowOffset ? static_cast<int>(std::max(0.0, lengths.resolve(*layout.shadowOffset))) : 0;
        // Its texts lie on a picture: the layout gives their colours.
        g.darkBackground = true;
    } else {
        // A solid background: its darkness picks the text colours that the bands' roles resolve
        // to.
        bool automatic = false;
        g.background = backgroundOf(layout, choices, &automatic);
        g.darkBackground = FrameColours::isDark(g.background);
    }
    // A blurred frame reports no side border.
    g.sideBorder = g.blurredBackground ? 0 : g.borderLeft;
    if (layout.cornerRadius)
        g.cornerRadius = lengths.pixels(*layout.cornerRadius);

    // The shade lies along the photo's bottom edge and is never taller than the photo. With a
    // 4000-pixel-high photo and a 600-pixel shade, it starts 3400 pixels below the photo's top.
    if (layout.shade) {
        g.shadeHeight = std::min(h, lengths.pixels(*layout.shade));
        g.shadeTop = g.photoY + h - g.shadeHeight;
    }
    // A "bar" size named by the layout gives the bar's height. Without one, the first band's
    // thickness does.
    const auto bar = layout.sizes.constFind(QStringLiteral("bar"));
    if (bar != layout.sizes.cend())
        g.barHeight = lengths.pixels(*bar);
    // The first band's thickness is its width for a side band and its height for every other band.
    // With a shade, the text band is as tall as the shade.
    if (!layout.bands.isEmpty()) {
        const QRectF first = bandRect(layout, layout.bands.first(), g);
        const int thickness =
            static_cast<int>(std::lround(layout.bands.first().area == QStringLiteral("left") ||
                                                 layout.bands.first().area == QStringLiteral("right")
                                             ? first.width()
                                             : first.height()));
        if (bar == layout.sizes.cend())
            g.barHeight = thickness;
        g.textBandHeight = layout.shade ? g.shadeHeight : thickness;
    }
    return g;
}

// Bands lie on the canvas computed by geometry(). Top and bottom bands span the canvas width, and
// side bands span its full height, corners included. Any area not named here, "bottom" or empty
// included, is the strip below the photo.
QRectF bandRect(const Layout& layout, const LayoutBand& band, const FrameGeometry& g) {
    const double W = g.canvasWidth;
    const double H = g.canvasHeight;
    if (band.area == QStringLiteral("top"))
        return QRectF(0, 0, W, g.photoY);
    if (band.area == QStringLiteral("left"))
        return QRectF(0, 0, g.photoX, H);
    if (band.area == QStringLiteral("right"))
        return QRectF(g.photoX + g.photoWidth, 0, W - g.photoX - g.photoWidth, H);
    if (band.area == QStringLiteral("photo")) {
        const QRectF photo = g.photoRect();
        // A band on the photo without its own height covers the whole photo.
        if (!band.height)
            return photo;
        // Scaled as the borders are, so the texts grow with them.
        const FrameLengths lengths{layout, g.photoWidth, g.photoHeight, g.borderScale};
        // Its height never exceeds the photo's. It sits on the photo's top edge when its edge is
        // "top" and on the bottom edge otherwise: a 500-row band on a 4000-row photo at y=200
        // starts at y=3700.
        const double rows = std::clamp<double>(lengths.pixels(*band.height), 0.0, photo.height());
        if (band.edge == QStringLiteral("top"))
            return QRectF(photo.left(), photo.top(), photo.width(), rows);
        return QRectF(photo.left(), photo.top() + photo.height() - rows, photo.width(), rows);
    }
    const double top = g.photoY + g.photoHeight;
    return QRectF(0, top, W, H - top);
}

// A text with an explicit id is known by it; any other text is known by a key derived from its
// pattern.
QString textKeyOf(const LayoutItem& item) {
    return item.id.isEmpty() ? FieldText::keyFor(item.text) : item.id;
}

// Collects, depth first and without duplicates, the key of every text in every band, whatever its
// conditions. Containers of any kind are descended into. A logo adds the camera brand key once,
// since the brand may be printed as text in its place.
QStringList textKeys(const Layout& layout) {
    QStringList keys;
    std::function<void(const QList<LayoutItem>&)> collect = [&](const QList<LayoutItem>& items) {
        for (const LayoutItem& item : items) {
            if (item.kind == Kind::text) {
                const QString key = LayoutEngine::textKeyOf(item);
                if (!keys.contains(key))
                    keys.append(key);
            } else if (item.kind == Kind::logo && !keys.contains(FrameKeys::cameraBrand)) {
                keys.append(FrameKeys::cameraBrand);
            }
            collect(item.items);
        }
    };
    for (const LayoutBand& band : layout.bands)
        collect(band.items);
    return keys;
}

// A text depends on the option when its own condition or any ancestor's names it. The flag is
// passed down, so every text inside a conditional container is included. Only texts give keys
// here.
QStringList textKeysDependingOn(const Layout& layout, const QString& option) {
    QStringList keys;
    std::function<void(const QList<LayoutItem>&, bool)> collect = [&](const QList<LayoutItem>& items,
                                                                      bool depends) {
        for (const LayoutItem& item : items) {
            const bool named = depends || layoutConditionNames(item.when, option);
            if (named && item.kind == Kind::text) {
                const QString key = LayoutEngine::textKeyOf(item);
                if (!keys.contains(key))
                    keys.append(key);
            }
            collect(item.items, named);
        }
    };
    for (const LayoutBand& band : layout.bands)
        collect(band.items, false);
    return keys;
}

// Among the layout's conditions only the shade's changes the canvas; every other option changes
// only what is printed on it.
bool optionShapesCanvas(const Layout& layout, const QString& option) {
    return layout.shade && layoutConditionNames(layout.shadeWhen, option);
}

} // namespace LayoutEngine

namespace {

// ---- placing

enum class Anchor { start, center, end };

// Alignment words other than start, center and end, empty included, give the fallback.
Anchor anchorOf(const QString& align, Anchor fallback) {
    if (align == QStringLiteral("center"))
        return Anchor::center;
    if (align == QStringLiteral("end"))
        return Anchor::end;
    if (align == QStringLiteral("start"))
        return Anchor::start;
    return fallback;
}

// A band as the engine sees it: its rectangle, its unit, the colours its
// roles take.
struct BandFrame {
    // Items and their lengths refer back to this band for its unit and item list.
    const LayoutBand* band = nullptr;
    QRectF rect;
    // One unit is the band's thickness divided by its units: a 300-pixel band of 10 units has a
    // unit of 30 pixels.
    double unit = 1;
    // Whether role colours resolve as on a dark background. Bands on the photo always count as
    // dark.
    bool dark = false;
    // A band on the photo is not drawn over the frame's background.
    bool onPhoto = false;
};

// What the engine decided for one element on this run.
struct ItemPlan {
    // Set while measuring; an item that is not visible takes no space and is never placed.
    bool visible = false;
    // The measured size; rect is only set when the item is placed.
    QSizeF size;
    QRectF rect;
    Anchor anchor = Anchor::start;
    // Whether the item has anything to show: a text with words, a logo or brand, a line between
    // printing neighbours, a container with a printing child.
    bool prints = false;
    // text
    QString key;
    QString text;
    TextStyle style;
    // The width a text may take before it is elided; unset means it is not limited.
    std::optional<double> room;
    // logo: how it is sized (LogoMarks::inkHeight)
    LogoFit fit;
    bool standIn = false; // the brand text in the logo's place
    // A text standing alone in its column: the height it takes in the
    // column's stack when all texts print.
    double stackHeight = 0;
    // The width its words take: a growing text's place is wider.
    double textWidth = 0;
    // line
    double length = 0;
    double thickness = 0;
    QColor colour;
};

struct TextPlace {
    // The layout's unfilled pattern; custom text placement reads the fields it prints from it.
    QString pattern;
    QString key;
    QString text;
    TextStyle style;
    std::optional<double> room;
    QPointF position;
};

struct LinePlace {
    double length = 0;
    double thickness = 0;
    QColor colour;
    QPointF position;
};

struct LogoPlace {
    // The slot the mark or brand is centred in, vertically, and aligned in, horizontally, by the
    // anchor.
    QRectF slot;
    Anchor anchor = Anchor::start;
    LogoFit fit;
    // A built-in mark takes the frame's text colour.
    QColor colour;
    QString brand;
    TextStyle brandStyle;
    std::optional<double> brandRoom;
};

// Measures and places one layout's items band by band: for each band every top-level item is
// measured, containers measuring their children, and then placed at positions derived from those
// sizes. Plans are keyed by the items' addresses, so the Layout and the references passed in must
// outlive the Planner and stay unchanged while it runs. Its public lists are the results place()
// reads.
class Planner {
public:
    Planner(const Layout& layout, const FrameGeometry& g, const LayoutEngine::Choices& choices,
            const BorderSettingInfo& border, const TemplateSettingInfo& settings,
            const std::optional<CammeraLogo>& chosenLogo)
        : _layout(layout), _g(g), _border(border), _settings(settings), _logo(chosenLogo),
          _options(LayoutEngine::optionValues(layout, choices.options)) {
        // Field text is filled from the photo's border info, with the user's facts and date format
        // overriding the layout's.
        _source.border = &border;
        _source.facts = choices.style.facts.value_or(layout.facts);
        _source.dateFormat = choices.style.dateFormat.value_or(layout.dateFormat);
    }

    // Each band's frame is appended before the band is planned, because planBand takes its index
    // from the list's size.
    void run() {
        for (const LayoutBand& band : _layout.bands) {
            BandFrame frame;
            frame.band = &band;
            frame.rect = LayoutEngine::bandRect(_layout, band, _g);
            const bool vertical = band.area == QStringLiteral("left") || band.area == QStringLiteral("right");
            // A side band's unit is taken from its width and every other band's from its height.
            frame.unit = (vertical ? frame.rect.width() : frame.rect.height()) / band.units;
            frame.onPhoto = band.area == QStringLiteral("photo");
            frame.dark = frame.onPhoto || _g.darkBackground;
            _bands.append(frame);
            planBand(frame);
        }
    }

    // Texts in the layout's order; the same key may appear more than once, and place() keeps only
    // the first.
    QList<TextPlace> texts;
    QList<LinePlace> lines;
    // At most one logo: a later printing logo item replaces an earlier one.
    std::optional<LogoPlace> logo;
    // Every placed standard text's rectangle and how it lines up, in the
    // layout's order: where new custom texts may go.
    struct Anchored {
        QRectF rect;
        Anchor anchor = Anchor::start;
        int band = 0;
    };
    QList<Anchored> anchors;
    // Rectangles of the placed texts, the printing logo and the printing lines, which new custom
    // texts must not overlap.
    QList<QRectF> obstacles;
    const QList<BandFrame>& bands() const { return _bands; }
    const FieldText::Source& source() const { return _source; }

private:
    // Band-relative lengths. The base is one band unit unless `of` names the whole band, a canvas
    // side or a border. Any other name is resolved as a frame length, border scale included, and
    // an unknown name gives 0. Unlike a frame length, rounding only happens when the length asks
    // for it. Example: a unit of 30 with a share of 1.5 gives 45.
    double length(const LayoutLength& l, const BandFrame& frame, int depth = 0) const {
        if (depth > kMaxNameDepth)
            return 0;
        double base = frame.unit;
        const QString& of = l.of;
        if (of == QStringLiteral("band"))
            base = frame.unit * frame.band->units;
        else if (of == QStringLiteral("frameWidth"))
            base = _g.canvasWidth;
        else if (of == QStringLiteral("frameHeight"))
            base = _g.canvasHeight;
        else if (of == QStringLiteral("top"))
            base = _g.borderTop;
        else if (of == QStringLiteral("right"))
            base = _g.borderRight;
        else if (of == QStringLiteral("bottom"))
            base = _g.borderBottom;
        else if (of == QStringLiteral("left"))
            base = _g.borderLeft;
        else if (!of.isEmpty() && of != QStringLiteral("unit")) {
            const FrameLengths lengths{_layout, _g.photoWidth, _g.photoHeight, _g.borderScale};
            const auto named = _layout.sizes.constFind(of);
            base = named == _layout.sizes.cend() ? 0 : lengths.pixels(*named);
        }
        const double share =
            l.landscape && isLandscape(_g.photoWidth, _g.photoHeight) ? *l.landscape : l.share;
        double value = finiteOr(base * share);
        if (l.round == Rounding::down)
            value = std::floor(value);
        else if (l.round == Rounding::nearest)
            value = std::round(value);
        if (l.plus)
            value += length(*l.plus, frame, depth + 1);
        if (l.atMost)
            value = std::min(value, length(*l.atMost, frame, depth + 1));
        if (l.atLeast)
            value = std::max(value, length(*l.atLeast, frame, depth + 1));
        // Looser bounds than frame lengths, since band lengths may span the whole canvas.
        return std::clamp(finiteOr(value), -kMaxBorder * 4, kMaxBorder * 4);
    }

    // The fallback is used only when the layout leaves the length out.
    double optional(const std::optional<LayoutLength>& l, const BandFrame& frame, double fallback) const {
        return l ? length(*l, frame) : fallback;
    }

    // Sizes are in band units: a size of 0.8 in a band with a unit of 30 gives a 24-pixel font. An
    // explicit size, such as a text's alone size, replaces the style's own. A missing size counts
    // as one unit.
    TextStyle styleOf(const LayoutTextStyle& s, const BandFrame& frame,
                      std::optional<double> size = {}) const {
        TextStyle style;
        style.color = LayoutEngine::colourFor(s.color.value_or(QString()), frame.dark);
        style.fontSize = std::max(0.0, finiteOr(size.value_or(s.size.value_or(1.0)) * frame.unit));
        style.bold = s.bold.value_or(false);
        style.italic = s.italic.value_or(false);
        style.height = 1.0;
        style.fontFamily = s.font.value_or(QStringLiteral("Aileron"));
        style.letterSpacing = s.letterSpacing;
        return style;
    }

    // Unknown kinds are never visible; any other item is visible when its condition holds for the
    // resolved option values.
    bool visible(const LayoutItem& item) const {
        return item.kind != Kind::unknown && layoutConditionHolds(item.when, _options);
    }

    // The watermark the user already has for this key, if any; its style overrides the layout's
    // when measuring.
    TextWatermarkPtr existing(const QString& key) const {
        return getTextWatermarkListByKey(_settings.textWatermarkList, key);
    }

    // Creates an empty plan on first use.
    ItemPlan& plan(const LayoutItem& item) { return _plans[&item]; }

    // ---- measuring: the size each element takes, within `room`

    QSizeF measure(const LayoutItem& item, const BandFrame& frame, double room, bool vertical) {
        ItemPlan& p = plan(item);
        p.visible = visible(item);
        if (!p.visible)
            return {};
        switch (item.kind) {
        case Kind::text:
            return measureText(item, frame, room, std::nullopt);
        case Kind::logo:
            return measureLogo(item, frame, room);
        case Kind::line:
            p.length = std::max(0.0, optional(item.length, frame, 0));
            // A line without its own thickness is a twelfth of a unit thick.
            p.thickness = std::max(0.0, optional(item.thickness, frame, frame.unit / 12));
            p.colour =
                LayoutEngine::colourFor(item.style.color.value_or(QStringLiteral("tertiary")), frame.dark);
            p.size = QSizeF(0, p.length);
            return p.size;
        case Kind::spacer: {
            const double size = std::max(0.0, optional(item.size, frame, 0));
            p.size = vertical ? QSizeF(0, size) : QSizeF(size, 0);
            return p.size;
        }
        case Kind::row:
            return measureRow(item, frame, room);
        case Kind::column:
            return measureColumn(item, frame, room);
        case Kind::unknown:
            break;
        }
        return {};
    }

    // Fills the pattern and styles it; a text with no words takes its measured size but does not
    // print. Unless elision is "none", the room is the given room narrowed by maxWidth, and it is
    // kept only when finite. The width is the natural width capped by that room, and the height is
    // always natural.
    QSizeF measureText(const LayoutItem& item, const BandFrame& frame, double room,
                       std::optional<double> size) {
        ItemPlan& p = plan(item);
        p.key = LayoutEngine::textKeyOf(item);
        p.text = FieldText::fill(item.text, _source);
        p.style = styleOf(item.style, frame, size);
        p.prints = !p.text.isEmpty();
        if (item.elide != QStringLiteral("none")) {
            double limit = room;
            if (item.maxWidth)
                limit = std::min(limit, std::max(0.0, length(*item.maxWidth, frame)));
            if (std::isfinite(limit))
                p.room = std::max(0.0, limit);
        }
        // A text the user restyled takes the room its style needs.
        const TextWatermarkPtr placed = existing(p.key);
        // The user's style decides the measured size, while p.style still holds the layout's style
        // for placement.
        const TextStyle& measured = placed ? placed->textStyle : p.style;
        const QSizeF natural = WatermarkPainter::measureText(p.text, measured);
        p.size = QSizeF(p.room ? std::min(natural.width(), *p.room) : natural.width(), natural.height());
        p.textWidth = p.size.width();
        return p.size;
    }

    // The slot is one unit high unless the item gives a height. Without a chosen logo the slot
    // keeps that height but takes no width and does not print.
    QSizeF measureLogo(const LayoutItem& item, const BandFrame& frame, double room) {
        ItemPlan& p = plan(item);
        const double slotHeight = std::max(0.0, optional(item.height, frame, frame.unit));
        p.size = QSizeF(0, slotHeight);
        if (!_logo)
            return p.size;
        if (_logo->value.compare(kOthers, Qt::CaseInsensitive) == 0) {
            // A maker without a logo prints its name; a photo without a maker
            // prints nothing there.
            if (_border.cameraBrand.trimmed().isEmpty())
                return p.size;
            // The brand stands in for the mark: as wide as its text, capped by the room and
            // brandMaxWidth, and at least as tall as the slot.
            p.standIn = true;
            p.prints = true;
            const TextStyle brandStyle = styleOf(item.brand, frame);
            double limit = room;
            if (item.brandMaxWidth)
                limit = std::min(limit, std::max(0.0, length(*item.brandMaxWidth, frame)));
            const QSizeF natural = WatermarkPainter::measureText(_border.cameraBrand, brandStyle);
            p.size = QSizeF(std::isfinite(limit) ? std::min(natural.width(), limit) : natural.width(),
                            std::max(slotHeight, natural.height()));
            return p.size;
        }
        p.prints = true;
        // A drawn mark takes the slot's height and the catalog width expected for this fit.
        p.fit = fitOf(item, frame, slotHeight);
        // The picture is drawn later; its catalog size and kind tell its
        // shape.
        p.size = QSizeF(LogoMarks::expectedSize(*_logo, p.fit).width(), slotHeight);
        return p.size;
    }

    // How the mark is sized: by the capitals of the text it stands beside,
    // within its height and its widest. Without such a text it fills its
    // height as a word of letters would.
    LogoFit fitOf(const LayoutItem& item, const BandFrame& frame, double slotHeight) const {
        LogoFit fit;
        fit.maxHeight = slotHeight;
        if (item.maxWidth)
            fit.maxWidth = std::max(0.0, length(*item.maxWidth, frame));
        fit.emphasis = item.emphasis.value_or(1.0);
        if (const LayoutItem* text = textNamed(item.beside, frame.band->items))
            fit.capHeight = WatermarkPainter::capHeight(styleOf(text->style, frame));
        else
            fit.capHeight = slotHeight / fit.emphasis;
        return fit;
    }

    // Depth-first: the first text whose key matches wins, checked before its own children. An
    // empty key matches nothing.
    static const LayoutItem* textNamed(const QString& key, const QList<LayoutItem>& items) {
        if (key.isEmpty())
            return nullptr;
        for (const LayoutItem& item : items) {
            if (item.kind == Kind::text && LayoutEngine::textKeyOf(item) == key)
                return &item;
            if (const LayoutItem* found = textNamed(key, item.items))
                return found;
        }
        return nullptr;
    }

    // Visible children in the layout's order; hidden ones take neither space nor gaps.
    QList<const LayoutItem*> shown(const LayoutItem& container) const {
        QList<const LayoutItem*> items;
        for (const LayoutItem& child : container.items) {
            if (visible(child))
                items.append(&child);
        }
        return items;
    }

    // A child's own space replaces the container's gap, even for the first child. Without one, the
    // first child has no space before it and the others have the gap.
    double spaceBefore(const LayoutItem& child, const LayoutItem& container, bool first,
                       const BandFrame& frame) const {
        if (child.space)
            return length(*child.space, frame);
        return first ? 0 : optional(container.gap, frame, 0);
    }

    // Measures a row left to right. Spaces come first, then every child except the first growing
    // one and, in a finite row with maxWidth, the texts before any growing child; these measure
    // with the full room. Those texts then share what is left equally: room 600 with 120 taken and
    // two texts gives each 240. The growing child gets the rest, and the row fills its room. The
    // height is the tallest child's.
    QSizeF measureRow(const LayoutItem& row, const BandFrame& frame, double room) {
        ItemPlan& p = plan(row);
        if (row.maxWidth)
            room = std::min(room, std::max(0.0, length(*row.maxWidth, frame)));
        const QList<const LayoutItem*> items = shown(row);
        // Hidden children are marked here as well, so that placing skips them.
        for (const LayoutItem& child : row.items)
            plan(child).visible = visible(child);
        double spaces = 0;
        int textCount = 0;
        for (qsizetype i = 0; i < items.size(); ++i) {
            spaces += spaceBefore(*items.at(i), row, i == 0, frame);
            textCount += items.at(i)->kind == Kind::text ? 1 : 0;
        }
        // Everything but the growing element and the texts of a row of
        // limited width first: they share what is left.
        double fixed = spaces;
        const LayoutItem* growing = nullptr;
        for (const LayoutItem* child : items) {
            if (child->grow && !growing) {
                growing = child;
                continue;
            }
            if (child->kind == Kind::text && std::isfinite(room) && !growing && row.maxWidth)
                continue;
            fixed += measure(*child, frame, room, false).width();
        }
        if (row.maxWidth && textCount > 0 && std::isfinite(room)) {
            const double share = std::max(0.0, (room - fixed) / textCount);
            for (const LayoutItem* child : items) {
                if (child->kind == Kind::text)
                    fixed += measure(*child, frame, share, false).width();
            }
        }
        double width = fixed;
        if (growing) {
            // Example: room 1000 with 700 taken leaves the growing child 300, and the row is 1000
            // wide. With unlimited room the growing child gets 0.
            const double left = std::isfinite(room) ? std::max(0.0, room - fixed) : 0;
            measure(*growing, frame, left, false);
            plan(*growing).size.setWidth(left);
            width = std::isfinite(room) ? std::max(room, fixed) : fixed;
        }
        double height = 0;
        for (const LayoutItem* child : items)
            height = std::max(height, plan(*child).size.height());
        // A separator only parts what prints on both sides of it.
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items.at(i)->kind != Kind::line)
                continue;
            // Checked after every child was measured, since it reads the neighbours' plans.
            plan(*items.at(i)).prints = neighbourPrints(items, i, -1) && neighbourPrints(items, i, +1);
        }
        p.size = QSizeF(width, height);
        // Lines alone do not make a row print.
        p.prints = std::any_of(items.cbegin(), items.cend(), [this](const LayoutItem* child) {
            return child->kind != Kind::line && plan(*child).prints;
        });
        return p.size;
    }

    // Walks from a line in one direction past spacers to the first other visible child. Reaching
    // the row's end counts as nothing printing.
    bool neighbourPrints(const QList<const LayoutItem*>& items, qsizetype from, int step) {
        for (qsizetype i = from + step; i >= 0 && i < items.size(); i += step) {
            if (items.at(i)->kind == Kind::spacer)
                continue;
            return plan(*items.at(i)).prints;
        }
        return false;
    }

    // Stacks the visible children: the height sums spaces and children, the width is the widest
    // child's, and every child measures with the column's room. A text with an alone size is then
    // re-measured in that size when no other text in the column prints. Such a text is centred
    // later, so the rows around it do not move as texts come and go.
    QSizeF measureColumn(const LayoutItem& column, const BandFrame& frame, double room) {
        ItemPlan& p = plan(column);
        if (column.maxWidth)
            room = std::min(room, std::max(0.0, length(*column.maxWidth, frame)));
        const QList<const LayoutItem*> items = shown(column);
        for (const LayoutItem& child : column.items)
            plan(child).visible = visible(child);
        double width = 0;
        double height = 0;
        for (qsizetype i = 0; i < items.size(); ++i) {
            height += spaceBefore(*items.at(i), column, i == 0, frame);
            const QSizeF size = measure(*items.at(i), frame, room, true);
            width = std::max(width, size.width());
            height += size.height();
        }
        p.size = QSizeF(width, height);
        p.prints = std::any_of(items.cbegin(), items.cend(),
                               [this](const LayoutItem* child) { return plan(*child).prints; });
        // A text whose neighbours in the column print nothing stands alone:
        // in its own size when it has one, in the middle of the column.
        for (const LayoutItem* child : items) {
            if (child->kind != Kind::text || !child->aloneSize)
                continue;
            const bool alone = std::none_of(items.cbegin(), items.cend(), [&](const LayoutItem* other) {
                return other != child && other->kind == Kind::text && plan(*other).prints;
            });
            if (alone) {
                // The height its place in the stack has in the layout's own
                // style, not in the alone style it was placed in before, so
                // that laying the frame out again moves nothing.
                const ItemPlan& stacked = plan(*child);
                // The layout's style, not the one used to measure, which is the user's style when
                // they restyled the text.
                const double stackHeight =
                    WatermarkPainter::measureText(stacked.text, stacked.style).height();
                // The column is as tall as its stack in that style, too.
                p.size.setHeight(p.size.height() - stacked.size.height() + stackHeight);
                measureText(*child, frame, room, child->aloneSize);
                plan(*child).stackHeight = stackHeight;
                // Marks the text for placeColumn, which centres it and advances by stackHeight.
                _alone.insert(child);
            }
        }
        return p.size;
    }

    // ---- placing: the measured elements at their places

    void placeItem(const LayoutItem& item, const BandFrame& frame, const QPointF& at, Anchor anchor,
                   int bandIndex) {
        ItemPlan& p = plan(item);
        if (!p.visible)
            return;
        p.rect = QRectF(at, p.size);
        p.anchor = anchor;
        switch (item.kind) {
        case Kind::text: {
            texts.append({item.text, p.key, p.text, p.style, p.room, at});
            // What the words cover, not the room a growing text may take:
            // a custom text fits beside the facts of a one-line bar.
            const QRectF words(at, QSizeF(std::min(p.textWidth, p.size.width()), p.size.height()));
            anchors.append({words, anchor, bandIndex});
            obstacles.append(words);
            break;
        }
        case Kind::logo:
            if (p.prints) {
                LogoPlace place;
                place.slot = p.rect;
                place.anchor = anchor;
                place.fit = p.fit;
                // A white item's mark is white; otherwise its colour role resolves against the
                // band's darkness.
                place.colour = LayoutEngine::colourFor(
                    item.white ? QStringLiteral("white") : item.style.color.value_or(QString()), frame.dark);
                place.brand = _border.cameraBrand;
                place.brandStyle = styleOf(item.brand, frame);
                if (item.brandMaxWidth)
                    place.brandRoom = std::max(0.0, length(*item.brandMaxWidth, frame));
                if (p.standIn)
                    place.brandRoom =
                        place.brandRoom ? std::min(*place.brandRoom, p.size.width()) : p.size.width();
                logo = place;
                obstacles.append(p.rect);
            }
            break;
        case Kind::line:
            if (p.prints && p.length > 0) {
                lines.append({p.length, p.thickness, p.colour, at});
                obstacles.append(QRectF(at.x() - p.thickness / 2, at.y(), p.thickness, p.length));
            }
            break;
        case Kind::spacer:
        case Kind::unknown:
            break;
        case Kind::row:
            placeRow(item, frame, at, anchor, bandIndex);
            break;
        case Kind::column:
            placeColumn(item, frame, at, bandIndex);
            break;
        }
    }

    // Children up to and including the first growing one run from the row's start. Those after it
    // are laid right to left from the row's end, using their own spaces. Example: a row at x=0,
    // 1000 wide, whose last child is 100 wide places that child at 900. Each child is centred
    // vertically unless its align is start or end.
    void placeRow(const LayoutItem& row, const BandFrame& frame, const QPointF& at, Anchor anchor,
                  int bandIndex) {
        const ItemPlan& p = plan(row);
        const double height = p.size.height();
        const QList<const LayoutItem*> items = shown(row);
        qsizetype growing = -1;
        for (qsizetype i = 0; i < items.size() && growing < 0; ++i) {
            if (items.at(i)->grow)
                growing = i;
        }
        // What follows the growing element hugs the row's end: its places
        // are measured from there.
        QList<double> xs(items.size());
        double x = at.x();
        // Without a growing child every item runs from the start.
        const qsizetype fromStart = growing < 0 ? items.size() : growing + 1;
        for (qsizetype i = 0; i < fromStart; ++i) {
            x += spaceBefore(*items.at(i), row, i == 0, frame);
            xs[i] = x;
            x += plan(*items.at(i)).size.width();
        }
        double end = at.x() + p.size.width();
        for (qsizetype i = items.size() - 1; i >= fromStart; --i) {
            xs[i] = end - plan(*items.at(i)).size.width();
            end = xs[i] - spaceBefore(*items.at(i), row, i == 0, frame);
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            const LayoutItem& child = *items.at(i);
            const QSizeF size = plan(child).size;
            double y = at.y() + (height - size.height()) / 2;
            if (child.align == QStringLiteral("start"))
                y = at.y();
            else if (child.align == QStringLiteral("end"))
                y = at.y() + height - size.height();
            // The growing child lines up at its start, those after it at their end, and those
            // before it take the row's anchor.
            const Anchor childAnchor =
                i == growing ? Anchor::start : (i > growing && growing >= 0 ? Anchor::end : anchor);
            placeItem(child, frame, QPointF(xs[i], y), childAnchor, bandIndex);
        }
    }

    // Children are aligned inside the column's width by their own align, defaulting to start. A
    // child standing alone is centred vertically in the whole column. The next child's y advances
    // by the alone child's stack height, so the others keep the rows they have when all texts
    // print.
    void placeColumn(const LayoutItem& column, const BandFrame& frame, const QPointF& at, int bandIndex) {
        const ItemPlan& p = plan(column);
        const double width = p.size.width();
        const QList<const LayoutItem*> items = shown(column);
        double y = at.y();
        for (qsizetype i = 0; i < items.size(); ++i) {
            const LayoutItem& child = *items.at(i);
            y += spaceBefore(child, column, i == 0, frame);
            const QSizeF size = plan(child).size;
            const Anchor anchor = anchorOf(child.align, Anchor::start);
            double x = at.x();
            if (anchor == Anchor::center)
                x = at.x() + (width - size.width()) / 2;
            else if (anchor == Anchor::end)
                x = at.x() + width - size.width();
            if (_alone.contains(&child)) {
                // In the middle of the column, where the others would be.
                placeItem(child, frame, QPointF(x, at.y() + (p.size.height() - size.height()) / 2), anchor,
                          bandIndex);
            } else {
                placeItem(child, frame, QPointF(x, y), anchor, bandIndex);
            }
            // The others keep the places they have with all texts printed.
            y += _alone.contains(&child) ? plan(child).stackHeight : size.height();
        }
    }

    // Lays each top-level item out along the band, between the band's start and end insets. An
    // item's own inset narrows only its anchored side, and a centred item ignores it. An item
    // measured with no room left gets the band's whole available width. It is placed by its anchor
    // horizontally; vertically it sits at its top offset, or centred in the band.
    void planBand(const BandFrame& frame) {
        const LayoutBand& band = *frame.band;
        const int bandIndex = static_cast<int>(_bands.size() - 1);
        const double start = frame.rect.left() + optional(band.insetStart, frame, 0);
        const double end = frame.rect.right() - optional(band.insetEnd, frame, 0);
        const double available = std::max(0.0, end - start);
        for (const LayoutItem& item : band.items) {
            if (!visible(item)) {
                plan(item).visible = false;
                continue;
            }
            double itemStart = start;
            double itemEnd = end;
            const Anchor anchor = anchorOf(item.align, Anchor::start);
            if (item.inset) {
                const double inset = length(*item.inset, frame);
                if (anchor == Anchor::end)
                    itemEnd -= inset;
                else if (anchor == Anchor::start)
                    itemStart += inset;
            }
            const double room = std::max(0.0, itemEnd - itemStart);
            const QSizeF size = measure(item, frame, room > 0 ? room : available, false);
            double x = itemStart;
            if (anchor == Anchor::center)
                x = itemStart + (room - size.width()) / 2;
            else if (anchor == Anchor::end)
                x = itemEnd - size.width();
            const double y = item.top ? frame.rect.top() + length(*item.top, frame)
                                      : frame.rect.top() + (frame.rect.height() - size.height()) / 2;
            placeItem(item, frame, QPointF(x, y), anchor, bandIndex);
        }
    }

    const Layout& _layout;
    const FrameGeometry& _g;
    // Everything held by reference, these included, must outlive the Planner.
    const BorderSettingInfo& _border;
    const TemplateSettingInfo& _settings;
    const std::optional<CammeraLogo>& _logo;
    QHash<QString, bool> _options;
    FieldText::Source _source;
    // A map whose elements stay where they are as it grows: a container's
    // plan is held by reference while its children's plans are made.
    std::unordered_map<const LayoutItem*, ItemPlan> _plans;
    // Texts that were re-measured in their alone size.
    QSet<const LayoutItem*> _alone;
    QList<BandFrame> _bands;
};

} // namespace

namespace {

// Positions within a millionth of a pixel count as the same, so recomputed layout positions
// compare equal.
bool atSamePlace(const QPointF& a, const QPointF& b) {
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

// Puts a text of the layout into the list: a new one as planned; one placed
// before keeps its style (and its place once the user moved it) and takes
// the new words and room.
void applyText(QList<TextWatermarkPtr>& list, const QString& key, const QString& text, const TextStyle& style,
               const std::optional<double>& room, const QPointF& position) {
    // An existing text whose position still equals the place the layout gave it last time follows
    // the new place. One the user moved, or one with no recorded layout place, keeps its position.
    // In every case the new layout place is recorded for the next comparison.
    if (const TextWatermarkPtr existing = getTextWatermarkListByKey(list, key)) {
        existing->text = text;
        existing->maxWidth = room;
        if (existing->layoutPosition && atSamePlace(existing->position, *existing->layoutPosition))
            existing->position = position;
        existing->layoutPosition = position;
        return;
    }
    auto created = std::make_shared<TextWatermark>(key, style, text, position);
    created->maxWidth = room;
    created->layoutPosition = position;
    list.append(std::move(created));
}

// Aligns horizontally by the anchor and centres vertically: a slot from x=100 to 300 with a
// centred 80-wide item puts it at x=160.
QPointF inSlot(const QRectF& slot, Anchor anchor, const QSizeF& size) {
    double x = slot.left();
    if (anchor == Anchor::center)
        x = slot.center().x() - size.width() / 2;
    else if (anchor == Anchor::end)
        x = slot.right() - size.width();
    return QPointF(x, slot.center().y() - size.height() / 2);
}

// The rectangle a text occupies as shown, in its own style at its current position.
QRectF placedRect(const TextWatermark& text) {
    const QSizeF size = WatermarkPainter::measureText(WatermarkPainter::shownText(text), text.textStyle);
    return QRectF(text.position, size);
}

// Where a new custom text goes: under, beside or above a text already in
// the band (in the band's order of places), where it overlaps nothing and
// stays inside the band; else at the band's start.
QPointF customTextSpot(const Planner& planner, const QList<TextWatermarkPtr>& list, int bandIndex,
                       const QSizeF& size, const QStringList& places, const FrameGeometry& g,
                       const QList<QRectF>& taken) {
    // For a band on the photo, the region reaches up to the shade's top, or to the photo's top
    // when there is no shade.
    const QRectF band = planner.bands().at(bandIndex).rect;
    QRectF region = band;
    if (planner.bands().at(bandIndex).onPhoto)
        region.setTop(g.shadeHeight > 0 ? std::min<double>(band.top(), g.shadeTop) : g.photoY);
    // Texts keep a quarter of their height apart vertically and a full height apart side by side.
    const double gapY = size.height() / 4;
    const double gapX = size.height();
    QList<QPair<QRectF, Anchor>> anchors;
    for (const Planner::Anchored& anchored : planner.anchors) {
        if (anchored.band == bandIndex)
            anchors.append({anchored.rect, anchored.anchor});
    }
    // Custom texts placed on this run that lie in the band serve as start-aligned anchors too.
    for (const QRectF& rect : taken) {
        if (band.intersects(rect))
            anchors.append({rect, Anchor::start});
    }
    const auto alongside = [&](const QRectF& rect, Anchor anchor) {
        if (anchor == Anchor::center)
            return rect.center().x() - size.width() / 2;
        if (anchor == Anchor::end)
            return rect.right() - size.width();
        return rect.left();
    };
    // The candidate, padded by half the vertical gap, must clear every obstacle and every text
    // already in the list.
    const auto overlapsNothing = [&](const QRectF& candidate) {
        const QRectF padded = candidate.adjusted(-gapY / 2, -gapY / 2, gapY / 2, gapY / 2);
        for (const QRectF& obstacle : planner.obstacles) {
            if (padded.intersects(obstacle))
                return false;
        }
        for (const TextWatermarkPtr& text : list) {
            if (text && padded.intersects(placedRect(*text)))
                return false;
        }
        return true;
    };
    const auto free = [&](const QRectF& candidate) {
        // A hair of tolerance: a text may touch the band's edge.
        return region.adjusted(-0.01, -0.01, 0.01, 0.01).contains(candidate) && overlapsNothing(candidate);
    };
    // Places are tried in the given order, and within each place every anchor in turn. All "under"
    // spots are tried before any "beside". "beside" always goes to an anchor's right at its top,
    // and unknown place names are skipped.
    for (const QString& place : places) {
        for (const auto& [rect, anchor] : anchors) {
            QPointF at;
            if (place == QStringLiteral("under"))
                at = QPointF(alongside(rect, anchor), rect.bottom() + gapY);
            else if (place == QStringLiteral("above"))
                at = QPointF(alongside(rect, anchor), rect.top() - gapY - size.height());
            else if (place == QStringLiteral("beside"))
                at = QPointF(rect.right() + gapX, rect.top());
            else
                continue;
            if (free(QRectF(at, size)))
                return at;
        }
    }
    // Else the first free place in the band, line by line.
    // At most a few hundred steps a side, whatever the text's size.
    const double stepX = std::max({1.0, size.height(), g.canvasWidth / 400.0});
    const double stepY = std::max({1.0, size.height() / 2, g.canvasHeight / 400.0});
    for (double y = band.top() + gapY; y + size.height() <= band.bottom(); y += stepY) {
        for (double x = band.left() + stepX; x + size.width() <= band.right(); x += stepX) {
            if (free(QRectF(QPointF(x, y), size)))
                return QPointF(x, y);
        }
    }
    // A full band: the first free place on the rest of the frame, off the
    // photo, line by line.
    if (!planner.bands().at(bandIndex).onPhoto) {
        // The scan covers the whole canvas except the photo, ignoring the band's region; only
        // overlaps are checked.
        const QRectF canvas(0, 0, g.canvasWidth, g.canvasHeight);
        const QRectF photo = g.photoRect();
        for (double y = gapY; y + size.height() <= canvas.bottom(); y += stepY) {
            for (double x = stepX; x + size.width() <= canvas.right(); x += stepX) {
                const QRectF candidate(QPointF(x, y), size);
                if (!candidate.intersects(photo) && overlapsNothing(candidate))
                    return candidate.topLeft();
            }
        }
    }
    // A full frame: at the band's start, where the user sees it and moves it.
    return QPointF(band.left() + size.height(), band.top() + gapY);
}

// A custom text counts as printed by the layout when a printed pattern names "customN", N being
// its 1-based position. An address text also counts when "place" is printed, but only if it is the
// first address text in the list.
bool customIsBound(const CustomText& custom, int index, const QStringList& fields,
                   const BorderSettingInfo& border) {
    if (fields.contains(QStringLiteral("custom%1").arg(index + 1)))
        return true;
    if (custom.type != CustomText::addressType || !fields.contains(QStringLiteral("place")))
        return false;
    for (const CustomText& other : border.customTextList) {
        if (other.type == CustomText::addressType)
            return other.id == custom.id;
    }
    return false;
}

// Fields come from the texts the planner placed, so a field that only a hidden text names does not
// count.
void placeCustomTexts(const ImageDetailInfoPtr& photo, const Layout& layout, const Planner& planner,
                      const FrameGeometry& g) {
    TemplateSettingInfo& settings = photo->templateSettingInfo;
    const BorderSettingInfo& border = photo->borderSettingInfo;
    QList<TextWatermarkPtr>& list = settings.textWatermarkList;
    // The fields the layout prints: a custom text it prints in its own place
    // is not placed a second time.
    QStringList fields;
    for (const TextPlace& text : planner.texts)
        fields += FieldText::fieldsOf(text.pattern);
    // Custom texts go to the first band that styles custom texts or names their places. Failing
    // that they go to the first band, and with no bands they get no band at all.
    int bandIndex = -1;
    for (qsizetype i = 0; i < layout.bands.size(); ++i) {
        if (layout.bands.at(i).customStyle.size || !layout.bands.at(i).customPlaces.isEmpty()) {
            bandIndex = static_cast<int>(i);
            break;
        }
    }
    if (bandIndex < 0 && !layout.bands.isEmpty())
        bandIndex = 0;
    QList<QRectF> taken;
    for (qsizetype i = 0; i < border.customTextList.size(); ++i) {
        const CustomText& custom = border.customTextList.at(i);
        const QString key = QString::number(custom.id);
        if (customIsBound(custom, static_cast<int>(i), fields, border)) {
            // A custom text the layout prints has no separate watermark.
            removeTextWatermarkByKey(list, key);
            continue;
        }
        TextStyle style;
        // Without a band, a new custom text has a default style at (5, 5) and may be nearly the
        // canvas' width.
        double room = g.canvasWidth - 10;
        if (bandIndex >= 0) {
            const BandFrame& frame = planner.bands().at(bandIndex);
            const LayoutBand& band = layout.bands.at(bandIndex);
            style.color = LayoutEngine::colourFor(
                band.customStyle.color.value_or(QStringLiteral("secondary")), frame.dark);
            // Sized in band units like the layout's texts. Its room is the band's width less two
            // font sizes.
            style.fontSize = std::max(0.0, band.customStyle.size.value_or(1.0) * frame.unit);
            style.bold = band.customStyle.bold.value_or(false);
            style.italic = band.customStyle.italic.value_or(false);
            style.fontFamily = band.customStyle.font.value_or(QStringLiteral("Aileron"));
            style.letterSpacing = band.customStyle.letterSpacing;
            room = std::max(0.0, frame.rect.width() - 2 * *style.fontSize);
        }
        // A custom text already on the frame keeps its style and place; only its words and room
        // change.
        if (const TextWatermarkPtr existing = getTextWatermarkListByKey(list, key)) {
            existing->text = custom.text;
            existing->maxWidth = room;
            continue;
        }
        QPointF at(5, 5);
        if (bandIndex >= 0) {
            // Room for a few words even while the text is still empty.
            const QSizeF measured = WatermarkPainter::measureText(custom.text, style);
            const QSizeF size(std::min(room, std::max(measured.width(), 6 * *style.fontSize)),
                              measured.height());
            QStringList places = layout.bands.at(bandIndex).customPlaces;
            if (places.isEmpty())
                places = {QStringLiteral("under"), QStringLiteral("beside")};
            at = customTextSpot(planner, list, bandIndex, size, places, g, taken);
            // Later custom texts on this run also use this spot as an anchor and avoid it as an
            // obstacle.
            taken.append(QRectF(at, size));
        }
        auto text = std::make_shared<TextWatermark>(key, style, custom.text, at);
        text->maxWidth = room;
        list.append(std::move(text));
    }
}

// Turns a planned line into the frame's line info at its planned position.
LineInfoPtr lineFor(const LinePlace& place) {
    return createLine(place.length, place.thickness, place.colour, place.position);
}

} // namespace

namespace LayoutEngine {

// Plans synchronously, then updates the photo's template settings. Texts, custom texts, and for a
// logo-less or brand-text logo the lines and logo list too, are written before returning. A drawn
// logo is finished on the UI context by the returned future. A null photo gives a ready future and
// changes nothing.
QFuture<void> place(const ImageDetailInfoPtr& photo, const Layout& layout, const FrameGeometry& g,
                    const std::optional<CammeraLogo>& logo, const Choices& choices) {
    if (!photo)
        return QtFuture::makeReadyFuture();
    TemplateSettingInfo& settings = photo->templateSettingInfo;
    Planner planner(layout, g, choices, photo->borderSettingInfo, settings, logo);
    planner.run();

    QList<TextWatermarkPtr>& list = settings.textWatermarkList;
    QSet<QString> placed;
    for (const TextPlace& text : planner.texts) {
        // A key placed more than once keeps its first place.
        if (placed.contains(text.key))
            continue;
        placed.insert(text.key);
        applyText(list, text.key, text.text, text.style, text.room, text.position);
    }
    // The layout's texts an option leaves out this time leave the frame.
    const bool brandIsText = placed.contains(FrameKeys::cameraBrand);
    // The brand key is left alone here, since whether the brand stays depends on the logo handled
    // below.
    for (const QString& key : textKeys(layout)) {
        if (!placed.contains(key) && key != FrameKeys::cameraBrand)
            removeTextWatermarkByKey(list, key);
    }
    // Custom texts come after the layout's texts, so they avoid the ones just placed.
    placeCustomTexts(photo, layout, planner, g);

    QList<LineInfoPtr> lines;
    for (const LinePlace& line : planner.lines)
        lines.append(lineFor(line));

    // No logo prints: the logo list is emptied and the lines are set. The brand text stays only if
    // the layout prints it as its own text.
    if (!planner.logo) {
        settings.logoPaintInfoList = {};
        settings.lineInfoList = lines;
        if (!brandIsText)
            removeTextWatermarkByKey(list, FrameKeys::cameraBrand);
        return QtFuture::makeReadyFuture();
    }

    const LogoPlace slot = *planner.logo;
    // Captures everything by value, since it may run after place() returned. It clears the logo,
    // sets the lines and, unless the layout prints the brand itself, puts the brand text in the
    // logo's slot. The text is capped at the slot's brand room; an empty brand removes the text.
    const auto printBrand = [photo, slot, lines, brandIsText](TemplateSettingInfo& s) {
        s.logoPaintInfoList = {};
        s.lineInfoList = lines;
        if (brandIsText)
            return;
        const QString brand = photo->borderSettingInfo.cameraBrand;
        if (brand.trimmed().isEmpty()) {
            removeTextWatermarkByKey(s.textWatermarkList, FrameKeys::cameraBrand);
            return;
        }
        const QSizeF natural = WatermarkPainter::measureText(brand, slot.brandStyle);
        const QSizeF size(slot.brandRoom ? std::min(natural.width(), *slot.brandRoom) : natural.width(),
                          natural.height());
        applyText(s.textWatermarkList, FrameKeys::cameraBrand, brand, slot.brandStyle, slot.brandRoom,
                  inSlot(slot.slot, slot.anchor, size));
    };
    // planner.logo is set only when a logo was chosen, so `logo` holds a value here. The "others"
    // logo prints the brand at once.
    if (logo->value.compare(kOthers, Qt::CaseInsensitive) == 0) {
        printBrand(settings);
        return QtFuture::makeReadyFuture();
    }

    // The continuations run on this context, which is where the photo's settings are changed.
    QObject* context = RenderThreads::uiContext();
    // A layout that finishes after the user chose another layout or logo
    // must not put its logo, brand text or line into the newer frame (a
    // mark still being drawn would cover the brand text of a logo chosen
    // meanwhile).
    const QString layoutId = settings._selectValue;
    // The selections at the time of the call; superseded() compares the photo's current ones
    // against them.
    const QString logoChoice = photo->borderSettingInfo.selectLogo;
    const auto superseded = [photo, layoutId, logoChoice] {
        return photo->templateSettingInfo._selectValue != layoutId ||
               photo->borderSettingInfo.selectLogo != logoChoice;
    };
    // A copy, since the lambdas outlive the caller's optional.
    const CammeraLogo chosen = *logo;
    // A logo that cannot be drawn (missing, damaged, truncated) costs the
    // frame its logo, not the photo its export: the brand text stands in,
    // and the export tells the user.
    const auto leaveLogoOut = [photo, chosen, printBrand](const Reason& why) {
        const Reason warning = LogoPicture::notDrawn(chosen.value, why);
        qCWarning(lcLayoutEngine).noquote() << warning;
        printBrand(photo->templateSettingInfo);
        photo->templateSettingInfo.logoProblem = warning;
    };
    // A custom logo's picture is a file: read it off the UI thread.
    return QtConcurrent::run(RenderThreads::pool(), [chosen] { return LogoPicture::of(chosen); })
        .then(context,
              [=](const LogoPicture& picture) -> QFuture<void> {
                  // A result for an older selection is dropped without touching the frame.
                  if (superseded())
                      return QtFuture::makeReadyFuture();
                  // A problem recorded by an earlier run is cleared before this logo is tried.
                  photo->templateSettingInfo.logoProblem.clear();
                  if (!picture.ok()) {
                      leaveLogoOut(picture.problem);
                      return QtFuture::makeReadyFuture();
                  }
                  // Draws the mark at the planned fit and colour, continuing on the UI context.
                  return getLogoPaintInfo(chosen, slot.fit, slot.colour)
                      .then(context,
                            [=](const LogoPaintInfoPtr& info) {
                                if (superseded())
                                    return;
                                TemplateSettingInfo& s = photo->templateSettingInfo;
                                if (!brandIsText)
                                    removeTextWatermarkByKey(s.textWatermarkList, FrameKeys::cameraBrand);
                                // Placed by the drawn picture, which is its
                                // ink: a centred or right-aligned mark is
                                // where its visible pixels are.
                                info->position =
                                    inSlot(slot.slot, slot.anchor, QSizeF(info->width, info->height));
                                // The logo list and the lines are set together, once the mark is
                                // ready.
                                s.logoPaintInfoList = {info};
                                s.lineInfoList = lines;
                            })
                      .onFailed(context, [=](const RenderError& error) {
                          // A RenderError from drawing the mark or from placing it leaves the logo
                          // out, unless the selection has changed since.
                          if (!superseded())
                              leaveLogoOut(error.reason());
                      });
              })
        .unwrap();
}

} // namespace LayoutEngine
