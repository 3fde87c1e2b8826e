/*
 * Shows one label after the photo strip's title: a short-lived note on the last addition, or else
 * the current photo's position, the photo count and its file name. showAdded() stores the counts
 * and starts a single-shot timer; while that timer runs, refresh() shows the note, and when it
 * times out refresh() falls back to the position text. The service's changed signal also calls
 * refresh(), which hides the widget when there are no photos or no current one.
 */
#include "ui/panels/PhotoListTitleBarInfo.h"

#include "core/i18n/S.h"
#include "core/photos/PhotoViews.h"
#include "ui/widgets/InterfaceTextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

PhotoListTitleBarInfo::PhotoListTitleBarInfo(PhotoViews& service, QWidget* parent)
    : QWidget(parent), _service(service) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 0, 0);
    layout->setSpacing(0);
    _label = new QLabel(this);
    InterfaceTextStyle::detaultButtonTextStyle.applyTo(_label);
    layout->addWidget(_label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    _noteTimer = new QTimer(this);
    _noteTimer->setSingleShot(true);
    _noteTimer->setInterval(addedNoteMs);
    connect(_noteTimer, &QTimer::timeout, this, &PhotoListTitleBarInfo::refresh);
    connect(&_service, &PhotoViews::changed, this, &PhotoListTitleBarInfo::refresh);
    connect(&_service, &PhotoViews::photosAdded, this, &PhotoListTitleBarInfo::showAdded);
    refresh();
}

void PhotoListTitleBarInfo::showAdded(int added, int alreadyThere) {
    _added = added;
    _alreadyThere = alreadyThere;
    _noteTimer->start();
    refresh();
}

QString PhotoListTitleBarInfo::text() const {
    // Empty while the widget is hidden, even though the label keeps its last text.
    return isHidden() ? QString() : _label->text();
}

void PhotoListTitleBarInfo::refresh() {
    // The note wins over any change while the timer runs; a new addition restarts the full
    // interval.
    if (_noteTimer->isActive()) {
        const QString note = S::current().messagePhotosAdded(_added, _alreadyThere);
        // setText only runs when the text differs, so repeated refreshes leave an unchanged label
        // alone.
        if (_label->text() != note)
            _label->setText(note);
        setVisible(true);
        return;
    }
    const int count = int(_service.imageList().size());
    const ImageDetailInfoPtr selected = _service.getSelectItem();
    if (count < 1 || !selected) {
        setVisible(false);
        return;
    }
    // selectFileIndex is 0-based and the text is 1-based; a negative index is shown as 1. Example:
    // index 2 of 5 photos gives position 3.
    const int position = std::max(_service.selectFileIndex(), 0) + 1;
    const QString text = S::current().imageListInfo(count, position, selected->basicEntity.fileName);
    if (_label->text() != text)
        _label->setText(text);
    setVisible(true);
}
