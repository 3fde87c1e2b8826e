#include "core/layouts/LayoutEngine.h"

#include "core/frame/FrameKeys.h"
#include "core/layouts/FieldText.h"
#include "core/layouts/FrameColours.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Kind = LayoutItem::Kind;
using Rounding = LayoutLength::Rounding;

constexpr int kMaxNameDepth = 8;
// No frame side is longer than the image library makes one.
constexpr double kMaxBorder = 65500;

double finiteOr(double value, double fallback = 0) {
    return std::isfinite(value) ? value : fallback;
}

bool isLandscape(int w, int h) {
    return w > h;
}

// ---- lengths of the frame: whole pixels of the photo

struct FrameLengths {
    const Layout& layout;
    int w = 0;
    int h = 0;
    double scale = 1;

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
        if (depth > kMaxNameDepth)
            return 0;
        const double share = length.landscape && isLandscape(w, h) ? *length.landscape : length.share;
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
        if (length.plus)
            value += resolve(*length.plus, depth + 1);
        if (length.atMost)
            value = std::min(value, resolve(*length.atMost, depth + 1));
        if (length.atLeast)
            value = std::max(value, resolve(*length.atLeast, depth + 1));
        return std::clamp(finiteOr(value), -kMaxBorder, kMaxBorder);
    }

    // A border, or a band's height: at least 0, multiplied by the frame's
    // border scale.
    int pixels(const LayoutLength& length) const {
        double value = std::max(0.0, resolve(length));
        if (scale != 1)
            value = std::floor(value * scale);
        return static_cast<int>(std::clamp(value, 0.0, kMaxBorder));
    }
};

double scaleOf(const Layout& layout, const LayoutEngine::Choices& choices) {
    const double scale = choices.style.borderScale.value_or(layout.borderScale);
    return std::isfinite(scale) && scale > 0 ? std::clamp(scale, 0.1, 10.0) : 1.0;
}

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

QHash<QString, bool> optionValues(const Layout& layout, const QHash<QString, bool>& chosen) {
    QHash<QString, bool> values;
    for (const LayoutOption& option : layout.options)
        values.insert(option.id, chosen.value(option.id, option.defaultValue));
    return values;
}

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

FrameGeometry geometry(const Layout& layout, int photoWidth, int photoHeight, const Choices& choices) {
    const int w = photoWidth;
    const int h = photoHeight;
    const FrameLengths lengths{layout, w, h, scaleOf(layout, choices)};
    FrameGeometry g;
    g.templateKey = layout.id;
    g.borderScale = lengths.scale;
    g.photoWidth = w;
    g.photoHeight = h;
    g.borderTop = lengths.pixels(layout.borderTop);
    g.borderRight = lengths.pixels(layout.borderRight);
    g.borderBottom = lengths.pixels(layout.borderBottom);
    g.borderLeft = lengths.pixels(layout.borderLeft);
    g.canvasWidth = w + g.borderLeft + g.borderRight;
    g.canvasHeight = h + g.borderTop + g.borderBottom;
    g.photoX = g.borderLeft;
    g.photoY = g.borderTop;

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
        bool automatic = false;
        g.background = backgroundOf(layout, choices, &automatic);
        g.darkBackground = FrameColours::isDark(g.background);
    }
    g.sideBorder = g.blurredBackground ? 0 : g.borderLeft;
    if (layout.cornerRadius)
        g.cornerRadius = lengths.pixels(*layout.cornerRadius);

    if (layout.shade) {
        g.shadeHeight = std::min(h, lengths.pixels(*layout.shade));
        g.shadeTop = g.photoY + h - g.shadeHeight;
    }
    const auto bar = layout.sizes.constFind(QStringLiteral("bar"));
    if (bar != layout.sizes.cend())
        g.barHeight = lengths.pixels(*bar);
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
        if (!band.height)
            return photo;
        // Scaled as the borders are, so the texts grow with them.
        const FrameLengths lengths{layout, g.photoWidth, g.photoHeight, g.borderScale};
        const double rows = std::clamp<double>(lengths.pixels(*band.height), 0.0, photo.height());
        if (band.edge == QStringLiteral("top"))
            return QRectF(photo.left(), photo.top(), photo.width(), rows);
        return QRectF(photo.left(), photo.top() + photo.height() - rows, photo.width(), rows);
    }
    const double top = g.photoY + g.photoHeight;
    return QRectF(0, top, W, H - top);
}

QStringList textKeys(const Layout& layout) {
    QStringList keys;
    std::function<void(const QList<LayoutItem>&)> collect = [&](const QList<LayoutItem>& items) {
        for (const LayoutItem& item : items) {
            if (item.kind == Kind::text) {
                const QString key = item.id.isEmpty() ? FieldText::keyFor(item.text) : item.id;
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

QStringList textKeysDependingOn(const Layout& layout, const QString& option) {
    QStringList keys;
    std::function<void(const QList<LayoutItem>&, bool)> collect = [&](const QList<LayoutItem>& items,
                                                                      bool depends) {
        for (const LayoutItem& item : items) {
            const bool named = depends || layoutConditionNames(item.when, option);
            if (named && item.kind == Kind::text) {
                const QString key = item.id.isEmpty() ? FieldText::keyFor(item.text) : item.id;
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

bool optionShapesCanvas(const Layout& layout, const QString& option) {
    return layout.shade && layoutConditionNames(layout.shadeWhen, option);
}

} // namespace LayoutEngine
