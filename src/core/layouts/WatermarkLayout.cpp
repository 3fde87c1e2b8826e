/*
 * Builds the pieces a frame's components are made of: logo components drawn on the render pool,
 * separator line images, and lookups of placed texts by key. getLogoPaintInfo creates a logo
 * component with its first drawing. reGenerateLogoInfo later redraws that same shared object at
 * standardHeight times scale and writes the result back on the UI context. Lines are drawn by
 * WatermarkPainter and kept as PNG bytes with their pixel size.
 */
#include "core/layouts/WatermarkLayout.h"

#include "core/frame/FrameKeys.h"
#include "core/imagebridge/ImageUtils.h"
#include "core/logos/LogoMarks.h"
#include "core/render/RenderError.h"
#include "core/render/RenderThreads.h"
#include "core/render/WatermarkPainter.h"
#include "core/util/CommonUtils.h"

#include <QImage>
#include <QLoggingCategory>
#include <QtConcurrent>

#include <cmath>
#include <functional>

Q_LOGGING_CATEGORY(lcWatermarkLayout, "WatermarkLayout")

namespace {

// A logo drawn for the frame, trimmed to its ink, with its size.
struct DrawnLogo {
    QByteArray bytes;
    int width = 0;
    int height = 0;
};

// The mark drawn with its ink inkHeight pixels tall, in `color` or in its
// own colours. Runs on a render thread.
DrawnLogo drawMark(const LogoMark& mark, double inkHeight, const std::optional<QColor>& color) {
    const QImage image = mark.render(inkHeight, color);
    // LogoMark::render gives a null image for a null mark or for a height that is not finite and
    // above zero; that case becomes a RenderError here, not an empty logo.
    if (image.isNull())
        throw RenderError(Reason(Reason::Key::logoPictureNotDrawn));
    return {ImageUtils::encodePng(image), image.width(), image.height()};
}

} // namespace

LineInfoPtr createSeparatorLine(double barHeight, const QPointF& position, const QColor& color) {
    // The line spans three fifths of the bar, leaving a fifth above and below. For example,
    // barHeight 50 gives u = 10, a length of 30 and a thickness of 10/12, about 0.83.
    const double u = barHeight / 5;
    return createLine(barHeight - 2 * u, u / 12, color, position);
}

LineInfoPtr createLine(double length, double thickness, const QColor& color, const QPointF& position) {
    const QImage image = WatermarkPainter::renderSeparatorLine(length, thickness, color);
    auto line = std::make_shared<LineInfo>();
    line->bytes = ImageUtils::encodePng(image);
    line->width = image.width();
    line->height = image.height();
    line->position = position;
    return line;
}

QFuture<LogoPaintInfoPtr> getLogoPaintInfo(const CammeraLogo& logo, const LogoFit& fit,
                                           const std::optional<QColor>& color) {
    return QtConcurrent::run(RenderThreads::pool(), [logo, fit, color]() {
        auto info = std::make_shared<LogoPaintInfo>();
        info->logo = logo;
        // Only built-in marks take the frame colour. A custom logo keeps color empty, so drawMark
        // keeps its own colours, and reGenerateLogoInfo repeats that choice later.
        if (!logo.isCustom)
            info->color = color;
        const std::optional<QByteArray> bytes = ImageUtils::getLogoBytesData(logo);
        // A logo without picture bytes is not an error: the component stays at size 0 with no
        // bytes.
        if (!bytes || bytes->isEmpty())
            return info;
        const LogoMark mark = LogoMarks::markOf(logo, *bytes);
        const DrawnLogo drawn = drawMark(mark, LogoMarks::inkHeight(mark, fit), info->color);
        info->width = drawn.width;
        info->height = drawn.height;
        // This is the drawn height at scale 1; reGenerateLogoInfo multiplies it by scale.
        info->standardHeight = drawn.height;
        info->bytes = drawn.bytes;
        return info;
    });
}

QFuture<LogoPaintInfoPtr> reGenerateLogoInfo(const LogoPaintInfoPtr& logoPaintInfo) {
    const CammeraLogo logo = logoPaintInfo->logo;
    // These values are copied before leaving the UI thread, so the worker never touches the shared
    // object.
    const double drawHeight = logoPaintInfo->standardHeight * logoPaintInfo->scale;
    const std::optional<QColor> color = logoPaintInfo->color;
    return QtConcurrent::run(RenderThreads::pool(),
                             [logo, drawHeight, color]() -> std::optional<DrawnLogo> {
                                 const std::optional<QByteArray> bytes = ImageUtils::getLogoBytesData(logo);
                                 if (!bytes || bytes->isEmpty())
                                     return std::nullopt;
                                 try {
                                     return drawMark(LogoMarks::markOf(logo, *bytes), drawHeight, color);
                                 } catch (const RenderError& error) {
                                     // The logo keeps the size it has.
                                     qCWarning(lcWatermarkLayout).noquote() << error.what();
                                     return std::nullopt;
                                 }
                             })
        .then(RenderThreads::uiContext(), [logoPaintInfo, drawHeight](const std::optional<DrawnLogo>& drawn) {
            // Quick edits of the size start several re-sizings that may end in
            // any order: only the one for the size now asked for is applied.
            const bool current = logoPaintInfo->standardHeight * logoPaintInfo->scale == drawHeight;
            // Both sides come from the same multiplication, so exact equality holds only for the
            // latest request. For example, if scale goes 1.0 → 1.2 → 1.5, a late result for 1.2 is
            // dropped.
            if (drawn && current) {
                logoPaintInfo->width = drawn->width;
                logoPaintInfo->height = drawn->height;
                logoPaintInfo->bytes = drawn->bytes;
            }
            // The same pointer is returned even when nothing was applied.
            return logoPaintInfo;
        });
}

TextWatermarkPtr getTextWatermarkListByKey(const QList<TextWatermarkPtr>& list, const QString& key) {
    for (const TextWatermarkPtr& text : list) {
        // Null entries are skipped rather than dereferenced.
        if (text && text->key == key)
            return text;
    }
    return nullptr;
}

TextWatermarkPtr removeTextWatermarkByKey(QList<TextWatermarkPtr>& list, const QString& key) {
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Only the first match is taken; later entries with the same key stay in the list.
        if (list.at(i) && list.at(i)->key == key)
            return list.takeAt(i);
    }
    return nullptr;
}
