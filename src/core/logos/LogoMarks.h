#pragma once

#include "core/logos/LogoMark.h"

#include <QList>
#include <QString>

#include <optional>

class CammeraLogo;

// A built-in maker's mark: the catalog entry it belongs to and its file.
struct BuiltInMark {
    QString label;     // shown in the logo list ("Nikon")
    QString value;     // the catalog value ("Nikon", "PanasonicE")
    QString assetPath; // under the compiled-in assets ("assets/camera/marks/nikon.svg")
    LogoMark::Kind kind = LogoMark::Kind::symbol;
    QString text; // what a wordmark reads ("Nikon"); empty for a symbol
};

// How a layout wants a logo sized: beside a text whose capital letters are
// capHeight pixels tall, `emphasis` times as big as that text reads, within
// maxHeight x maxWidth pixels (none when not positive).
struct LogoFit {
    double capHeight = 0;
    double emphasis = 1.0;
    double maxHeight = 0;
    double maxWidth = 0;
};

// The makers' marks the program ships, how a maker name finds its mark, and
// the rules that size a mark beside the frame's texts.
class LogoMarks {
public:
    // Every built-in mark, in the order of the logo list. The makers
    // simple-icons holds have their SVG (assets/camera/marks); the others
    // keep a wordmark drawn by tools/logo-gen (assets/camera/logo).
    static const QList<BuiltInMark>& builtIns();

    // The built-in mark of a maker as EXIF writes it ("NIKON CORPORATION",
    // "SONY", "FUJI PHOTO FILM CO., LTD.", "samsung", "Arashi Vision") or of
    // a catalog value ("Nikon", "PanasonicE"); none for a maker without one.
    // Letter case, blanks and punctuation do not matter.
    static std::optional<BuiltInMark> forMaker(const QString& maker);

    // The mark of a built-in entry, read once from the compiled-in assets and
    // kept (safe from any thread). Null when the asset cannot be read.
    static LogoMark load(const BuiltInMark& mark);

    // The mark a catalog logo draws: a built-in logo's own mark, or a custom
    // logo's picture `bytes` (read as a wordmark when it is at least twice as
    // wide as high, else as a symbol).
    static LogoMark markOf(const CammeraLogo& logo, const QByteArray& bytes);

    // How tall a mark's ink is drawn for a layout's fit; see the rule in
    // LogoMarks.cpp. 0 for a null mark.
    static double inkHeight(LogoMark::Kind kind, double aspect, const LogoFit& fit);
    static double inkHeight(const LogoMark& mark, const LogoFit& fit);

    // The size a catalog logo will be drawn at for `fit`, told before its
    // picture is read: by its catalog size and, for a built-in mark, its
    // kind. A custom logo of unknown size counts as a square symbol.
    static QSizeF expectedSize(const CammeraLogo& logo, const LogoFit& fit);

    // Whether `text` says what the wordmark already says ("Canon" beside the
    // Canon wordmark): such a text is not printed beside it. A symbol says no
    // text.
    static bool repeatsWordmark(const LogoMark& mark, const QString& text);

    // `text` without a leading repetition of `brand` as a whole word ("Canon
    // EOS 5D" after the brand "Canon" is "EOS 5D"); the text itself when it
    // does not start with the brand.
    static QString withoutLeadingBrand(const QString& text, const QString& brand);

    // Letters and digits only, in lower case: the form maker names and
    // wordmark texts are compared in.
    static QString normalized(const QString& name);
};
