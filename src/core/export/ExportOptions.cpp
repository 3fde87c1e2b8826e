/*
 * Holds the choices the export panel offers, the text forms of quality, size and ratio with
 * parsers that reject anything malformed or out of range, and the canvas geometry. placeOnCanvas
 * widens the framed image to the chosen ratio, and writtenSize then scales that canvas to the
 * exact size or the long edge.
 */
#include "core/export/ExportOptions.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

QList<int> ExportOptions::longEdges() {
    return {0, 4096, 2048, 1080};
}

QList<QSize> ExportOptions::ratios() {
    return {QSize(), QSize(1, 1), QSize(4, 5), QSize(3, 2), QSize(16, 9), QSize(9, 16)};
}

QList<QSize> ExportOptions::sizes() {
    return {QSize(1080, 1350), QSize(1080, 1080), QSize(1080, 1920)};
}

QString ExportOptions::sizeText(const QSize& size) {
    if (size.isEmpty())
        return {};
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

std::optional<QSize> ExportOptions::parseSize(const QString& text) {
    QString plain = text.trimmed().toLower();
    plain.replace(QChar(0x00D7), QLatin1Char('x')); // ×
    // After lowering and the replacement, "X" and "×" also split here; "1x2x3" gives three parts
    // and is rejected.
    const QStringList parts = plain.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return std::nullopt;
    bool wideOk = false;
    bool highOk = false;
    const int width = parts.at(0).trimmed().toInt(&wideOk);
    const int height = parts.at(1).trimmed().toInt(&highOk);
    if (!wideOk || !highOk || width < 1 || height < 1 || width > kMaxLongEdge || height > kMaxLongEdge)
        return std::nullopt;
    return QSize(width, height);
}

QString ExportOptions::ratioText(const QSize& ratio) {
    if (ratio.isEmpty())
        return {};
    return QStringLiteral("%1:%2").arg(ratio.width()).arg(ratio.height());
}

std::optional<QSize> ExportOptions::parseRatio(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 2)
        return std::nullopt;
    bool wideOk = false;
    bool highOk = false;
    const int width = parts.at(0).toInt(&wideOk);
    const int height = parts.at(1).toInt(&highOk);
    if (!wideOk || !highOk || width < 1 || height < 1 || width > kMaxRatioTerm || height > kMaxRatioTerm)
        return std::nullopt;
    return QSize(width, height);
}

QString ExportOptions::qualityText(int quality) {
    // kSameAsPhoto is 0, so it is written as "same", which parseQuality turns back into 0.
    return quality == kSameAsPhoto ? QStringLiteral("same") : QString::number(quality);
}

std::optional<int> ExportOptions::parseQuality(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed == QLatin1String("same"))
        return kSameAsPhoto;
    bool ok = false;
    const int quality = trimmed.toInt(&ok);
    if (!ok || quality < kMinQuality || quality > kMaxQuality)
        return std::nullopt;
    return quality;
}

ExportOptions::Placement ExportOptions::placeOnCanvas(const QSize& frame, int grid) const {
    const QSize shape = canvasRatio();
    if (shape.isEmpty() || frame.isEmpty())
        return {frame, QPoint(0, 0)};
    // In 64 bits: with an exact size as the ratio, a side of up to 65500 multiplied by a frame
    // side could overflow an int.
    const qint64 w = frame.width();
    const qint64 h = frame.height();
    // Grow the side that is short for the ratio; rounded up so that the
    // frame always fits whole.
    qint64 width = w;
    qint64 height = h;
    // Frame 1000x800 with ratio 4:5: 5000 is not less than 3200, so height becomes (5000+3)/4 =
    // 1250 and top is 225. With grid 8, top becomes 224.
    if (w * shape.height() < h * shape.width())
        width = (h * shape.width() + shape.height() - 1) / shape.height();
    else
        height = (w * shape.height() + shape.width() - 1) / shape.width();
    qint64 left = (width - w) / 2;
    qint64 top = (height - h) / 2;
    if (grid > 0) {
        left -= left % grid;
        top -= top % grid;
    }
    return {QSize(static_cast<int>(width), static_cast<int>(height)),
            QPoint(static_cast<int>(left), static_cast<int>(top))};
}

void ExportOptions::chooseSize(const QSize& exact) {
    // The exact size replaces the long edge, so the long edge is cleared.
    longEdge = 0;
    size = exact;
    if (sizes().contains(exact))
        convertToSrgb = true;
}

QSize ExportOptions::writtenSize(const QSize& canvas) const {
    if (!size.isEmpty())
        return size;
    const int longer = std::max(canvas.width(), canvas.height());
    if (longEdge <= 0 || longer <= longEdge)
        return canvas;
    // Canvas 5000x4000 with long edge 2048: scale 0.4096 gives 2048x1638. The longer side is set
    // exactly rather than rounded, and max(1, …) keeps a very thin side from becoming 0.
    const double scale = static_cast<double>(longEdge) / longer;
    const auto side = [&](int value) {
        return value == longer ? longEdge : std::max(1, static_cast<int>(std::lround(value * scale)));
    };
    return QSize(side(canvas.width()), side(canvas.height()));
}
