#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QPoint>
#include <QSize>
#include <QString>

// The library's exports called directly, with the returned memory copied and
// released at once. `infoIsObject` / `errorPresent` record what the contract
// promises about the text cells on every call.
namespace native {

struct Result {
    QByteArray bytes;
    int32_t length = -1;
    bool nullWithLengthZero = false; // the failure form: NULL and length 0
    bool errorPresent = false;
    QString error;
    bool infoIsObject = false;
    QJsonObject info;
};

Result compress(const QByteArray& input, uint32_t width, uint32_t height, int quality);
Result composite(const QByteArray& base, const QByteArray& overlay, int canvasWidth, int canvasHeight,
                 int originX, int originY, int overlayX = 0, int overlayY = 0);
Result blurShadow(const QByteArray& photo, int left, int top, int right, int bottom, int shadow1, int shadow2,
                  float blur);
Result composeExport(const QByteArray& base, const QByteArray& overlay, int canvasWidth, int canvasHeight,
                     int originX, int originY, int overlayX, int overlayY, int quality, int longEdge);
// The frame of a blurred export: margins, shadow and blur as blurShadow.
struct BlurredFrame {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int shadow1 = 0;
    int shadow2 = 0;
    float blur = 0;
};
Result composeBlurred(const QByteArray& photo, const QByteArray& overlay, const BlurredFrame& frame,
                      int overlayX, int overlayY, int quality, int longEdge);
// composeFramedExport and composeBlurredFramedExport; the report lands in
// `info` (infoIsObject: the report cell held a JSON object).
Result composeFramed(const QByteArray& photo, const QByteArray& overlay, QSize canvas, QPoint photoAt,
                     QPoint overlayAt, int quality, int longEdge, int flags);
Result composeBlurredFramed(const QByteArray& photo, const QByteArray& overlay, const BlurredFrame& frame,
                            QPoint overlayAt, int quality, int longEdge, int flags);
Result blurred(const QByteArray& input, float blur, float scale);
Result autoRotate(const QByteArray& input);
QString exifText(const QByteArray& input);

} // namespace native
