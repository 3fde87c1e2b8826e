#include "core/logos/LogoMarks.h"

#include "core/logos/CammeraLogo.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

namespace {

using MarkKind = LogoMark::Kind;

struct MarkRow {
    const char* label;
    const char* value;
    const char* asset;
    MarkKind kind;
    const char* text;
    // Maker names, as normalized() writes them, that mean this maker: a
    // maker whose name holds one of them gets this mark.
    const char* makers;
};

// The first sixteen are the long-standing logo list (values are stored in
// presets, so they never change); the phone and action camera makers follow.
const MarkRow kMarkRows[] = {
    {"Canon", "Canon", "camera/logo/Canon_1440_301.png", MarkKind::wordmark, "Canon", "canon"},
    {"Nikon", "Nikon", "camera/marks/nikon.svg", MarkKind::wordmark, "Nikon", "nikon"},
    {"Sony", "Sony", "camera/marks/sony.svg", MarkKind::wordmark, "SONY", "sony"},
    {"Fujifilm", "Fujifilm", "camera/marks/fujifilm.svg", MarkKind::wordmark, "FUJIFILM",
     "fujifilm fujiphotofilm"},
    {"Leica", "Leica", "camera/marks/leica.svg", MarkKind::symbol, "", "leica"},
    {"Olympus", "Olympus", "camera/logo/Olympus-Logo-1440-331.png", MarkKind::wordmark, "OLYMPUS", "olympus"},
    {"Panasonic-E", "PanasonicE", "camera/marks/panasonic.svg", MarkKind::wordmark, "Panasonic", ""},
    {"Panasonic-S", "Panasonic", "camera/marks/panasonic.svg", MarkKind::wordmark, "Panasonic", "panasonic"},
    {"Hasselblad", "Hasselblad", "camera/logo/hasselblad-logo-2500-260.png", MarkKind::wordmark, "HASSELBLAD",
     "hasselblad"},
    {"Pentax", "Pentax", "camera/logo/Pentax_Logo-662-133.png", MarkKind::wordmark, "PENTAX",
     "pentax asahioptical"},
    {"Sigma", "Sigma", "camera/logo/sigma-logo-2500-532.png", MarkKind::wordmark, "SIGMA", "sigma"},
    {"Ricoh", "Ricoh", "camera/logo/ricoh-logo-1440-260.png", MarkKind::wordmark, "RICOH", "ricoh"},
    {"GoPro", "GoPro", "camera/logo/gopro-logo-1600-492.png", MarkKind::wordmark, "GoPro", "gopro"},
    {"DJI", "DJI", "camera/marks/dji.svg", MarkKind::wordmark, "dji", "dji"},
    {"PhaseOne", "PhaseOne", "camera/logo/Phase_One_logo-1280-177.png", MarkKind::wordmark, "PHASE ONE",
     "phaseone"},
    {"OM System", "OMSystem", "camera/logo/om-system-logo-1440-240.png", MarkKind::wordmark, "OM SYSTEM",
     "omsystem omdigitalsolutions"},
    {"Apple", "Apple", "camera/marks/apple.svg", MarkKind::symbol, "", "apple"},
    {"Google", "Google", "camera/marks/google.svg", MarkKind::symbol, "", "google"},
    {"Samsung", "Samsung", "camera/marks/samsung.svg", MarkKind::wordmark, "SAMSUNG", "samsung"},
    {"Xiaomi", "Xiaomi", "camera/marks/xiaomi.svg", MarkKind::symbol, "", "xiaomi"},
    {"Huawei", "Huawei", "camera/marks/huawei.svg", MarkKind::symbol, "", "huawei"},
    {"OPPO", "OPPO", "camera/marks/oppo.svg", MarkKind::wordmark, "oppo", "oppo"},
    {"vivo", "vivo", "camera/marks/vivo.svg", MarkKind::wordmark, "vivo", "vivo"},
    {"OnePlus", "OnePlus", "camera/marks/oneplus.svg", MarkKind::symbol, "", "oneplus"},
    {"Honor", "Honor", "camera/marks/honor.svg", MarkKind::wordmark, "HONOR", "honor"},
    {"Kodak", "Kodak", "camera/marks/kodak.svg", MarkKind::symbol, "", "kodak"},
    {"Insta360", "Insta360", "camera/marks/insta360.svg", MarkKind::symbol, "", "insta360 arashivision"},
    {"Motorola", "Motorola", "camera/marks/motorola.svg", MarkKind::symbol, "", "motorola"},
};

struct MarkIndex {
    QList<BuiltInMark> marks;
    QList<QStringList> makers; // per mark
};

const MarkIndex& markIndex() {
    static const MarkIndex index = [] {
        MarkIndex built;
        for (const MarkRow& row : kMarkRows) {
            built.marks.append({QString::fromUtf8(row.label), QString::fromUtf8(row.value),
                                QStringLiteral("assets/") + QString::fromUtf8(row.asset), row.kind,
                                QString::fromUtf8(row.text)});
            built.makers.append(QString::fromUtf8(row.makers).split(QLatin1Char(' '), Qt::SkipEmptyParts));
        }
        return built;
    }();
    return index;
}

QByteArray readAsset(const QString& assetPath) {
    QFile file(QStringLiteral(":/") + assetPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Built-in marks read once, by asset path.
QMutex& markCacheMutex() {
    static QMutex mutex;
    return mutex;
}
QHash<QString, LogoMark>& markCache() {
    static QHash<QString, LogoMark> cache;
    return cache;
}

// The sizing rule's constants; see inkHeight().
constexpr double kWordmarkReferenceAspect = 4.0;
constexpr double kWordmarkAspectExponent = 0.2;
constexpr double kWordmarkAspectFloor = 2.0;
constexpr double kWordmarkAspectCeiling = 12.0;
constexpr double kSymbolReferenceAspect = 3.0;

} // namespace

const QList<BuiltInMark>& LogoMarks::builtIns() {
    return markIndex().marks;
}

QString LogoMarks::normalized(const QString& name) {
    QString result;
    result.reserve(name.size());
    for (const QChar c : name) {
        if (c.isLetterOrNumber())
            result.append(c.toLower());
    }
    return result;
}

std::optional<BuiltInMark> LogoMarks::forMaker(const QString& maker) {
    const QString name = normalized(maker);
    if (name.isEmpty())
        return std::nullopt;
    const MarkIndex& index = markIndex();
    // A catalog value names its own entry ("PanasonicE" is not "Panasonic").
    for (const BuiltInMark& mark : index.marks) {
        if (normalized(mark.value) == name)
            return mark;
    }
    for (qsizetype i = 0; i < index.marks.size(); ++i) {
        for (const QString& known : index.makers.at(i)) {
            if (name.contains(known))
                return index.marks.at(i);
        }
    }
    return std::nullopt;
}

LogoMark LogoMarks::load(const BuiltInMark& mark) {
    {
        QMutexLocker lock(&markCacheMutex());
        const auto found = markCache().constFind(mark.assetPath);
        if (found != markCache().cend())
            return *found;
    }
    // Read outside the lock; two threads that both miss read the same file.
    const LogoMark loaded = LogoMark::fromData(readAsset(mark.assetPath), mark.kind, mark.text);
    QMutexLocker lock(&markCacheMutex());
    markCache().insert(mark.assetPath, loaded);
    return loaded;
}

LogoMark LogoMarks::markOf(const CammeraLogo& logo, const QByteArray& bytes) {
    if (!logo.isCustom) {
        if (const std::optional<BuiltInMark> mark = forMaker(logo.value);
            mark && mark->assetPath == logo.assetPath) {
            const LogoMark loaded = load(*mark);
            if (!loaded.isNull())
                return loaded;
        }
    }
    return LogoMark::fromData(bytes);
}

// The rule that makes marks of different shapes look equally big beside a
// text. The text gives the scale: its capital letters' height c, times the
// layout's emphasis E.
//
// - A wordmark is read by its letters, so its letters match the text's: its
//   ink is c x E tall for a name of a usual length (4:1), a little less for
//   a long one and a little more for a short one, by the fifth root of its
//   aspect against 4:1 (HASSELBLAD at 9.4:1 stands 16 % lower than Canon at
//   4.5:1, so that it does not read as the louder name). Aspects are taken
//   within 2:1 to 12:1.
// - A symbol has no letters to match; what the eye compares is its area. It
//   takes the area of a 3:1 box whose letters are c x E tall (a short word's
//   worth of ink): its height is c x E x sqrt(3 / aspect). A square symbol
//   (Apple, Leica's dot) thus stands sqrt(3) = 1.73 times as tall as a
//   usual wordmark's letters. A symbol taller than wide counts as square,
//   so that it never outgrows the row its text stands in.
//
// The layout's maximum height and width then cap the result.
double LogoMarks::inkHeight(LogoMark::Kind kind, double aspect, const LogoFit& fit) {
    if (!(aspect > 0) || !std::isfinite(aspect) || !(fit.capHeight > 0))
        return 0;
    const double base = fit.capHeight * fit.emphasis;
    double height = 0;
    if (kind == MarkKind::wordmark) {
        const double a = std::clamp(aspect, kWordmarkAspectFloor, kWordmarkAspectCeiling);
        height = base * std::pow(kWordmarkReferenceAspect / a, kWordmarkAspectExponent);
    } else {
        height = base * std::sqrt(kSymbolReferenceAspect / std::max(aspect, 1.0));
    }
    if (fit.maxHeight > 0)
        height = std::min(height, fit.maxHeight);
    if (fit.maxWidth > 0)
        height = std::min(height, fit.maxWidth / aspect);
    return height;
}

double LogoMarks::inkHeight(const LogoMark& mark, const LogoFit& fit) {
    return mark.isNull() ? 0.0 : inkHeight(mark.kind(), mark.aspect(), fit);
}

QSizeF LogoMarks::expectedSize(const CammeraLogo& logo, const LogoFit& fit) {
    const bool known = logo.width > 0 && logo.height > 0;
    const double aspect = known ? double(logo.width) / logo.height : 1.0;
    MarkKind kind = aspect >= LogoMark::kWordmarkMinAspect ? MarkKind::wordmark : MarkKind::symbol;
    if (!logo.isCustom) {
        if (const std::optional<BuiltInMark> mark = forMaker(logo.value))
            kind = mark->kind;
    }
    const double height = inkHeight(kind, aspect, fit);
    return {height * aspect, height};
}

bool LogoMarks::repeatsWordmark(const LogoMark& mark, const QString& text) {
    if (mark.isNull() || mark.kind() != MarkKind::wordmark)
        return false;
    const QString said = normalized(mark.text());
    return !said.isEmpty() && normalized(text) == said;
}

QString LogoMarks::withoutLeadingBrand(const QString& text, const QString& brand) {
    const QString name = brand.trimmed();
    const QString trimmed = text.trimmed();
    if (name.isEmpty() || !trimmed.startsWith(name, Qt::CaseInsensitive))
        return text;
    // "Canonet" is not "Canon" followed by a model.
    if (trimmed.size() > name.size() && trimmed.at(name.size()).isLetterOrNumber())
        return text;
    qsizetype start = name.size();
    static const QString separators = QStringLiteral("-_/\u00B7");
    while (start < trimmed.size() && (trimmed.at(start).isSpace() || separators.contains(trimmed.at(start))))
        ++start;
    return trimmed.mid(start);
}
