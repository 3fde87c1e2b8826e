#include "core/logos/LogoMark.h"

#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace {

// The ink of an SVG is found on a drawing 256 pixels on its longer side:
// with its edges found to a fraction of a pixel that measures a mark to about
// a tenth of a percent, and reading all the marks at start-up takes
// milliseconds (drawing them a thousand pixels large took fifteen times as
// long).
constexpr double kSvgProbeSize = 256;

bool looksLikeSvg(const QByteArray& bytes) {
    const QByteArray start = bytes.left(512).trimmed();
    return start.startsWith("<svg") || (start.startsWith("<?xml") && bytes.left(4096).contains("<svg"));
}

// The view box the renderer draws, with the document's size for an SVG
// that has none.
QRectF viewBoxOf(const QSvgRenderer& renderer) {
    const QRectF box = renderer.viewBoxF();
    if (box.isValid() && !box.isEmpty())
        return box;
    return QRectF(QPointF(0, 0), QSizeF(renderer.defaultSize()));
}

// The alpha of a pixel of an ARGB32 image, premultiplied or not.
inline int alphaAt(const QImage& image, int x, int y) {
    return qAlpha(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]);
}

bool hasArgbLayout(const QImage& image) {
    return image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
}

// The inked box of a drawing, to a fraction of a pixel: an edge column or
// row only partly covered (its most covered pixel's alpha tells how far)
// counts for that part, so the box of a shape with straight edges is exact
// rather than up to a pixel too large on each side.
QRectF subpixelInk(const QImage& image) {
    const QRect inked = LogoMark::inkedRect(image);
    if (inked.isEmpty())
        return {};
    const QImage argb = hasArgbLayout(image) ? image : image.convertToFormat(QImage::Format_ARGB32);
    const auto columnCover = [&](int x) {
        int most = 0;
        for (int y = inked.top(); y <= inked.bottom(); ++y)
            most = std::max(most, alphaAt(argb, x, y));
        return most / 255.0;
    };
    const auto rowCover = [&](int y) {
        int most = 0;
        for (int x = inked.left(); x <= inked.right(); ++x)
            most = std::max(most, alphaAt(argb, x, y));
        return most / 255.0;
    };
    const double left = inked.left() + 1 - columnCover(inked.left());
    const double right = inked.right() + columnCover(inked.right());
    const double top = inked.top() + 1 - rowCover(inked.top());
    const double bottom = inked.bottom() + rowCover(inked.bottom());
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

} // namespace

QRect LogoMark::inkedRect(const QImage& image) {
    if (image.isNull())
        return {};
    // Alpha sits in the same bits whether the colour is premultiplied or not.
    const QImage argb = hasArgbLayout(image) ? image : image.convertToFormat(QImage::Format_ARGB32);
    const int width = argb.width();
    const auto rowHasInk = [&](int y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (qAlpha(row[x]) >= kInkAlpha)
                return true;
        }
        return false;
    };
    int top = 0;
    while (top < argb.height() && !rowHasInk(top))
        ++top;
    if (top == argb.height())
        return {};
    int bottom = argb.height() - 1;
    while (!rowHasInk(bottom))
        --bottom;
    int left = width;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < std::min(left, width); ++x) {
            if (qAlpha(row[x]) >= kInkAlpha) {
                left = x;
                break;
            }
        }
        for (int x = width - 1; x > right; --x) {
            if (qAlpha(row[x]) >= kInkAlpha) {
                right = x;
                break;
            }
        }
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

LogoMark LogoMark::fromData(const QByteArray& bytes, std::optional<Kind> kind, QString text) {
    LogoMark mark = readMark(bytes);
    mark._text = std::move(text);
    if (kind)
        mark._kind = *kind;
    else if (!mark.isNull())
        mark._kind = mark.aspect() >= kWordmarkMinAspect ? Kind::wordmark : Kind::symbol;
    return mark;
}

LogoMark LogoMark::readMark(const QByteArray& bytes) {
    LogoMark mark;
    if (bytes.isEmpty())
        return mark;
    if (looksLikeSvg(bytes)) {
        QSvgRenderer renderer(bytes);
        if (!renderer.isValid())
            return mark;
        const QRectF box = viewBoxOf(renderer);
        if (box.isEmpty())
            return mark;
        const double scale = kSvgProbeSize / std::max(box.width(), box.height());
        QImage probe(std::max(1, qCeil(box.width() * scale)), std::max(1, qCeil(box.height() * scale)),
                     QImage::Format_ARGB32_Premultiplied);
        probe.fill(Qt::transparent);
        {
            QPainter painter(&probe);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter, QRectF(0, 0, box.width() * scale, box.height() * scale));
        }
        const QRectF inked = subpixelInk(probe);
        if (inked.isEmpty())
            return mark;
        mark._svg = true;
        mark._bytes = bytes;
        mark._viewBox = box;
        mark._ink =
            QRectF(inked.x() / scale, inked.y() / scale, inked.width() / scale, inked.height() / scale);
        return mark;
    }
    QImage picture = QImage::fromData(bytes);
    if (picture.isNull())
        return mark;
    const QRect inked = inkedRect(picture);
    if (inked.isEmpty())
        return mark;
    mark._picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    mark._ink = inked;
    return mark;
}

QSizeF LogoMark::inkSize() const {
    if (isNull())
        return {};
    if (_svg) {
        const double scale = kSvgReferenceHeight / std::max(_viewBox.width(), _viewBox.height());
        return _ink.size() * scale;
    }
    return _ink.size();
}

double LogoMark::aspect() const {
    return isNull() ? 0.0 : _ink.width() / _ink.height();
}

QImage LogoMark::render(double inkHeight, const std::optional<QColor>& color) const {
    if (isNull() || !std::isfinite(inkHeight) || inkHeight <= 0)
        return {};
    const int height = std::max(1, qRound(inkHeight));
    const int width = std::max(1, qRound(height * aspect()));
    QImage image;
    if (_svg) {
        image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return image;
        image.fill(Qt::transparent);
        // The view box is drawn so that the inked box fills the image.
        const double sx = width / _ink.width();
        const double sy = height / _ink.height();
        QSvgRenderer renderer(_bytes);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(
            &painter, QRectF(-_ink.x() * sx, -_ink.y() * sy, _viewBox.width() * sx, _viewBox.height() * sy));
    } else {
        image = _picture.copy(_ink.toRect())
                    .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    return color ? recolored(image, *color) : image;
}

QImage LogoMark::recolored(const QImage& image, const QColor& color) {
    if (image.isNull())
        return image;
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const int red = color.red();
    const int green = color.green();
    const int blue = color.blue();
    const int opacity = color.alpha();
    for (int y = 0; y < result.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            row[x] = qRgba(red, green, blue, (qAlpha(row[x]) * opacity + 127) / 255);
    }
    return result;
}
