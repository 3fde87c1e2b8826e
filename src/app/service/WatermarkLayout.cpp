#include "service/WatermarkLayout.h"

#include "extra/ImageExTool.h"
#include "model/FrameKeys.h"
#include "service/RenderError.h"
#include "service/RenderThreads.h"
#include "service/WatermarkPainter.h"
#include "utils/CommonUtils.h"
#include "utils/ImageUtils.h"

#include <QImage>
#include <QLoggingCategory>
#include <QtConcurrent>

#include <cmath>

Q_LOGGING_CATEGORY(lcWatermarkLayout, "WatermarkLayout")

namespace {

const QColor kBlack(0x00, 0x00, 0x00);
const QColor kDarkGrey(0x2E, 0x2E, 0x2E);
const QColor kWhite(0xFF, 0xFF, 0xFF);

TextStyle frameStyle(const QColor& color, double fontSize, bool bold, bool italic = false) {
    TextStyle style;
    style.color = color;
    style.fontSize = fontSize;
    style.bold = bold;
    style.italic = italic;
    style.height = 1.0;
    style.fontFamily = QStringLiteral("Aileron");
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

// A logo picture resized by the image library, with its decoded size.
struct ResizedLogo {
    QByteArray bytes;
    int width = 0;
    int height = 0;
};

// Runs on a render thread.
ResizedLogo resizeLogo(const QByteArray& bytes, double drawHeight) {
    const int height = std::isfinite(drawHeight) ? static_cast<int>(drawHeight) : 0;
    const CompressImageResult result = ImageExTool::compressImage(bytes, 0, height, 100);
    const QImage image = QImage::fromData(result.imageBytes);
    if (image.isNull())
        throw RenderError(QStringLiteral("The logo picture could not be resized"));
    return {result.imageBytes, image.width(), image.height()};
}

} // namespace

double logoDrawHeight(const CammeraLogo& logo, double canvasWidth, double barHeight) {
    double v = barHeight * 4 / 5;
    const double width = logo.width;
    const double height = logo.height;
    if (width / 2 >= height) {
        // The height at which the logo spans a sixth of the canvas. A logo of
        // unknown size (0 x 0) gives no number here and keeps 0.8 of the bar.
        const double c = height * (canvasWidth / 6) / width;
        if (c < v)
            v = c;
    }
    return v;
}

LineInfoPtr createSeparatorLine(double barHeight, const QPointF& position) {
    const double u = barHeight / 5;
    const QImage image = WatermarkPainter::renderSeparatorLine(barHeight - 2 * u, u / 12);
    auto line = std::make_shared<LineInfo>();
    line->bytes = ImageUtils::encodePng(image);
    line->width = image.width();
    line->height = image.height();
    line->position = position;
    return line;
}

QFuture<void> initTemplateTextAndLogo(const ImageDetailInfoPtr& photo, const std::optional<CammeraLogo>& logo,
                                      int canvasWidth, int canvasHeight, int barHeight,
                                      const BorderSettingInfo& borderSettings) {
    if (!photo)
        return QtFuture::makeReadyFuture();
    TemplateSettingInfo& settings = photo->templateSettingInfo;
    if (!settings.selectOption || (settings.selectOption->value != FrameKeys::templateBottomNormal &&
                                   settings.selectOption->value != FrameKeys::templateAroundBoder))
        return QtFuture::makeReadyFuture();

    const double W = canvasWidth;
    const double H = canvasHeight;
    const double B = barHeight;
    const double u = B / 5;
    const double barTop = H - B;
    const double row1 = barTop + u + u / 6;
    const double row2 = H - (u + u / 6) - u;
    const double margin = 0.025 * W;

    const TextStyle modelStyle = frameStyle(kBlack, 1.2 * u, true);
    const TextStyle modelAloneStyle = frameStyle(kBlack, 1.4 * u, true);
    const TextStyle infoStyle = frameStyle(kBlack, u, true);
    const TextStyle detailStyle = frameStyle(kDarkGrey, u, false);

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
    const TextStyle brandStyle = frameStyle(kBlack, 1.7 * u, true);
    const double brandRoom = W / 4;
    double logoArea = 0;
    if (logo && logo->value.toLower() == QStringLiteral("others")) {
        logoArea = widthIn(borderSettings.cameraBrand, brandStyle, brandRoom);
    } else if (logo) {
        // The picture is sized later; its catalog size tells its shape.
        const double v = logoDrawHeight(*logo, W, B);
        logoArea = logo->width > 0 && logo->height > 0 ? v * logo->width / logo->height : v;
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

    const CammeraLogo chosen = *logo;
    const QString cameraBrand = borderSettings.cameraBrand;
    const QPointF linePosition(xr - u, barTop + u);
    // The line parts the logo from the exposure facts; without any facts
    // there is nothing to part.
    const bool withLine = !rightInfo.isEmpty();
    const auto separator = [=]() -> QList<LineInfoPtr> {
        if (!withLine)
            return {};
        return {createSeparatorLine(B, linePosition)};
    };
    QObject* context = RenderThreads::modelContext();

    // The brand printed as text where the logo would be: for the "Others"
    // entry, and for a logo whose picture cannot be used.
    const auto printBrand = [=] {
        TemplateSettingInfo& s = photo->templateSettingInfo;
        s.logoPaintInfoList = {};
        ensureText(s.textWatermarkList, FrameKeys::cameraBrand, cameraBrand, brandRoom, [&] {
            const double width = widthIn(cameraBrand, brandStyle, brandRoom);
            const double height = WatermarkPainter::measureText(cameraBrand, brandStyle).height();
            return std::make_shared<TextWatermark>(FrameKeys::cameraBrand, brandStyle, cameraBrand,
                                                   QPointF(xr - g - width, barTop + (B - height) / 2));
        });
        s.lineInfoList = separator();
    };
    const auto leaveLogoOut = [=](const QString& why) {
        qCWarning(lcWatermarkLayout).noquote()
            << QStringLiteral("The logo %1 is left out of the frame: %2").arg(chosen.value, why);
        printBrand();
    };

    // A custom logo's picture is a file: read it off the UI thread.
    return QtConcurrent::run(RenderThreads::pool(), [chosen] { return ImageUtils::getLogoBytesData(chosen); })
        .then(context,
              [=](const std::optional<QByteArray>& bytes) -> QFuture<void> {
                  // Without a picture file the logo, the line and the brand
                  // text stay as they are.
                  if (!bytes)
                      return QtFuture::makeReadyFuture();
                  if (chosen.value.toLower() == QStringLiteral("others")) {
                      printBrand();
                      return QtFuture::makeReadyFuture();
                  }
                  // A damaged picture costs the frame its logo, not the photo
                  // its export.
                  if (bytes->isEmpty()) {
                      leaveLogoOut(QStringLiteral("its picture cannot be read"));
                      return QtFuture::makeReadyFuture();
                  }
                  const double v = logoDrawHeight(chosen, W, B);
                  return getLogoPaintInfo(chosen, canvasWidth, barHeight)
                      .then(context,
                            [=](const LogoPaintInfoPtr& info) {
                                TemplateSettingInfo& s = photo->templateSettingInfo;
                                removeTextWatermarkByKey(s.textWatermarkList, FrameKeys::cameraBrand);
                                const double drawWidth =
                                    info->height > 0 ? v / info->height * info->width : 0;
                                info->position = QPointF(xr - g - drawWidth, barTop + (B - v) / 2);
                                s.logoPaintInfoList = {info};
                                s.lineInfoList = separator();
                            })
                      .onFailed(context, [=](const RenderError& error) {
                          leaveLogoOut(QString::fromUtf8(error.what()));
                      });
              })
        .unwrap();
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
    const QSizeF brandSize = placed(border.cameraBrand, brandStyle, pairRoom);
    const QSizeF modelSize = placed(border.cameraModel, modelStyle, pairRoom);
    const QSizeF rightInfoSize = placed(rightInfo, smallStyle, lineRoom);
    const QSizeF dateSize = placed(border.shootDateTime, smallStyle, lineRoom);

    const bool showLens = settings.gaussOptionIsDisplayLensParameters;
    const bool showDate = settings.gaussOptionIsShootDateTime;
    const double top = showLens && showDate ? 0.8 * d : 1.5 * d;
    const double k = showLens && showDate ? 0.3 : 0.5;

    const double bandTop = canvasHeight - b;
    const double xBrand = (W - brandSize.width() - modelSize.width() - 1.2 * d) / 2;
    const double xModel = xBrand + brandSize.width() + 1.2 * d;
    const double rowA = top + brandSize.height() + k * d;
    const double rowB = rowA + rightInfoSize.height() + k * d;

    QList<TextWatermarkPtr>& texts = settings.textWatermarkList;
    ensureText(texts, FrameKeys::cameraBrand, border.cameraBrand, pairRoom, [&] {
        return std::make_shared<TextWatermark>(FrameKeys::cameraBrand, brandStyle, border.cameraBrand,
                                               QPointF(xBrand, bandTop + top));
    });
    ensureText(texts, FrameKeys::cameraModel, border.cameraModel, pairRoom, [&] {
        return std::make_shared<TextWatermark>(
            FrameKeys::cameraModel, modelStyle, border.cameraModel,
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

QFuture<LogoPaintInfoPtr> getLogoPaintInfo(const CammeraLogo& logo, int canvasWidth, int barHeight) {
    const double v = logoDrawHeight(logo, canvasWidth, barHeight);
    return QtConcurrent::run(RenderThreads::pool(), [logo, v]() {
        auto info = std::make_shared<LogoPaintInfo>();
        info->logo = logo;
        const std::optional<QByteArray> bytes = ImageUtils::getLogoBytesData(logo);
        if (!bytes || bytes->isEmpty())
            return info;
        const ResizedLogo resized = resizeLogo(*bytes, v);
        info->width = resized.width;
        info->height = resized.height;
        info->standardHeight = resized.height;
        info->bytes = resized.bytes;
        return info;
    });
}

QFuture<LogoPaintInfoPtr> reGenerateLogoInfo(const LogoPaintInfoPtr& logoPaintInfo) {
    const CammeraLogo logo = logoPaintInfo->logo;
    const double drawHeight = logoPaintInfo->standardHeight * logoPaintInfo->scale;
    return QtConcurrent::run(RenderThreads::pool(),
                             [logo, drawHeight]() -> std::optional<ResizedLogo> {
                                 const std::optional<QByteArray> bytes = ImageUtils::getLogoBytesData(logo);
                                 if (!bytes || bytes->isEmpty())
                                     return std::nullopt;
                                 try {
                                     return resizeLogo(*bytes, drawHeight);
                                 } catch (const RenderError& error) {
                                     // The logo keeps the size it has.
                                     qCWarning(lcWatermarkLayout).noquote() << error.what();
                                     return std::nullopt;
                                 }
                             })
        .then(RenderThreads::modelContext(),
              [logoPaintInfo, drawHeight](const std::optional<ResizedLogo>& resized) {
                  // Quick edits of the size start several re-sizings that may end in
                  // any order: only the one for the size now asked for is applied.
                  const bool current = logoPaintInfo->standardHeight * logoPaintInfo->scale == drawHeight;
                  if (resized && current) {
                      logoPaintInfo->width = resized->width;
                      logoPaintInfo->height = resized->height;
                      logoPaintInfo->bytes = resized->bytes;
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
