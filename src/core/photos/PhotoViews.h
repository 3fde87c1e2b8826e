#pragma once

#include "core/photos/ImageDetailInfo.h"
#include "core/render/PreviewFrame.h"

#include <QList>
#include <QLocale>
#include <QObject>

#include <optional>

class PreviewRenderer;

// What the views read of the running program and the notification they
// refresh on: the photos, the current one, the preview picture. The photo
// service is the one implementation; a view that only shows things takes
// this, so it does not depend on the service's import, export and editing.
class PhotoViews : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The photos in the order they were added.
    virtual const QList<PhotoPtr>& imageList() const = 0;
    // The current photo's place in the set; -1: none.
    virtual int selectFileIndex() const = 0;
    // The current photo: the one the preview shows and the panels edit.
    virtual ImageDetailInfoPtr getSelectItem() const = 0;

    // The interface locale as set (at first the system's), and the one the
    // interface shows: that one, or English for a language it has no
    // texts in.
    virtual QLocale systemLocale() const = 0;
    virtual QLocale getLocale() const = 0;

    // The picture of the selected photo's frame the preview shows, drawn at
    // the resolution the view needs (PreviewRenderer).
    std::optional<PreviewImage> previewImage;
    // The render path of the preview (the view tells it its size and zoom).
    virtual PreviewRenderer& previewRenderer() = 0;
    // A render of the current photo (composition or layout) is under way.
    virtual bool rendering() const = 0;

    // "Notify observers": every observing view refreshes (changed()). A
    // notification asked for while one is being delivered does not run
    // inside it: it follows once every view has finished refreshing, so no
    // view's refresh is ever entered again from within itself.
    virtual void notifyListeners() = 0;

Q_SIGNALS:
    void changed();
    void refreshCounterChanged(int value);
    // A choice of photos was added to the set: `added` new ones, and
    // `alreadyThere` that were in it already.
    void photosAdded(int added, int alreadyThere);
};
