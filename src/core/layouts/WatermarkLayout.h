#pragma once

#include "core/frame/BorderSettingInfo.h"
#include "core/frame/DrawComponent.h"
#include "core/layouts/FrameGeometry.h"
#include "core/logos/CammeraLogo.h"
#include "core/logos/LogoMarks.h"
#include "core/photos/ImageDetailInfo.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

// The pieces the layout engine (LayoutEngine) builds a frame's components
// from: makers' marks drawn to their ink, separator lines, and the lookup
// of placed texts by key.
//
// Logo drawing leaves the UI thread (file read and drawing on the render
// pool); its result is applied back on the UI thread.

// A new logo component (at position (0, 0)): the logo's mark trimmed to its
// ink and sized for `fit` by LogoMarks::inkHeight, so its width and height
// are those of its visible pixels. A built-in mark is drawn in `color` (the
// frame's text colour), alpha kept; the user's own logo keeps its colours. A
// logo without picture gives a component of size 0 without bytes; a picture
// that cannot be drawn fails the future (RenderError).
QFuture<LogoPaintInfoPtr> getLogoPaintInfo(const CammeraLogo& logo, const LogoFit& fit,
                                           const std::optional<QColor>& color = std::nullopt);

// Draws the given logo component again at standardHeight x scale, in its
// colour; position and standardHeight stay. Completes with the same object,
// updated on the UI thread.
QFuture<LogoPaintInfoPtr> reGenerateLogoInfo(const LogoPaintInfoPtr& logoPaintInfo);

// The separator line of a bar of barHeight at `position`, grey unless another
// colour is given.
LineInfoPtr createSeparatorLine(double barHeight, const QPointF& position,
                                const QColor& color = QColor(0x5A, 0x5A, 0x5A));

// A separator line of `length` with a stroke `thickness` wide at `position`.
LineInfoPtr createLine(double length, double thickness, const QColor& color, const QPointF& position);

// The first text of the list with the key, or null.
TextWatermarkPtr getTextWatermarkListByKey(const QList<TextWatermarkPtr>& list, const QString& key);

// Removes the first text with the key and returns it; null (and the list
// unchanged) when there is none.
TextWatermarkPtr removeTextWatermarkByKey(QList<TextWatermarkPtr>& list, const QString& key);
