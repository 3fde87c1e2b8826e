#pragma once

#include "core/photos/ImageDetailInfo.h"
#include "core/render/PreviewFrame.h"

#include <QFuture>
#include <QObject>
#include <QSize>
#include <QSizeF>

#include <exception>
#include <functional>
#include <optional>

// Renders the selected photo's preview for its owner (the photo service): the picture of
// its frame (or, with the frame switched off, of the photo alone) and the
// layout of its texts, logo and line. The picture is drawn at the resolution
// the view needs, not at the frame's size: at once from the import's
// thumbnail, then sharp at about twice the view's pixels, sharper still in
// the background when the view zooms in beyond what it holds. The texts,
// logo and line stay in frame pixels; the export never takes this path.
//
// Renders are numbered; only the newest one started may set the preview
// picture, so a slow render of an earlier photo never replaces the photo the
// user selected last.
//
// Call on the UI thread. Reading and decoding run on RenderThreads::pool();
// every result comes back on RenderThreads::uiContext(), where alone the
// service's state changes.
class PreviewRenderer : public QObject {
    Q_OBJECT
public:
    // What the renderer asks of its owner. Each is asked anew at every
    // render, so a render always follows the current photo and settings.
    struct Owner {
        // The photo to show; null: none.
        std::function<ImageDetailInfoPtr()> photo;
        // Someone looks at the preview (the batch program has none).
        std::function<bool()> enabled;
        // The frame is shown (else the photo alone).
        std::function<bool()> framed;
        // The canvas ratio of the export; empty: the frame's own shape.
        std::function<QSize()> canvasRatio;
        // The views refresh from the picture.
        std::function<void()> notify;
    };
    // `picture` is where the preview picture goes; it lives with `parent`.
    PreviewRenderer(std::optional<PreviewImage>& picture, Owner owner, QObject* parent);

    // Renders the selected photo and tells the views when done. With
    // refreshWatermark only the components are laid out again; the preview
    // keeps its picture. Completes on the UI thread once the sharp picture is
    // set, also when the render failed (the preview then keeps what it
    // shows).
    QFuture<void> render(bool refreshWatermark);
    // No preview picture, and none from a render still under way.
    void clear();
    // The photo's file changed on disk: the next render draws its picture
    // anew; until then the old one stays on screen.
    void forgetPicture() { _shown.reset(); }
    // A render (composition or layout) is under way.
    bool rendering() const { return _running > 0; }

    // The view's size in device pixels: a frame's first sharp picture is
    // drawn at about twice what fits into it.
    void setViewPixels(const QSizeF& pixels) { _viewPixels = pixels; }
    // The view shows the frame at `scale` device pixels per frame pixel: when
    // the picture holds fewer, a sharper one is rendered in the background.
    void showScale(double scale);

private:
    quint64 startTicket() { return ++_latest; }
    bool isLatest(quint64 ticket) const { return ticket == _latest; }
    QFuture<PreviewImage> renderSharp(const PreviewShape& shape, double scale) const;
    void show(const PreviewShape& shape, const PreviewImage& image);
    void sharpen();
    // The ends of a render that sets nothing: one render less under way, and
    // a failure logged (the preview keeps what it shows).
    std::function<void(const std::exception&)> whenFailed(const QString& file);
    std::function<void()> whenCanceled();

    std::optional<PreviewImage>& _picture;
    Owner _owner;
    quint64 _latest = 0;
    int _running = 0;
    QSizeF _viewPixels;
    // What the preview picture shows.
    std::optional<PreviewShape> _shown;
    // The scale the view last asked for.
    double _wantedScale = 0;
};
