#include "core/layouts/WatermarkLayout.h"

#include "core/frame/FrameKeys.h"
#include "core/imagebridge/ImageUtils.h"
#include "core/logos/LogoMarks.h"
#include "core/logos/LogoPicture.h"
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

const QColor kBlack(0x00, 0x00, 0x00);
const QColor kDarkGrey(0x2E, 0x2E, 0x2E);
const QColor kGrey(0x5A, 0x5A, 0x5A);
const QColor kWhite(0xFF, 0xFF, 0xFF);
// The handwriting face of the instant film template (Kristi).
const QString kHandwriting = QStringLiteral("Sheftira");

// The colours of the bottom template's texts, line and logo: dark on the
// light bar, white on the photo's shade. The maker's mark takes the strong
// texts' colour.
struct BarLook {
    QColor strong; // model, exposure line, brand, maker's mark
    QColor detail; // lens, date, custom texts
    QColor line;
};
const BarLook kLightBar{kBlack, kDarkGrey, kGrey};
const BarLook kOnPhoto{kWhite, kWhite, kWhite};

// How big each layout draws the maker's mark, in cap heights of the text it
// stands beside (LogoMarks::inkHeight turns that into the mark's height by
// its shape). In the bar the mark stands beside the two lines of exposure
// facts and carries the frame, so its letters are twice the facts' capitals;
// in the centred layout it heads the title and stands half as big again as
// it; on the instant film it keeps to the side of the handwritten lines, a
// little lower than their tall capitals, so that it does not shout over them.
constexpr double kBarLogoEmphasis = 2.0;
constexpr double kCenterLogoEmphasis = 1.5;
constexpr double kInstantLogoEmphasis = 0.8;

TextStyle frameStyle(const QColor& color, double fontSize, bool bold, bool italic = false,
                     const QString& family = QStringLiteral("Aileron")) {
    TextStyle style;
    style.color = color;
    style.fontSize = fontSize;
    style.bold = bold;
    style.italic = italic;
    style.height = 1.0;
    style.fontFamily = family;
    return style;
}

// Looks the key up; an existing text only takes the new text and the room of
// its place, and keeps its position, style, scale and selection. A missing one
// is made by `create` and appended.
template <typename Create>
void ensureText(QList<TextWatermarkPtr>& list, const QString& key, const QString& text, double room,
                Create create) {
    if (const TextWatermarkPtr existing = getTextWatermarkListByKey(list, key)) {
        existing->text = text;
        existing->maxWidth = room;
        return;
    }
    TextWatermarkPtr created = create();
    created->maxWidth = room;
    list.append(std::move(created));
}

// The width a text takes in its place: its own, at most the room.
double widthIn(const QString& text, const TextStyle& style, double room) {
    return std::min(WatermarkPainter::measureText(text, style).width(), std::max(0.0, room));
}

void ensureCustomTexts(QList<TextWatermarkPtr>& list, const QList<CustomText>& customTexts,
                       const TextStyle& style, double room) {
    for (const CustomText& custom : customTexts) {
        const QString key = QString::number(custom.id);
        ensureText(list, key, custom.text, room, [&] {
            auto text = std::make_shared<TextWatermark>(key, style, custom.text, QPointF(5, 5));
            text->standardFontSize = style.fontSize.value_or(14.0);
            return text;
        });
    }
}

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
    if (image.isNull())
        throw RenderError(QStringLiteral("The logo picture could not be drawn"));
    return {ImageUtils::encodePng(image), image.width(), image.height()};
}

// Ensures a text centred on centreX. A new one starts with its top at `top`.
// An existing one keeps its place and style, except that one still centred
// for its old text is centred again for the new one: an edited model name
// stays in the middle, a text the user moved stays where it was put.
void ensureCentredText(QList<TextWatermarkPtr>& list, const QString& key, const QString& text,
                       const TextStyle& style, double centreX, double top) {
    if (const TextWatermarkPtr existing = getTextWatermarkListByKey(list, key)) {
        if (existing->text != text) {
            const double oldWidth =
                WatermarkPainter::measureText(existing->text, existing->textStyle).width();
            if (std::abs(existing->position.x() - (centreX - oldWidth / 2)) < 0.5) {
                const double newWidth = WatermarkPainter::measureText(text, existing->textStyle).width();
                existing->position.setX(centreX - newWidth / 2);
            }
            existing->text = text;
        }
        return;
    }
    const double width = WatermarkPainter::measureText(text, style).width();
    list.append(std::make_shared<TextWatermark>(key, style, text, QPointF(centreX - width / 2, top)));
}

// Where the logo of a layout goes and what stands in for it.
struct LogoSlot {
    // The logo is sized beside the text this fit names, and a built-in mark
    // drawn in this colour.
    LogoFit fit;
    std::optional<QColor> color;
    // The "Others" logo, and a logo whose picture cannot be used: the brand
    // text (made when it is missing), cut to this width.
    std::function<TextWatermarkPtr(const QString& brand)> makeBrand;
    double brandRoom = 1e9;
    // The top-left corner of a logo drawn drawWidth x drawHeight.
    std::function<QPointF(double drawWidth, double drawHeight)> logoPosition;
    // After the logo or the brand text is in place (the bar's line).
    std::function<void(TemplateSettingInfo&)> placed;
};

// Puts the maker's logo into the photo's frame, or for "Others" the brand
// text. A logo without picture file changes nothing; one whose picture cannot
// be used gives way to the brand text. Completes on the UI thread.
QFuture<void> placeLogoOrBrand(const ImageDetailInfoPtr& photo, const CammeraLogo& chosen,
                               const QString& brand, const LogoSlot& slot) {
    QObject* context = RenderThreads::uiContext();
    // A layout that finishes after the user chose another template or logo
    // must not put its logo, brand text or line into the newer frame (a
    // mark still being drawn would cover the brand text of a logo chosen
    // meanwhile).
    const QString templateKey = photo->templateSettingInfo._selectValue;
    const QString logoChoice = photo->borderSettingInfo.selectLogo;
    const auto superseded = [photo, templateKey, logoChoice] {
        return photo->templateSettingInfo._selectValue != templateKey ||
               photo->borderSettingInfo.selectLogo != logoChoice;
    };
    // A custom logo's picture is a file: read it off the UI thread.
    const auto printBrand = [=] {
        TemplateSettingInfo& s = photo->templateSettingInfo;
        s.logoPaintInfoList = {};
        ensureText(s.textWatermarkList, FrameKeys::cameraBrand, brand, slot.brandRoom,
                   [&] { return slot.makeBrand(brand); });
        if (slot.placed)
            slot.placed(s);
    };
    // A logo that cannot be drawn (missing, damaged, truncated) costs the
    // frame its logo, not the photo its export: the brand text stands in,
    // and the export tells the user.
    const auto leaveLogoOut = [=](const QString& why) {
        const QString warning = LogoPicture::notDrawn(chosen.value, why);
        qCWarning(lcWatermarkLayout).noquote() << warning;
        printBrand();
        photo->templateSettingInfo.logoProblem = warning;
    };
    return QtConcurrent::run(RenderThreads::pool(), [chosen] { return LogoPicture::of(chosen); })
        .then(context,
              [=](const LogoPicture& picture) -> QFuture<void> {
                  if (superseded())
                      return QtFuture::makeReadyFuture();
                  TemplateSettingInfo& s = photo->templateSettingInfo;
                  s.logoProblem.clear();
                  if (chosen.value.toLower() == QStringLiteral("others")) {
                      printBrand();
                      return QtFuture::makeReadyFuture();
                  }
                  if (!picture.ok()) {
                      leaveLogoOut(picture.problem);
                      return QtFuture::makeReadyFuture();
                  }
                  removeTextWatermarkByKey(s.textWatermarkList, FrameKeys::cameraBrand);
                  return getLogoPaintInfo(chosen, slot.fit, slot.color)
                      .then(context,
                            [=](const LogoPaintInfoPtr& info) {
                                if (superseded())
                                    return;
                                // Placed by the drawn picture, which is its
                                // ink: a centred or right-aligned mark is
                                // where its visible pixels are.
                                info->position = slot.logoPosition(info->width, info->height);
                                TemplateSettingInfo& settings = photo->templateSettingInfo;
                                settings.logoPaintInfoList = {info};
                                if (slot.placed)
                                    slot.placed(settings);
                            })
                      .onFailed(context, [=](const RenderError& error) {
                          if (!superseded())
                              leaveLogoOut(QString::fromUtf8(error.what()));
                      });
              })
        .unwrap();
}

} // namespace

LineInfoPtr createSeparatorLine(double barHeight, const QPointF& position, const QColor& color) {
    const double u = barHeight / 5;
    const QImage image = WatermarkPainter::renderSeparatorLine(barHeight - 2 * u, u / 12, color);
    auto line = std::make_shared<LineInfo>();
    line->bytes = ImageUtils::encodePng(image);
    line->width = image.width();
    line->height = image.height();
    line->position = position;
    return line;
}

namespace {

// The bottom template's layout in the bottom barHeight rows of the canvas,
// in the colours of `look`.
QFuture<void> layoutBar(const ImageDetailInfoPtr& photo, const std::optional<CammeraLogo>& logo,
                        int canvasWidth, int canvasHeight, int barHeight,
                        const BorderSettingInfo& borderSettings, const BarLook& look) {
    TemplateSettingInfo& settings = photo->templateSettingInfo;
    const double W = canvasWidth;
    const double H = canvasHeight;
    const double B = barHeight;
    const double u = B / 5;
    const double barTop = H - B;
    const double row1 = barTop + u + u / 6;
    const double row2 = H - (u + u / 6) - u;
    const double margin = 0.025 * W;

    const TextStyle modelStyle = frameStyle(look.strong, 1.2 * u, true);
    const TextStyle modelAloneStyle = frameStyle(look.strong, 1.4 * u, true);
    const TextStyle infoStyle = frameStyle(look.strong, u, true);
    const TextStyle detailStyle = frameStyle(look.detail, u, false);

    QList<TextWatermarkPtr>& texts = settings.textWatermarkList;

    // The places of the bar: the exposure line and the date on the right (at
    // most 40 % of the width), the logo or the brand before them, the model
    // and the lens in what is left on the left. A text longer than its place
    // is cut, so that it never runs over the logo or out of the bar.
    const double g = 2 * u;
    const double rightRoom = 0.4 * W;
    const QString rightInfo = CommonUtils::getRightInfo(borderSettings);
    // The exposure line and the date share one left edge, set by the wider.
    const double xr = W -
                      std::max(widthIn(rightInfo, infoStyle, rightRoom),
                               widthIn(borderSettings.shootDateTime, detailStyle, rightRoom)) -
                      margin;
    const TextStyle brandStyle = frameStyle(look.strong, 1.7 * u, true);
    const double brandRoom = W / 4;
    // The mark stands beside the exposure facts, within 0.8 of the bar's
    // height and a sixth of the canvas' width.
    const LogoFit logoFit{WatermarkPainter::capHeight(infoStyle), kBarLogoEmphasis, 0.8 * B, W / 6};
    double logoArea = 0;
    if (logo && logo->value.toLower() == QStringLiteral("others")) {
        logoArea = widthIn(borderSettings.cameraBrand, brandStyle, brandRoom);
    } else if (logo) {
        // The picture is drawn later; its catalog size tells its shape.
        logoArea = LogoMarks::expectedSize(*logo, logoFit).width();
    }
    const double leftRoom = std::max(0.0, xr - g - logoArea - u - margin);

    ensureText(texts, FrameKeys::cameraModel, borderSettings.cameraModel, leftRoom, [&] {
        if (borderSettings.lensModel.isEmpty()) {
            // Without a lens line the model stands alone, larger and centred
            // in the bar.
            const QSizeF size = WatermarkPainter::measureText(borderSettings.cameraModel, modelAloneStyle);
            return std::make_shared<TextWatermark>(FrameKeys::cameraModel, modelAloneStyle,
                                                   borderSettings.cameraModel,
                                                   QPointF(margin, barTop + (B - size.height()) / 2));
        }
        return std::make_shared<TextWatermark>(FrameKeys::cameraModel, modelStyle, borderSettings.cameraModel,
                                               QPointF(margin, row1));
    });
    ensureText(texts, FrameKeys::lensModel, borderSettings.lensModel, leftRoom, [&] {
        return std::make_shared<TextWatermark>(FrameKeys::lensModel, detailStyle, borderSettings.lensModel,
                                               QPointF(margin, row2));
    });

    ensureText(texts, FrameKeys::rightInfo, rightInfo, rightRoom, [&] {
        return std::make_shared<TextWatermark>(FrameKeys::rightInfo, infoStyle, rightInfo, QPointF(xr, row1));
    });
    ensureText(texts, FrameKeys::shootDateTime, borderSettings.shootDateTime, rightRoom, [&] {
        return std::make_shared<TextWatermark>(FrameKeys::shootDateTime, detailStyle,
                                               borderSettings.shootDateTime, QPointF(xr, row2));
    });
    // Custom texts start at the top left; they may go anywhere in the frame.
    ensureCustomTexts(texts, borderSettings.customTextList, detailStyle, W - 10);

    if (!logo)
        return QtFuture::makeReadyFuture();

    const QPointF linePosition(xr - u, barTop + u);
    LogoSlot slot;
    slot.fit = logoFit;
    slot.color = look.strong;
    slot.brandRoom = brandRoom;
    slot.makeBrand = [=](const QString& brand) {
        const double width = widthIn(brand, brandStyle, brandRoom);
        const double height = WatermarkPainter::measureText(brand, brandStyle).height();
        return std::make_shared<TextWatermark>(FrameKeys::cameraBrand, brandStyle, brand,
                                               QPointF(xr - g - width, barTop + (B - height) / 2));
    };
    slot.logoPosition = [=](double drawWidth, double drawHeight) {
        return QPointF(xr - g - drawWidth, barTop + (B - drawHeight) / 2);
    };
    // The line parts the logo from the exposure facts; without any facts
    // there is nothing to part.
    const bool withLine = !rightInfo.isEmpty();
    slot.placed = [=](TemplateSettingInfo& s) {
        s.lineInfoList = {};
        if (withLine)
            s.lineInfoList = {createSeparatorLine(B, linePosition, look.line)};
    };
    return placeLogoOrBrand(photo, *logo, borderSettings.cameraBrand, slot);
}

} // namespace

QFuture<void> initTemplateTextAndLogo(const ImageDetailInfoPtr& photo, const std::optional<CammeraLogo>& logo,
                                      int canvasWidth, int canvasHeight, int barHeight,
                                      const BorderSettingInfo& borderSettings) {
    if (!photo)
        return QtFuture::makeReadyFuture();
    const TemplateSettingInfo& settings = photo->templateSettingInfo;
    if (!settings.selectOption || (settings.selectOption->value != FrameKeys::templateBottomNormal &&
                                   settings.selectOption->value != FrameKeys::templateAroundBoder))
        return QtFuture::makeReadyFuture();
    return layoutBar(photo, logo, canvasWidth, canvasHeight, barHeight, borderSettings, kLightBar);
}

QFuture<void> layoutOverlayTemplate(const ImageDetailInfoPtr& photo, const std::optional<CammeraLogo>& logo,
                                    const FrameGeometry& geometry) {
    if (!photo)
        return QtFuture::makeReadyFuture();
    return layoutBar(photo, logo, geometry.canvasWidth, geometry.canvasHeight, geometry.barHeight,
                     photo->borderSettingInfo, kOnPhoto);
}

QString modelAndLensText(const BorderSettingInfo& borderSettings) {
    QStringList parts;
    for (const QString& part : {borderSettings.cameraModel, borderSettings.lensModel}) {
        if (!part.trimmed().isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}

CenterBandRows centerBandRows(const FrameGeometry& geometry) {
    const double b = geometry.textBandHeight;
    const double bandTop = geometry.canvasHeight - b;
    CenterBandRows rows;
    rows.logoTop = bandTop + 0.19 * b;
    rows.logoHeight = 0.22 * b;
    rows.brandSize = 0.17 * b;
    rows.titleTop = rows.logoTop + rows.logoHeight + 0.05 * b;
    rows.titleSize = 0.12 * b;
    rows.exposureTop = rows.titleTop + rows.titleSize + 0.045 * b;
    rows.detailSize = 0.085 * b;
    rows.dateTop = rows.exposureTop + rows.detailSize + 0.02 * b;
    return rows;
}

QFuture<void> layoutCenterTemplate(const ImageDetailInfoPtr& photo, const std::optional<CammeraLogo>& logo,
                                   const FrameGeometry& geometry) {
    if (!photo)
        return QtFuture::makeReadyFuture();
    TemplateSettingInfo& settings = photo->templateSettingInfo;
    const BorderSettingInfo& border = photo->borderSettingInfo;
    const CenterBandRows rows = centerBandRows(geometry);
    const double W = geometry.canvasWidth;
    const double centreX = W / 2;

    const TextStyle titleStyle = frameStyle(kBlack, rows.titleSize, true);
    const TextStyle detailStyle = frameStyle(kDarkGrey, rows.detailSize, false);
    QList<TextWatermarkPtr>& texts = settings.textWatermarkList;
    ensureCentredText(texts, FrameKeys::modelAndLens, modelAndLensText(border), titleStyle, centreX,
                      rows.titleTop);
    ensureCentredText(texts, FrameKeys::rightInfo, CommonUtils::getRightInfo(border), detailStyle, centreX,
                      rows.exposureTop);
    ensureCentredText(texts, FrameKeys::shootDateTime, border.shootDateTime, detailStyle, centreX,
                      rows.dateTop);
    ensureCustomTexts(texts, border.customTextList, detailStyle, W - 10);
    settings.lineInfoList = {};

    if (!logo)
        return QtFuture::makeReadyFuture();
    const TextStyle brandStyle = frameStyle(kBlack, rows.brandSize, true);
    LogoSlot slot;
    // Sized by the title beneath it, within the logo row and a third of the
    // canvas' width.
    slot.fit = LogoFit{WatermarkPainter::capHeight(titleStyle), kCenterLogoEmphasis, rows.logoHeight, W / 3};
    slot.color = kBlack;
    slot.makeBrand = [=](const QString& brand) {
        const QSizeF size = WatermarkPainter::measureText(brand, brandStyle);
        return std::make_shared<TextWatermark>(
            FrameKeys::cameraBrand, brandStyle, brand,
            QPointF(centreX - size.width() / 2, rows.logoTop + (rows.logoHeight - size.height()) / 2));
    };
    slot.logoPosition = [=](double drawWidth, double drawHeight) {
        return QPointF(centreX - drawWidth / 2, rows.logoTop + (rows.logoHeight - drawHeight) / 2);
    };
    return placeLogoOrBrand(photo, *logo, border.cameraBrand, slot);
}

InstantBandRows instantBandRows(const FrameGeometry& geometry) {
    const double b = geometry.textBandHeight;
    const double bandTop = geometry.canvasHeight - b;
    InstantBandRows rows;
    rows.modelSize = 0.2 * b;
    rows.dateSize = 0.14 * b;
    rows.exposureSize = 0.06 * b;
    // The three lines, 0.47 of the border high, in its middle.
    rows.modelTop = bandTop + 0.265 * b;
    rows.dateTop = rows.modelTop + rows.modelSize + 0.02 * b;
    rows.exposureTop = rows.dateTop + rows.dateSize + 0.05 * b;
    // The logo's room: 0.3 of the border high, so that a symbol, which
    // stands taller than a wordmark, is not cut down to a wordmark's height.
    rows.logoHeight = 0.3 * b;
    rows.logoCentreY = bandTop + b / 2;
    rows.logoRight = geometry.canvasWidth - geometry.sideBorder;
    return rows;
}

QFuture<void> layoutInstantTemplate(const ImageDetailInfoPtr& photo, const std::optional<CammeraLogo>& logo,
                                    const FrameGeometry& geometry) {
    if (!photo)
        return QtFuture::makeReadyFuture();
    TemplateSettingInfo& settings = photo->templateSettingInfo;
    const BorderSettingInfo& border = photo->borderSettingInfo;
    const InstantBandRows rows = instantBandRows(geometry);
    const double centreX = geometry.canvasWidth / 2.0;

    const TextStyle modelStyle = frameStyle(kDarkGrey, rows.modelSize, false, false, kHandwriting);
    const TextStyle dateStyle = frameStyle(kDarkGrey, rows.dateSize, false, false, kHandwriting);
    const TextStyle exposureStyle = frameStyle(kGrey, rows.exposureSize, false);
    QList<TextWatermarkPtr>& texts = settings.textWatermarkList;
    ensureCentredText(texts, FrameKeys::cameraModel, border.cameraModel, modelStyle, centreX, rows.modelTop);
    ensureCentredText(texts, FrameKeys::shootDateTime, border.shootDateTime, dateStyle, centreX,
                      rows.dateTop);
    ensureCentredText(texts, FrameKeys::rightInfo, CommonUtils::getRightInfo(border), exposureStyle, centreX,
                      rows.exposureTop);
    ensureCustomTexts(texts, border.customTextList, dateStyle, geometry.canvasWidth - 10);
    settings.lineInfoList = {};

    if (!settings.instantOptionShowLogo) {
        settings.logoPaintInfoList = {};
        removeTextWatermarkByKey(texts, FrameKeys::cameraBrand);
        return QtFuture::makeReadyFuture();
    }
    if (!logo)
        return QtFuture::makeReadyFuture();
    LogoSlot slot;
    // Sized by the model's handwriting, within the logo's room at the
    // border's end.
    slot.fit = LogoFit{WatermarkPainter::capHeight(modelStyle), kInstantLogoEmphasis, rows.logoHeight,
                       geometry.canvasWidth / 4.0};
    slot.color = kDarkGrey;
    slot.makeBrand = [=](const QString& brand) {
        const QSizeF size = WatermarkPainter::measureText(brand, dateStyle);
        return std::make_shared<TextWatermark>(
            FrameKeys::cameraBrand, dateStyle, brand,
            QPointF(rows.logoRight - size.width(), rows.logoCentreY - size.height() / 2));
    };
    slot.logoPosition = [=](double drawWidth, double drawHeight) {
        return QPointF(rows.logoRight - drawWidth, rows.logoCentreY - drawHeight / 2);
    };
    return placeLogoOrBrand(photo, *logo, border.cameraBrand, slot);
}

void createImageWithTextForBlurBackgroud(int canvasWidth, int bandHeight, int canvasHeight,
                                         const ImageDetailInfoPtr& photo) {
    if (!photo)
        return;
    TemplateSettingInfo& settings = photo->templateSettingInfo;
    const BorderSettingInfo& border = photo->borderSettingInfo;
    const double W = canvasWidth;
    const double b = bandHeight;
    const double d = b / 6;

    const TextStyle brandStyle = frameStyle(kWhite, 1.8 * d, true, true);
    const TextStyle modelStyle = frameStyle(kWhite, 1.5 * d, false);
    const TextStyle smallStyle = frameStyle(kWhite, d, false);

    const QString rightInfo = CommonUtils::getRightInfo(border);
    // Centred lines within 90 % of the width; brand and model share theirs.
    const double lineRoom = 0.9 * W;
    const double pairRoom = (lineRoom - 1.2 * d) / 2;
    const auto placed = [](const QString& text, const TextStyle& style, double room) {
        const QSizeF size = WatermarkPainter::measureText(text, style);
        return QSizeF(std::min(size.width(), std::max(0.0, room)), size.height());
    };
    // The brand stands for the maker's mark here; a model that starts with
    // it ("Canon EOS 5D" after "Canon") is printed without it, so the brand
    // is not said twice in a row.
    const QString model = LogoMarks::withoutLeadingBrand(border.cameraModel, border.cameraBrand);
    const QSizeF brandSize = placed(border.cameraBrand, brandStyle, pairRoom);
    const QSizeF modelSize = placed(model, modelStyle, pairRoom);
    const QSizeF rightInfoSize = placed(rightInfo, smallStyle, lineRoom);
    const QSizeF dateSize = placed(border.shootDateTime, smallStyle, lineRoom);

    const bool showLens = settings.gaussOptionIsDisplayLensParameters;
    const bool showDate = settings.gaussOptionIsShootDateTime;
    const double top = showLens && showDate ? 0.8 * d : 1.5 * d;
    const double k = showLens && showDate ? 0.3 : 0.5;

    const double bandTop = canvasHeight - b;
    const double gap = model.isEmpty() || border.cameraBrand.isEmpty() ? 0.0 : 1.2 * d;
    const double xBrand = (W - brandSize.width() - modelSize.width() - gap) / 2;
    const double xModel = xBrand + brandSize.width() + gap;
    const double rowA = top + brandSize.height() + k * d;
    const double rowB = rowA + rightInfoSize.height() + k * d;

    QList<TextWatermarkPtr>& texts = settings.textWatermarkList;
    ensureText(texts, FrameKeys::cameraBrand, border.cameraBrand, pairRoom, [&] {
        return std::make_shared<TextWatermark>(FrameKeys::cameraBrand, brandStyle, border.cameraBrand,
                                               QPointF(xBrand, bandTop + top));
    });
    ensureText(texts, FrameKeys::cameraModel, model, pairRoom, [&] {
        return std::make_shared<TextWatermark>(
            FrameKeys::cameraModel, modelStyle, model,
            QPointF(xModel, bandTop + top + (brandSize.height() - modelSize.height()) / 2));
    });
    ensureText(texts, FrameKeys::rightInfo, rightInfo, lineRoom, [&] {
        return std::make_shared<TextWatermark>(FrameKeys::rightInfo, smallStyle, rightInfo,
                                               QPointF((W - rightInfoSize.width()) / 2, bandTop + rowA));
    });
    ensureText(texts, FrameKeys::shootDateTime, border.shootDateTime, lineRoom, [&] {
        // Without the exposure line the date moves up into its row.
        return std::make_shared<TextWatermark>(
            FrameKeys::shootDateTime, smallStyle, border.shootDateTime,
            QPointF((W - dateSize.width()) / 2, bandTop + (showLens ? rowB : rowA)));
    });
    if (!showLens)
        removeTextWatermarkByKey(texts, FrameKeys::rightInfo);
    if (!showDate)
        removeTextWatermarkByKey(texts, FrameKeys::shootDateTime);
    ensureCustomTexts(texts, border.customTextList, smallStyle, W - 10);
}

QFuture<LogoPaintInfoPtr> getLogoPaintInfo(const CammeraLogo& logo, const LogoFit& fit,
                                           const std::optional<QColor>& color) {
    return QtConcurrent::run(RenderThreads::pool(), [logo, fit, color]() {
        auto info = std::make_shared<LogoPaintInfo>();
        info->logo = logo;
        if (!logo.isCustom)
            info->color = color;
        const std::optional<QByteArray> bytes = ImageUtils::getLogoBytesData(logo);
        if (!bytes || bytes->isEmpty())
            return info;
        const LogoMark mark = LogoMarks::markOf(logo, *bytes);
        const DrawnLogo drawn = drawMark(mark, LogoMarks::inkHeight(mark, fit), info->color);
        info->width = drawn.width;
        info->height = drawn.height;
        info->standardHeight = drawn.height;
        info->bytes = drawn.bytes;
        return info;
    });
}

QFuture<LogoPaintInfoPtr> reGenerateLogoInfo(const LogoPaintInfoPtr& logoPaintInfo) {
    const CammeraLogo logo = logoPaintInfo->logo;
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
            if (drawn && current) {
                logoPaintInfo->width = drawn->width;
                logoPaintInfo->height = drawn->height;
                logoPaintInfo->bytes = drawn->bytes;
            }
            return logoPaintInfo;
        });
}

TextWatermarkPtr getTextWatermarkListByKey(const QList<TextWatermarkPtr>& list, const QString& key) {
    for (const TextWatermarkPtr& text : list) {
        if (text && text->key == key)
            return text;
    }
    return nullptr;
}

TextWatermarkPtr removeTextWatermarkByKey(QList<TextWatermarkPtr>& list, const QString& key) {
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i) && list.at(i)->key == key)
            return list.takeAt(i);
    }
    return nullptr;
}
