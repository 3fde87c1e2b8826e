#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// One maker's mark as the frame draws it: a one-colour SVG (the makers' marks
// shipped in assets/camera/marks), or a picture (the wordmarks drawn by
// tools/logo-gen, a user's own logo).
//
// A mark knows its inked bounds: the box its visible pixels cover, without
// the transparent margin its file keeps around it (a simple-icons mark sits
// in a 24 x 24 box whatever its shape; a wordmark picture has room round its
// letters). It is sized and placed by those bounds and drawn trimmed to
// them, so a mark's visible height is the height the layout asked for.
//
// A mark is a value: copies share their data, and rendering is safe on any
// thread.
class LogoMark {
public:
    // How the mark is read: by its letters (a wordmark: "Canon", "SONY") or
    // as a picture (a symbol: Apple's apple, Leica's red dot).
    enum class Kind { symbol, wordmark };

    LogoMark() = default;

    // The mark in `bytes`: an SVG document (told by its content) or a picture
    // Qt can decode. A null mark when it cannot be read or has no visible
    // pixel at all. Without a kind the shape decides: a mark at least twice
    // as wide as high is read as a wordmark. `text` is what a wordmark reads.
    static LogoMark fromData(const QByteArray& bytes, std::optional<Kind> kind = std::nullopt,
                             QString text = {});

    bool isNull() const { return _ink.isEmpty(); }
    Kind kind() const { return _kind; }
    QString text() const { return _text; }
    bool isSvg() const { return _svg; }

    // The inked box in the mark's own units (a picture's pixels; for an SVG,
    // pixels of the document drawn kSvgReferenceHeight pixels tall).
    QSizeF inkSize() const;
    // Inked width over inked height.
    double aspect() const;

    // The mark cut to its inked box and drawn so that the box is inkHeight
    // pixels tall (its width by its aspect, both rounded to whole pixels, at
    // least one). With a colour every pixel takes that colour and keeps its
    // alpha (marks are one-colour shapes); without one a picture keeps its own
    // colours and an SVG its own fill. Format_ARGB32, not premultiplied, so
    // the colour stays exact in the faintest edge pixel. Null for a null mark
    // or a height that is not a positive number.
    QImage render(double inkHeight, const std::optional<QColor>& color = std::nullopt) const;

    // The picture with every pixel in `color`, its alpha kept.
    static QImage recolored(const QImage& image, const QColor& color);

    // The box of the pixels whose alpha reaches kInkAlpha, in pixels.
    static QRect inkedRect(const QImage& image);

    static constexpr int kSvgReferenceHeight = 1000;
    // An edge pixel at less than 1/16 coverage does not move the bounds:
    // anti-aliasing fringes and near-invisible noise are not ink.
    static constexpr int kInkAlpha = 16;

    // The shape from which a mark of unknown kind is read as a wordmark.
    static constexpr double kWordmarkMinAspect = 2.0;

private:
    static LogoMark readMark(const QByteArray& bytes);

    Kind _kind = Kind::symbol;
    QString _text;
    bool _svg = false;
    QByteArray _bytes; // the SVG document
    QRectF _viewBox;   // the SVG's view box
    QImage _picture;   // a picture, decoded
    QRectF _ink;       // inked box: view box units for an SVG, pixels for a picture
};
