#pragma once

#include "model/ImageDetailInfo.h"

#include <QFuture>
#include <QObject>

class PhotoService;

// Renders the selected photo's preview for the photo service: the framed
// image (or, with the frame switched off, the photo itself) and the layout of
// its texts, logo and line. Renders are numbered; only the newest one started
// may set the preview image, so a slow render of an earlier photo never
// replaces the photo the user selected last.
//
// Call on the UI thread. Reading and decoding run on RenderThreads::pool();
// every result comes back on RenderThreads::uiContext(), where alone the
// service's state changes.
class PreviewRenderer : public QObject {
    Q_OBJECT
public:
    explicit PreviewRenderer(PhotoService& service);

    // Renders the selected photo and tells the views when done. With
    // refreshWatermark only the components are laid out again; the preview
    // keeps its image. Completes on the UI thread, also when the render failed
    // (the preview then keeps what it shows).
    QFuture<void> render(bool refreshWatermark);
    // No preview image, and none from a render still under way.
    void clear();
    // A render (composition or layout) is under way.
    bool rendering() const { return _running > 0; }

private:
    quint64 startTicket() { return ++_latest; }
    bool isLatest(quint64 ticket) const { return ticket == _latest; }

    PhotoService& _service;
    quint64 _latest = 0;
    int _running = 0;
};
