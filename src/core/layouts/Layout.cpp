/*
 * Reads and writes the JSON of a frame layout: Layout::fromJson turns a parsed object into a
 * Layout with its named sizes, canvas, photo settings, options and bands of items, and
 * Layout::toJson writes it back. Lengths, text styles, items and bands each have a reader and a
 * writer that mirror each other. Every object keeps the members it does not know in an extra
 * object that its writer starts from, so members this code does not read survive a read and a
 * write. Reading is bounded: numbers beyond kMaxMagnitude count as absent, lengths nest
 * kMaxLengthDepth levels deep, rows and columns kMaxDepth levels deep, and one ItemBudget counts
 * the elements of all bands together. layoutConditionHolds evaluates the "when" conditions of
 * items and of the shade against the option values its caller passes.
 */
#include "core/layouts/Layout.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QRegularExpression>

#include <cmath>

namespace {

// Deeper nesting and longer lists than a layout needs are refused: a file
// is read by both programs at start, and must not cost them much whatever it
// holds.
constexpr int kMaxDepth = 8;
// Counted over all bands together, since fromJson hands one ItemBudget to every band; elements of
// unknown kinds are not counted.
constexpr int kMaxItems = 400;
// Limits the chain of plus, atMost and atLeast parts: the outer length is read at depth 0 and each
// part one deeper, so seven levels are read, and a part below them is dropped without failing the
// layout.
constexpr int kMaxLengthDepth = 6;
// Shares and units beyond this are no frame anyone draws.
constexpr double kMaxMagnitude = 1e4;

using Rounding = LayoutLength::Rounding;

// ---- member names
const QString kVersion = QStringLiteral("version");
// These names serve both the readers and the writers, and the known-member lists given to
// unknownMembers are built from them.
const QString kId = QStringLiteral("id");
const QString kName = QStringLiteral("name");
const QString kNames = QStringLiteral("names");
const QString kDescription = QStringLiteral("description");
const QString kDescriptions = QStringLiteral("descriptions");
const QString kOrder = QStringLiteral("order");
const QString kSizes = QStringLiteral("sizes");
const QString kCanvas = QStringLiteral("canvas");
const QString kBorders = QStringLiteral("borders");
const QString kTop = QStringLiteral("top");
const QString kRight = QStringLiteral("right");
const QString kBottom = QStringLiteral("bottom");
const QString kLeft = QStringLiteral("left");
const QString kBackground = QStringLiteral("background");
const QString kBlur = QStringLiteral("blur");
const QString kShade = QStringLiteral("shade");
const QString kScale = QStringLiteral("scale");
const QString kPhoto = QStringLiteral("photo");
const QString kShadow = QStringLiteral("shadow");
const QString kShadowOffset = QStringLiteral("shadowOffset");
const QString kCornerRadius = QStringLiteral("cornerRadius");
const QString kFacts = QStringLiteral("facts");
const QString kDateFormat = QStringLiteral("dateFormat");
const QString kOptions = QStringLiteral("options");
const QString kLabel = QStringLiteral("label");
const QString kLabels = QStringLiteral("labels");
const QString kDefault = QStringLiteral("default");
const QString kBands = QStringLiteral("bands");
const QString kArea = QStringLiteral("area");
const QString kEdge = QStringLiteral("edge");
const QString kHeight = QStringLiteral("height");
const QString kUnits = QStringLiteral("units");
const QString kInset = QStringLiteral("inset");
const QString kStart = QStringLiteral("start");
const QString kEnd = QStringLiteral("end");
const QString kItems = QStringLiteral("items");
const QString kCustomTexts = QStringLiteral("customTexts");
const QString kPlaces = QStringLiteral("places");
const QString kType = QStringLiteral("type");
const QString kWhen = QStringLiteral("when");
const QString kSpace = QStringLiteral("space");
const QString kAlign = QStringLiteral("align");
const QString kMaxWidth = QStringLiteral("maxWidth");
const QString kGrow = QStringLiteral("grow");
const QString kText = QStringLiteral("text");
const QString kFont = QStringLiteral("font");
const QString kSize = QStringLiteral("size");
const QString kWeight = QStringLiteral("weight");
const QString kItalic = QStringLiteral("italic");
const QString kColor = QStringLiteral("color");
const QString kLetterSpacing = QStringLiteral("letterSpacing");
const QString kAloneSize = QStringLiteral("aloneSize");
const QString kElide = QStringLiteral("elide");
const QString kBrand = QStringLiteral("brand");
const QString kBeside = QStringLiteral("beside");
const QString kEmphasis = QStringLiteral("emphasis");
const QString kWhiteMember = QStringLiteral("white");
const QString kLength = QStringLiteral("length");
const QString kThickness = QStringLiteral("thickness");
const QString kGap = QStringLiteral("gap");
const QString kWidth = QStringLiteral("width");
const QString kShare = QStringLiteral("share");
const QString kLandscape = QStringLiteral("landscape");
const QString kOf = QStringLiteral("of");
const QString kRound = QStringLiteral("round");
const QString kPlus = QStringLiteral("plus");
const QString kAtMost = QStringLiteral("atMost");
const QString kAtLeast = QStringLiteral("atLeast");

// The members readStyle consumes; a brand or customTexts object keeps everything else in its own
// extra.
const QStringList kStyleMembers{kFont, kSize, kWeight, kItalic, kColor, kLetterSpacing};

// Collects the members not in `known`. The readers store the result as extra; the writers start
// each object from it and then insert the known members over it.
QJsonObject unknownMembers(const QJsonObject& object, const QStringList& known) {
    QJsonObject rest;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!known.contains(it.key()))
            rest.insert(it.key(), it.value());
    }
    return rest;
}

// Only a JSON number counts, so "12" as a string is absent; a NaN, an infinity or a magnitude
// above 1e4 (an order of 20000, say) is absent too, and callers then fall back to their default.
std::optional<double> number(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double n = value.toDouble();
    if (!std::isfinite(n) || std::abs(n) > kMaxMagnitude)
        return std::nullopt;
    return n;
}

// Only true or false counts; 1 or "true" is absent.
std::optional<bool> boolean(const QJsonValue& value) {
    return value.isBool() ? std::optional<bool>(value.toBool()) : std::nullopt;
}

QString text(const QJsonValue& value) {
    return value.isString() ? value.toString() : QString();
}

// A per-locale table such as {"de": "..."}: entries that are not strings are dropped, and a value
// that is not an object gives an empty table.
QHash<QString, QString> texts(const QJsonValue& value) {
    QHash<QString, QString> result;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString())
            result.insert(it.key(), it.value().toString());
    }
    return result;
}

QJsonObject textsJson(const QHash<QString, QString>& texts) {
    QJsonObject object;
    for (auto it = texts.begin(); it != texts.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// ---- lengths

std::optional<LayoutLength> readLength(const QJsonValue& value, int depth = 0);

// An absent or null part stays unset; so does a part that cannot be read (wrong type, too deep),
// without failing the length that holds it.
std::shared_ptr<LayoutLength> readPart(const QJsonValue& value, int depth) {
    if (value.isUndefined() || value.isNull())
        return nullptr;
    std::optional<LayoutLength> part = readLength(value, depth + 1);
    return part ? std::make_shared<LayoutLength>(*part) : nullptr;
}

// Three spellings: a number is a bare share (0.09); a non-empty string is the whole of a named
// size ("bar" is share 1 of "bar"); an object spells out share, landscape, of, round and the
// parts. The first two set plain so that lengthJson can give them back in short form; an empty
// string or any other type is no length.
std::optional<LayoutLength> readLength(const QJsonValue& value, int depth) {
    if (depth > kMaxLengthDepth)
        return std::nullopt;
    LayoutLength length;
    if (const auto share = number(value)) {
        length.share = *share;
        length.plain = true;
        return length;
    }
    if (value.isString()) {
        if (value.toString().isEmpty())
            return std::nullopt;
        length.of = value.toString();
        length.share = 1;
        length.plain = true;
        return length;
    }
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    // A missing share means the whole (1), but a share that is present yet unreadable, such as
    // {"share": "x"} or 2e4, becomes 0.
    length.share = number(object.value(kShare)).value_or(object.contains(kShare) ? 0 : 1);
    length.landscape = number(object.value(kLandscape));
    length.of = text(object.value(kOf));
    // Only "down", "nearest" and "none" set the rounding; any other word leaves it unset, as if
    // absent.
    const QString round = text(object.value(kRound));
    if (round == QStringLiteral("down"))
        length.round = Rounding::down;
    else if (round == QStringLiteral("nearest"))
        length.round = Rounding::nearest;
    else if (round == QStringLiteral("none"))
        length.round = Rounding::none;
    length.plus = readPart(object.value(kPlus), depth);
    length.atMost = readPart(object.value(kAtMost), depth);
    length.atLeast = readPart(object.value(kAtLeast), depth);
    length.extra = unknownMembers(object, {kShare, kLandscape, kOf, kRound, kPlus, kAtMost, kAtLeast});
    return length;
}

// A short form is written only for a length that is plain and carries nothing beyond share and of:
// with no name, a bare number; with share 1, a bare name. Any other length, a plain 0.5 of "bar"
// among them, is written as an object, always with its share.
QJsonValue lengthJson(const LayoutLength& length) {
    const bool simple = !length.landscape && !length.round && !length.plus && !length.atMost &&
                        !length.atLeast && length.extra.isEmpty();
    if (length.plain && simple) {
        if (length.of.isEmpty())
            return length.share;
        if (length.share == 1)
            return length.of;
    }
    QJsonObject object = length.extra;
    object.insert(kShare, length.share);
    if (length.landscape)
        object.insert(kLandscape, *length.landscape);
    if (!length.of.isEmpty())
        object.insert(kOf, length.of);
    if (length.round) {
        object.insert(kRound, *length.round == Rounding::down      ? QStringLiteral("down")
                              : *length.round == Rounding::nearest ? QStringLiteral("nearest")
                                                                   : QStringLiteral("none"));
    }
    if (length.plus)
        object.insert(kPlus, lengthJson(*length.plus));
    if (length.atMost)
        object.insert(kAtMost, lengthJson(*length.atMost));
    if (length.atLeast)
        object.insert(kAtLeast, lengthJson(*length.atLeast));
    return object;
}

// An unset length writes no member at all.
void putLength(QJsonObject& object, const QString& key, const std::optional<LayoutLength>& length) {
    if (length)
        object.insert(key, lengthJson(*length));
}

// Parts compare by value, not by pointer: two unset parts are equal, an unset and a set one are
// not.
bool samePart(const std::shared_ptr<LayoutLength>& a, const std::shared_ptr<LayoutLength>& b) {
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

// ---- styles

LayoutTextStyle readStyle(const QJsonObject& object) {
    // Each style member stays unset when missing or invalid, so writeStyle leaves it out. Weight
    // accepts "bold" or "regular", or a number from which 600 and above is bold (500 regular, 700
    // bold); a numeric weight is written back as the word.
    LayoutTextStyle style;
    if (!text(object.value(kFont)).isEmpty())
        style.font = text(object.value(kFont));
    // A negative size is ignored; 0 passes.
    if (const auto size = number(object.value(kSize)); size && *size >= 0)
        style.size = size;
    const QJsonValue weight = object.value(kWeight);
    if (weight.isString() &&
        (weight.toString() == QStringLiteral("bold") || weight.toString() == QStringLiteral("regular")))
        style.bold = weight.toString() == QStringLiteral("bold");
    else if (const auto w = number(weight))
        style.bold = *w >= 600;
    style.italic = boolean(object.value(kItalic));
    if (!text(object.value(kColor)).isEmpty())
        style.color = text(object.value(kColor));
    style.letterSpacing = number(object.value(kLetterSpacing));
    return style;
}

// Only set members are written, so a read and a write add no defaults.
void writeStyle(QJsonObject& object, const LayoutTextStyle& style) {
    if (style.font)
        object.insert(kFont, *style.font);
    if (style.size)
        object.insert(kSize, *style.size);
    if (style.bold)
        object.insert(kWeight, *style.bold ? QStringLiteral("bold") : QStringLiteral("regular"));
    if (style.italic)
        object.insert(kItalic, *style.italic);
    if (style.color)
        object.insert(kColor, *style.color);
    if (style.letterSpacing)
        object.insert(kLetterSpacing, *style.letterSpacing);
}

// ---- items

struct ItemBudget {
    // One counter, passed by reference through every readItem of a layout, so nested children and
    // all bands draw on the same 400.
    int left = kMaxItems;
};

// Each member readItem consumes for some kind; all of them stay out of extra for every kind, so
// "size" is one entry whether it is a text's font size or a spacer's length.
const QStringList kItemMembers{
    kType,        kWhen,   kSpace,     kAlign,  kTop,   kInset,         kMaxWidth,  kGrow,    kId,     kText,
    kFont,        kSize,   kWeight,    kItalic, kColor, kLetterSpacing, kAloneSize, kElide,   kHeight, kBrand,
    kWhiteMember, kLength, kThickness, kItems,  kGap,   kWidth,         kBeside,    kEmphasis};

// Returns nullopt for a type this code does not draw, an empty or missing type included; readItems
// then keeps the raw object.
std::optional<LayoutItem::Kind> kindOf(const QString& type) {
    static const QHash<QString, LayoutItem::Kind> kinds{
        {QStringLiteral("text"), LayoutItem::Kind::text},
        {QStringLiteral("logo"), LayoutItem::Kind::logo},
        {QStringLiteral("line"), LayoutItem::Kind::line},
        {QStringLiteral("spacer"), LayoutItem::Kind::spacer},
        {QStringLiteral("row"), LayoutItem::Kind::row},
        {QStringLiteral("column"), LayoutItem::Kind::column},
    };
    const auto it = kinds.constFind(type);
    return it == kinds.cend() ? std::nullopt : std::optional<LayoutItem::Kind>(*it);
}

// The inverse of kindOf; unknown has no name because itemJson writes such an element from its raw
// object.
QString typeName(LayoutItem::Kind kind) {
    switch (kind) {
    case LayoutItem::Kind::text:
        return QStringLiteral("text");
    case LayoutItem::Kind::logo:
        return QStringLiteral("logo");
    case LayoutItem::Kind::line:
        return QStringLiteral("line");
    case LayoutItem::Kind::spacer:
        return QStringLiteral("spacer");
    case LayoutItem::Kind::row:
        return QStringLiteral("row");
    case LayoutItem::Kind::column:
        return QStringLiteral("column");
    case LayoutItem::Kind::unknown:
        break;
    }
    return {};
}

QList<LayoutItem> readItems(const QJsonValue& value, int depth, ItemBudget& budget, QString* error);

// Failures travel in the error text: it is set only by the two hard limits, callers check it
// rather than the optional, and `error` must point to an empty string on entry. A nullopt with the
// error still empty only means the kind is unknown.
std::optional<LayoutItem> readItem(const QJsonObject& object, int depth, ItemBudget& budget, QString* error) {
    const std::optional<LayoutItem::Kind> kind = kindOf(text(object.value(kType)));
    if (!kind)
        return std::nullopt;
    // Starting from 400, the 400th recognised element leaves 0 and passes; the 401st drives it to
    // -1 and fails the whole layout.
    if (--budget.left < 0) {
        *error = QStringLiteral("it has more than %1 elements").arg(kMaxItems);
        return std::nullopt;
    }
    LayoutItem item;
    item.kind = *kind;
    item.when = text(object.value(kWhen));
    item.space = readLength(object.value(kSpace));
    item.align = text(object.value(kAlign));
    item.top = readLength(object.value(kTop));
    item.inset = readLength(object.value(kInset));
    item.maxWidth = readLength(object.value(kMaxWidth));
    item.grow = boolean(object.value(kGrow)).value_or(false);
    item.id = text(object.value(kId));
    item.text = text(object.value(kText));
    // A spacer has no style; for it "size" is the spacer's length, read below.
    if (item.kind != LayoutItem::Kind::spacer)
        item.style = readStyle(object);
    item.aloneSize = number(object.value(kAloneSize));
    item.elide = text(object.value(kElide));
    item.height = readLength(object.value(kHeight));
    // The brand object holds a style and a maxWidth of its own; a missing brand, or one that is
    // not an object, reads as an empty style.
    const QJsonObject brand = object.value(kBrand).toObject();
    item.brand = readStyle(brand);
    item.brandMaxWidth = readLength(brand.value(kMaxWidth));
    item.brandExtra = unknownMembers(brand, kStyleMembers + QStringList{kMaxWidth});
    item.white = boolean(object.value(kWhiteMember)).value_or(false);
    item.beside = text(object.value(kBeside));
    // Only a positive emphasis is kept.
    if (const auto emphasis = number(object.value(kEmphasis)); emphasis && *emphasis > 0)
        item.emphasis = emphasis;
    item.length = readLength(object.value(kLength));
    item.thickness = readLength(object.value(kThickness));
    if (item.kind == LayoutItem::Kind::spacer)
        item.size = readLength(object.value(kSize));
    item.gap = readLength(object.value(kGap));
    item.width = readLength(object.value(kWidth));
    if (item.kind == LayoutItem::Kind::row || item.kind == LayoutItem::Kind::column) {
        // Band elements start at depth 0, so rows and columns nest eight deep (depths 0 to 7); a
        // row or column at depth 8 fails the layout.
        if (depth >= kMaxDepth) {
            *error = QStringLiteral("its rows and columns are nested deeper than %1").arg(kMaxDepth);
            return std::nullopt;
        }
        item.items = readItems(object.value(kItems), depth + 1, budget, error);
        // A child that hit a limit has already set the error; the row read so far is dropped.
        if (!error->isEmpty())
            return std::nullopt;
    }
    item.extra = unknownMembers(object, kItemMembers);
    return item;
}

// A value that is not an array gives no elements, and entries that are not objects are skipped and
// not written back. After an error the list returned is empty and the error stays set for the
// caller.
QList<LayoutItem> readItems(const QJsonValue& value, int depth, ItemBudget& budget, QString* error) {
    QList<LayoutItem> items;
    for (const QJsonValue& entry : value.toArray()) {
        if (!entry.isObject())
            continue;
        const QJsonObject object = entry.toObject();
        std::optional<LayoutItem> item = readItem(object, depth, budget, error);
        if (!error->isEmpty())
            return {};
        if (item) {
            items.append(std::move(*item));
        } else {
            // An element of a kind this version does not draw is kept as it
            // was, for a newer version that does.
            LayoutItem unknown;
            unknown.kind = LayoutItem::Kind::unknown;
            // The whole object, its type included, is kept, so itemJson returns it as it was.
            unknown.extra = object;
            items.append(std::move(unknown));
        }
    }
    return items;
}

// Extra goes in first and the known members over it; grow and white are written only when true,
// and a row or column always gets an items array, even an empty one.
QJsonObject itemJson(const LayoutItem& item) {
    if (item.kind == LayoutItem::Kind::unknown)
        return item.extra;
    QJsonObject object = item.extra;
    object.insert(kType, typeName(item.kind));
    if (!item.when.isEmpty())
        object.insert(kWhen, item.when);
    putLength(object, kSpace, item.space);
    if (!item.align.isEmpty())
        object.insert(kAlign, item.align);
    putLength(object, kTop, item.top);
    putLength(object, kInset, item.inset);
    putLength(object, kMaxWidth, item.maxWidth);
    if (item.grow)
        object.insert(kGrow, true);
    if (!item.id.isEmpty())
        object.insert(kId, item.id);
    if (!item.text.isEmpty())
        object.insert(kText, item.text);
    writeStyle(object, item.style);
    if (item.aloneSize)
        object.insert(kAloneSize, *item.aloneSize);
    if (!item.elide.isEmpty())
        object.insert(kElide, item.elide);
    putLength(object, kHeight, item.height);
    // The brand member is written only when it holds something, so an item without brand settings
    // gains none.
    QJsonObject brand = item.brandExtra;
    writeStyle(brand, item.brand);
    putLength(brand, kMaxWidth, item.brandMaxWidth);
    if (!brand.isEmpty())
        object.insert(kBrand, brand);
    if (item.white)
        object.insert(kWhiteMember, true);
    if (!item.beside.isEmpty())
        object.insert(kBeside, item.beside);
    if (item.emphasis)
        object.insert(kEmphasis, *item.emphasis);
    putLength(object, kLength, item.length);
    putLength(object, kThickness, item.thickness);
    putLength(object, kSize, item.size);
    putLength(object, kGap, item.gap);
    putLength(object, kWidth, item.width);
    if (item.kind == LayoutItem::Kind::row || item.kind == LayoutItem::Kind::column) {
        QJsonArray items;
        for (const LayoutItem& child : item.items)
            items.append(itemJson(child));
        object.insert(kItems, items);
    }
    return object;
}

// ---- bands

LayoutBand readBand(const QJsonObject& object, ItemBudget& budget, QString* error) {
    // Band items are read at depth 0 with the layout's shared budget; an error they raise stays in
    // `error` while the band comes back as read so far, and fromJson then fails the layout.
    LayoutBand band;
    const QString area = text(object.value(kArea));
    // An empty or missing area leaves the band's default area in place.
    if (!area.isEmpty())
        band.area = area;
    band.edge = text(object.value(kEdge));
    band.height = readLength(object.value(kHeight));
    // Only positive units replace the band's default.
    if (const auto units = number(object.value(kUnits)); units && *units > 0)
        band.units = *units;
    const QJsonValue inset = object.value(kInset);
    // An inset object with neither share nor of is read per side, as {"start": ..., "end": ...};
    // anything else is one length for both sides, such as 0.02 or {"share": 0.02}. insetPerSide
    // remembers the shape so that bandJson writes the same one back.
    if (inset.isObject() && !inset.toObject().contains(kShare) && !inset.toObject().contains(kOf)) {
        band.insetStart = readLength(inset.toObject().value(kStart));
        band.insetEnd = readLength(inset.toObject().value(kEnd));
        band.insetExtra = unknownMembers(inset.toObject(), {kStart, kEnd});
        band.insetPerSide = true;
    } else {
        band.insetStart = band.insetEnd = readLength(inset);
    }
    band.items = readItems(object.value(kItems), 0, budget, error);
    const QJsonObject custom = object.value(kCustomTexts).toObject();
    band.customStyle = readStyle(custom);
    for (const QJsonValue& place : custom.value(kPlaces).toArray()) {
        if (place.isString())
            band.customPlaces.append(place.toString());
    }
    band.customExtra = unknownMembers(custom, kStyleMembers + QStringList{kPlaces});
    band.extra = unknownMembers(object, {kArea, kEdge, kHeight, kUnits, kInset, kItems, kCustomTexts});
    return band;
}

// The area and the items array are always written, units only when not 1, and the inset in the
// shape it was read in: a single inset from insetStart.
QJsonObject bandJson(const LayoutBand& band) {
    QJsonObject object = band.extra;
    object.insert(kArea, band.area);
    if (!band.edge.isEmpty())
        object.insert(kEdge, band.edge);
    putLength(object, kHeight, band.height);
    if (band.units != 1)
        object.insert(kUnits, band.units);
    if (band.insetPerSide) {
        QJsonObject inset = band.insetExtra;
        putLength(inset, kStart, band.insetStart);
        putLength(inset, kEnd, band.insetEnd);
        object.insert(kInset, inset);
    } else {
        putLength(object, kInset, band.insetStart);
    }
    QJsonArray items;
    for (const LayoutItem& item : band.items)
        items.append(itemJson(item));
    object.insert(kItems, items);
    QJsonObject custom = band.customExtra;
    writeStyle(custom, band.customStyle);
    if (!band.customPlaces.isEmpty())
        custom.insert(kPlaces, QJsonArray::fromStringList(band.customPlaces));
    if (!custom.isEmpty())
        object.insert(kCustomTexts, custom);
    return object;
}

// ---- conditions

bool termHolds(QString term, const QHash<QString, bool>& options) {
    // Each leading "!" flips the result, so "!!a" means "a"; an option missing from the table is
    // false, so "!x" holds for an unknown x.
    term = term.trimmed();
    bool negate = false;
    while (term.startsWith(QLatin1Char('!'))) {
        negate = !negate;
        term = term.mid(1).trimmed();
    }
    return options.value(term, false) != negate;
}

} // namespace

// Plain, so lengthJson writes it in short form: shareOf(0) as 0, shareOf(1, "bar") as "bar".
LayoutLength LayoutLength::shareOf(double share, const QString& of) {
    LayoutLength length;
    length.share = share;
    length.of = of;
    length.plain = true;
    return length;
}

// plain is not compared, so 0.5 read as a number equals {"share": 0.5} read as an object, though
// the two are written differently.
bool LayoutLength::operator==(const LayoutLength& other) const {
    return of == other.of && share == other.share && landscape == other.landscape && round == other.round &&
           samePart(plus, other.plus) && samePart(atMost, other.atMost) && samePart(atLeast, other.atLeast) &&
           extra == other.extra;
}

// Every field takes part, children and extras included.
bool LayoutItem::operator==(const LayoutItem& other) const {
    return kind == other.kind && when == other.when && space == other.space && align == other.align &&
           top == other.top && inset == other.inset && maxWidth == other.maxWidth && grow == other.grow &&
           id == other.id && text == other.text && style == other.style && aloneSize == other.aloneSize &&
           elide == other.elide && height == other.height && brand == other.brand &&
           brandMaxWidth == other.brandMaxWidth && brandExtra == other.brandExtra && white == other.white &&
           beside == other.beside && emphasis == other.emphasis && length == other.length &&
           thickness == other.thickness && size == other.size && items == other.items && gap == other.gap &&
           width == other.width && extra == other.extra;
}

// There are no parentheses: the condition splits on "|" into alternatives and each of them on "&"
// into terms. "a & !b | c" holds when c is on, or when a is on and b off; a blank condition always
// holds.
bool layoutConditionHolds(const QString& condition, const QHash<QString, bool>& options) {
    if (condition.trimmed().isEmpty())
        return true;
    // "&" binds tighter than "|".
    for (const QString& alternative : condition.split(QLatin1Char('|'))) {
        bool all = true;
        for (const QString& term : alternative.split(QLatin1Char('&'))) {
            if (!termHolds(term, options)) {
                all = false;
                break;
            }
        }
        if (all)
            return true;
    }
    return false;
}

// Tells whether a condition mentions an option at all, negated or not: "!shadow & logo" names both
// "shadow" and "logo". Only whole names match, since the split is on the operators and whitespace.
bool layoutConditionNames(const QString& condition, const QString& option) {
    static const QRegularExpression separators(QStringLiteral("[&|!\\s]+"));
    return condition.split(separators, Qt::SkipEmptyParts).contains(option);
}

// Tries the full locale, then its language before "_", then the fallback, passing over empty
// translations: "de_AT" looks up "de_AT", then "de".
QString Layout::localized(const QString& fallback, const QHash<QString, QString>& texts,
                          const QString& locale) {
    if (const auto it = texts.constFind(locale); it != texts.cend() && !it->isEmpty())
        return *it;
    const QString language = locale.section(QLatin1Char('_'), 0, 0);
    if (const auto it = texts.constFind(language); it != texts.cend() && !it->isEmpty())
        return *it;
    return fallback;
}

QString Layout::displayName(const QString& locale) const {
    return localized(name, names, locale);
}

QString Layout::displayDescription(const QString& locale) const {
    return localized(description, descriptions, locale);
}

// The first option with that id answers; an unknown id is its own label.
QString Layout::optionLabel(const QString& optionId, const QString& locale) const {
    for (const LayoutOption& option : options) {
        if (option.id == optionId)
            return localized(option.label, option.labels, locale);
    }
    return optionId;
}

bool Layout::hasOption(const QString& optionId) const {
    for (const LayoutOption& option : options) {
        if (option.id == optionId)
            return true;
    }
    return false;
}

// An unknown option reads as off.
bool Layout::optionDefault(const QString& optionId) const {
    for (const LayoutOption& option : options) {
        if (option.id == optionId)
            return option.defaultValue;
    }
    return false;
}

// Without a shade height no shade shows, whatever the condition; with one, a blank condition shows
// it.
bool Layout::showsShade(const QHash<QString, bool>& values) const {
    return shade.has_value() && layoutConditionHolds(shadeWhen, values);
}

// Starts from the top-level extras and always writes the current formatVersion, not the version
// the file was read with.
QJsonObject Layout::toJson() const {
    QJsonObject object = extra;
    object.insert(kVersion, formatVersion);
    if (!id.isEmpty())
        object.insert(kId, id);
    object.insert(kName, name);
    if (!names.isEmpty())
        object.insert(kNames, textsJson(names));
    if (!description.isEmpty())
        object.insert(kDescription, description);
    if (!descriptions.isEmpty())
        object.insert(kDescriptions, textsJson(descriptions));
    if (order != 1000)
        object.insert(kOrder, order);
    if (!sizes.isEmpty()) {
        QJsonObject named;
        for (auto it = sizes.begin(); it != sizes.end(); ++it)
            named.insert(it.key(), lengthJson(it.value()));
        object.insert(kSizes, named);
    }

    QJsonObject canvas = extraCanvas;
    QJsonObject borders = extraBorders;
    // A border is left out when isZero holds and it has no extra members.
    const auto putBorder = [&borders](const QString& key, const LayoutLength& length) {
        if (!length.isZero() || !length.extra.isEmpty())
            borders.insert(key, lengthJson(length));
    };
    putBorder(kTop, borderTop);
    putBorder(kRight, borderRight);
    putBorder(kBottom, borderBottom);
    putBorder(kLeft, borderLeft);
    canvas.insert(kBorders, borders);
    // The canvas object, with its borders and background, is always written, even when all borders
    // are left out.
    canvas.insert(kBackground, background);
    putLength(canvas, kBlur, blur);
    // A shade without a height draws nothing, but what its file said of it
    // is written back all the same.
    if (shade || !shadeWhen.isEmpty() || !extraShade.isEmpty()) {
        QJsonObject shadeObject = extraShade;
        if (shade)
            shadeObject.insert(kHeight, lengthJson(*shade));
        if (!shadeWhen.isEmpty())
            shadeObject.insert(kWhen, shadeWhen);
        canvas.insert(kShade, shadeObject);
    }
    // Only a scale other than 1 is written.
    if (borderScale != 1)
        canvas.insert(kScale, borderScale);
    object.insert(kCanvas, canvas);

    QJsonObject photo = extraPhoto;
    putLength(photo, kShadow, shadowSize);
    putLength(photo, kShadowOffset, shadowOffset);
    putLength(photo, kCornerRadius, cornerRadius);
    // The photo object is written only when a shadow, offset, radius or extra member fills it.
    if (!photo.isEmpty())
        object.insert(kPhoto, photo);

    if (!facts.isEmpty())
        object.insert(kFacts, QJsonArray::fromStringList(facts));
    if (!dateFormat.isEmpty())
        object.insert(kDateFormat, dateFormat);

    if (!options.isEmpty()) {
        QJsonArray array;
        // Each option starts from its extras and always gets its id, label and default.
        for (const LayoutOption& option : options) {
            QJsonObject entry = option.extra;
            entry.insert(kId, option.id);
            entry.insert(kLabel, option.label);
            if (!option.labels.isEmpty())
                entry.insert(kLabels, textsJson(option.labels));
            entry.insert(kDefault, option.defaultValue);
            array.append(entry);
        }
        object.insert(kOptions, array);
    }
    QJsonArray bandArray;
    for (const LayoutBand& band : bands)
        bandArray.append(bandJson(band));
    object.insert(kBands, bandArray);
    return object;
}

// `error` and `newer` may be null. Only four things fail the read: no usable version, no name, a
// background that is no colour, and an item limit reached in a band; anything else unreadable
// falls back to a default or is dropped.
std::optional<Layout> Layout::fromJson(const QJsonObject& object, QString* error, bool* newer) {
    QString reason;
    auto fail = [error](const QString& why) -> std::optional<Layout> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // The version must be a JSON number of at least 1, so "2" as a string fails. A version above
    // formatVersion still reads, and `newer` tells the caller so.
    const std::optional<double> version = number(object.value(kVersion));
    if (!version || *version < 1)
        return fail(QStringLiteral("it has no \"version\" number"));
    if (newer)
        *newer = *version > formatVersion;
    Layout layout;
    layout.name = text(object.value(kName)).trimmed();
    if (layout.name.isEmpty())
        return fail(QStringLiteral("it has no \"name\""));
    layout.id = text(object.value(kId)).trimmed();
    layout.names = texts(object.value(kNames));
    layout.description = text(object.value(kDescription));
    layout.descriptions = texts(object.value(kDescriptions));
    // The order keeps its default when missing or out of range.
    layout.order = number(object.value(kOrder)).value_or(layout.order);

    const QJsonObject named = object.value(kSizes).toObject();
    for (auto it = named.begin(); it != named.end(); ++it) {
        // Sizes that cannot be read are skipped.
        if (std::optional<LayoutLength> length = readLength(it.value()))
            layout.sizes.insert(it.key(), *length);
    }

    const QJsonObject canvas = object.value(kCanvas).toObject();
    const QJsonObject borders = canvas.value(kBorders).toObject();
    // A missing or unreadable border is zero.
    layout.borderTop = readLength(borders.value(kTop)).value_or(LayoutLength::shareOf(0));
    layout.borderRight = readLength(borders.value(kRight)).value_or(LayoutLength::shareOf(0));
    layout.borderBottom = readLength(borders.value(kBottom)).value_or(LayoutLength::shareOf(0));
    layout.borderLeft = readLength(borders.value(kLeft)).value_or(LayoutLength::shareOf(0));
    layout.extraBorders = unknownMembers(borders, {kTop, kRight, kBottom, kLeft});
    const QString background = text(canvas.value(kBackground)).trimmed();
    // Accepts "auto", "blur" or any name QColor knows, such as "white" or a "#" hex colour; a
    // blank background keeps the default, anything else fails the layout.
    if (background == QStringLiteral("auto") || background == QStringLiteral("blur") ||
        QColor::isValidColorName(background))
        layout.background = background;
    else if (!background.isEmpty())
        return fail(
            QStringLiteral("its background \"%1\" is no colour, \"auto\" or \"blur\"").arg(background));
    layout.blur = readLength(canvas.value(kBlur));
    const QJsonObject shade = canvas.value(kShade).toObject();
    layout.shade = readLength(shade.value(kHeight));
    layout.shadeWhen = text(shade.value(kWhen));
    layout.extraShade = unknownMembers(shade, {kHeight, kWhen});
    // Only a positive scale replaces the default.
    if (const auto scale = number(canvas.value(kScale)); scale && *scale > 0)
        layout.borderScale = *scale;
    layout.extraCanvas = unknownMembers(canvas, {kBorders, kBackground, kBlur, kShade, kScale});

    const QJsonObject photo = object.value(kPhoto).toObject();
    layout.shadowSize = readLength(photo.value(kShadow));
    layout.shadowOffset = readLength(photo.value(kShadowOffset));
    layout.cornerRadius = readLength(photo.value(kCornerRadius));
    layout.extraPhoto = unknownMembers(photo, {kShadow, kShadowOffset, kCornerRadius});

    for (const QJsonValue& fact : object.value(kFacts).toArray()) {
        if (fact.isString() && !fact.toString().isEmpty())
            layout.facts.append(fact.toString());
    }
    layout.dateFormat = text(object.value(kDateFormat));

    for (const QJsonValue& value : object.value(kOptions).toArray()) {
        const QJsonObject entry = value.toObject();
        LayoutOption option;
        option.id = text(entry.value(kId)).trimmed();
        // Entries without an id, and repeats of an id read earlier, are skipped, so the first
        // entry wins; hasOption here sees only the options read so far.
        if (option.id.isEmpty() || layout.hasOption(option.id))
            continue;
        option.label = text(entry.value(kLabel));
        // A missing label falls back to the id.
        if (option.label.isEmpty())
            option.label = option.id;
        option.labels = texts(entry.value(kLabels));
        option.defaultValue = boolean(entry.value(kDefault)).value_or(false);
        option.extra = unknownMembers(entry, {kId, kLabel, kLabels, kDefault});
        layout.options.append(option);
    }

    // One budget for the whole layout, so kMaxItems bounds the elements of all bands together.
    ItemBudget budget;
    for (const QJsonValue& value : object.value(kBands).toArray()) {
        if (!value.isObject())
            continue;
        // reason starts empty and only an item limit sets it; the first band to set it fails the
        // layout.
        LayoutBand band = readBand(value.toObject(), budget, &reason);
        if (!reason.isEmpty())
            return fail(reason);
        layout.bands.append(std::move(band));
    }
    // Members of the top-level object that are not read here are kept for toJson.
    layout.extra = unknownMembers(object, {kVersion, kId, kName, kNames, kDescription, kDescriptions, kOrder,
                                           kSizes, kCanvas, kPhoto, kFacts, kDateFormat, kOptions, kBands});
    return layout;
}
