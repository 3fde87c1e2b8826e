/*
 * Shows the service's photos as one horizontal, non-wrapping strip of tiles. The list model keeps
 * only a row count, which it moves toward the service's list on sync(), and reads each photo's
 * record from the service when a tile is painted; the delegate paints a tile from that record and
 * from the model's cache of decoded thumbnails. Two selections are kept apart: the service's
 * selectFileIndex is the photo on screen, and the view's own selection holds the photos chosen for
 * removal. The service's changed signal runs refresh(), which drops stale cache entries, syncs the
 * rows and repaints, while event filters adapt the tile height and catch Delete.
 */
#include "ui/panels/PhotoList.h"

#include "core/i18n/S.h"
#include "core/photos/PhotoService.h"
#include "ui/widgets/CommonColors.h"
#include "ui/widgets/InterfaceTextStyle.h"
#include "ui/widgets/ScrollWidget.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QListView>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPhotoList, "PhotoList")

// The service's photos as rows; tiles read their record when painted.
class PhotoListModel : public QAbstractListModel {
public:
    explicit PhotoListModel(PhotoService& service, QObject* parent)
        : QAbstractListModel(parent), _service(service) {}

    // A flat list, so a valid parent has no children; _rows is the count last announced by sync(),
    // not read live from the service, so the view only sees changes sync() reports.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : _rows; }
    // Only the tooltip role is answered; everything the tile shows comes from the delegate's
    // paint().
    QVariant data(const QModelIndex& index, int role) const override {
        // An unreadable photo's tile tells why when the pointer rests on it.
        if (role != Qt::ToolTipRole)
            return {};
        const ImageDetailInfoPtr record = _service.getItem(index.row());
        // No tooltip when there is no record for the row or its thumbnail is readable.
        if (!record || !record->thumbnail.unreadable())
            return {};
        // The tooltip's first line is the file name; the second is the unreadable message and the
        // decoder's error text after a colon.
        return QStringLiteral("%1\n%2: %3")
            .arg(QFileInfo(record->file).fileName(), S::current().messagePhotoUnreadable(),
                 record->thumbnail.error.text());
    }

    PhotoService& service() const { return _service; }

    // Follows the service's list without a reset, so the strip keeps its
    // scroll position (bounded by the new extent). Rows name places, not
    // photos: after photos came or went, every tile is painted again.
    void sync() {
        const int count = int(_service.imageList().size());
        // Example: with 3 rows and 5 photos, rows 3 to 4 are inserted; with 5 rows and 2 photos,
        // rows 2 to 4 are removed. The view keeps its scroll state because there is no model
        // reset.
        if (count > _rows) {
            beginInsertRows({}, _rows, count - 1);
            _rows = count;
            endInsertRows();
        } else if (count < _rows) {
            beginRemoveRows({}, count, _rows - 1);
            _rows = count;
            endRemoveRows();
        }
        // Rows are positions, so after a removal in the middle every later row shows a different
        // photo; marking all rows changed makes each tile repaint.
        if (_rows > 0)
            Q_EMIT dataChanged(index(0), index(_rows - 1));
    }

    // The decoded thumbnail of a record, decoded once per thumbnail.
    QPixmap thumbnail(const ImageDetailInfoPtr& record) const {
        // With no thumbnail bytes yet the result is a null pixmap and no cache entry is made,
        // which the delegate paints as "Loading".
        if (!record || record->thumbnail.bytes.isEmpty())
            return {};
        const QByteArray& bytes = record->thumbnail.bytes;
        // The cache is keyed by the record's address; operator[] creates an empty entry on the
        // first lookup of a record.
        Cached& cached = _cache[record.get()];
        // The bytes are decoded again only when the record's buffer is a different one or has a
        // different size; the same buffer reuses the pixmap. If loadFromData fails, the null
        // pixmap stays cached until the bytes change.
        if (cached.source.constData() != bytes.constData() || cached.source.size() != bytes.size()) {
            cached.source = bytes;
            cached.pixmap = QPixmap();
            cached.pixmap.loadFromData(bytes);
        }
        return cached.pixmap;
    }

    // Erases the cache entries of records that are no longer in the service's list, so the cache
    // holds at most one entry per live record; refresh() runs it before sync().
    void dropStaleThumbnails() {
        QSet<const ImageDetailInfo*> live;
        for (const ImageDetailInfoPtr& record : _service.imageList())
            live.insert(record.get());
        for (auto it = _cache.begin(); it != _cache.end();) {
            if (live.contains(it.key()))
                ++it;
            else
                it = _cache.erase(it);
        }
    }

private:
    struct Cached {
        QByteArray source;
        QPixmap pixmap;
    };
    PhotoService& _service;
    int _rows = 0;
    // Mutable because thumbnail() is const and called from the delegate's const paint().
    mutable QHash<const ImageDetailInfo*, Cached> _cache;
};

namespace {

// The background of the photo on screen; it wins over the chosen colour when a tile is both.
const QColor selectedBackground(0xD2, 0xD2, 0xD2);
const QColor tileBackground(0x5A, 0x5F, 0x66);
// A photo chosen for removal, not the one on screen.
const QColor chosenBackground(0x8A, 0x91, 0x9A);
const QColor tileBorder(0x1E, 0x1E, 0x1E);

class TileDelegate : public QStyledItemDelegate {
public:
    TileDelegate(PhotoListModel& model, QObject* parent) : QStyledItemDelegate(parent), _model(model) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        PhotoService& service = _model.service();
        // "selected" means the service's current photo and "chosen" means the view's selection
        // state; the background is picked in that order of priority.
        const bool selected = index.row() == service.selectFileIndex();
        const bool chosen = option.state.testFlag(QStyle::State_Selected);
        const QRect outer = option.rect;
        p->save();
        p->fillRect(outer, selected ? selectedBackground : chosen ? chosenBackground : tileBackground);
        // 2-wide border drawn inside the tile.
        p->setPen(QPen(tileBorder, 2));
        p->setBrush(Qt::NoBrush);
        // The rectangle is inset by half the pen width, so the 2-wide pen, centred on the outline,
        // lies entirely inside the tile.
        p->drawRect(QRectF(outer).adjusted(1, 1, -1, -1));

        // The 5-pixel inset keeps the content clear of the border.
        const QRect box = outer.adjusted(5, 5, -5, -5);
        const ImageDetailInfoPtr record = service.getItem(index.row());
        const QPixmap thumb = _model.thumbnail(record);
        // An unreadable photo gets the broken mark even if a pixmap exists; on the light on-screen
        // background the mark is drawn in the tile grey so it stays visible.
        if (record && record->thumbnail.unreadable()) {
            paintUnreadable(p, box, selected ? tileBackground : CommonColors::lightText);
        } else if (thumb.isNull()) {
            p->setFont(InterfaceTextStyle{12, QColor()}.font());
            p->setPen(CommonColors::lightText);
            p->drawText(box, Qt::AlignCenter, S::current().loading());
        } else {
            // The picture fits entirely (aspect kept) inside the box, with the
            // selected photo's white border round it.
            const int frame = selected ? 3 : 0;
            // Example: a 120×135 tile gives a 110×125 box; with the 3-wide frame the room is
            // 104×119, so a 300×200 thumbnail scales to 104×69 and is centred in the box.
            const QSize room = box.size() - QSize(2 * frame, 2 * frame);
            const QSize fitted = thumb.size().scaled(room, Qt::KeepAspectRatio);
            QRect picture(QPoint(0, 0), fitted);
            picture.moveCenter(box.center());
            p->setRenderHint(QPainter::SmoothPixmapTransform);
            // A transparent photo (PNG, WebP) on the light background the
            // frame will lay it on, not on the tile's grey.
            if (thumb.hasAlphaChannel())
                p->fillRect(picture, Qt::white);
            p->drawPixmap(picture, thumb);
            if (selected) {
                p->setPen(QPen(Qt::white, frame, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                // The pen is centred on the outline, so growing the rectangle by half the pen
                // width puts the whole border outside the picture, inside the margin that the room
                // kept free.
                p->drawRect(QRectF(picture).adjusted(-frame / 2.0, -frame / 2.0, frame / 2.0, frame / 2.0));
            }
        }
        p->restore();
    }

    // One size for every row; the view is set to uniform item sizes, so this is read once per
    // layout.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return tileSize; }

    // A broken picture (a frame split by a jagged crack) over "Unreadable".
    static void paintUnreadable(QPainter* p, const QRect& box, const QColor& colour) {
        // A 36×30 mark centred horizontally and set above the box centre (from 26 above it to 4
        // below), leaving room for the label that starts 6 pixels below it.
        const QRectF mark(box.center().x() - 18, box.center().y() - 26, 36, 30);
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p->setBrush(Qt::NoBrush);
        // The crack is four points zigzagging from the mark's top edge to its bottom edge near the
        // middle.
        const QPolygonF crack(
            {QPointF(mark.center().x() + 2, mark.top()), QPointF(mark.center().x() - 4, mark.top() + 10),
             QPointF(mark.center().x() + 4, mark.top() + 18), QPointF(mark.center().x() - 2, mark.bottom())});
        // Each half runs from the crack's top point to two corners and on to the crack's bottom
        // point, then back up through the inner crack points, shifted 3 pixels off the crack; the
        // halves are therefore 6 pixels apart along the crack.
        QPolygonF left(
            {crack[0] - QPointF(3, 0), mark.topLeft(), mark.bottomLeft(), crack[3] - QPointF(3, 0)});
        for (int i = 2; i >= 1; --i)
            left << crack[i] - QPointF(3, 0);
        QPolygonF right(
            {crack[0] + QPointF(3, 0), mark.topRight(), mark.bottomRight(), crack[3] + QPointF(3, 0)});
        for (int i = 2; i >= 1; --i)
            right << crack[i] + QPointF(3, 0);
        p->drawPolygon(left);
        p->drawPolygon(right);
        p->setFont(InterfaceTextStyle{12, QColor()}.font());
        p->drawText(QRect(box.left(), int(mark.bottom()) + 6, box.width(), 20),
                    Qt::AlignHCenter | Qt::AlignTop, S::current().labelUnreadable());
    }

    // Public so that PhotoList::updateTileSize can change the height; 135 applies only until the
    // first viewport resize.
    QSize tileSize{PhotoList::tileWidth, 135};

private:
    PhotoListModel& _model;
};

} // namespace

PhotoList::PhotoList(PhotoService& service, QWidget* parent) : QWidget(parent), _service(service) {
    _model = new PhotoListModel(_service, this);
    _view = new QListView;
    _view->setModel(_model);
    _view->setItemDelegate(new TileDelegate(*_model, _view));
    _view->setFlow(QListView::LeftToRight);
    _view->setWrapping(false);
    _view->setUniformItemSizes(true);
    _view->setSpacing(0);
    _view->setFrameShape(QFrame::NoFrame);
    // Extended selection gives Ctrl and Shift clicks their usual meaning; the clicked handler
    // keeps such clicks from changing the photo on screen.
    _view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    _view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click gives the strip the keys: Delete then removes photos.
    _view->setFocusPolicy(Qt::ClickFocus);
    _view->setContextMenuPolicy(Qt::CustomContextMenu);
    _view->setMouseTracking(false);
    _view->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    _view->viewport()->setAutoFillBackground(false);
    // The viewport is filtered for resizes and mouse presses, and the view itself for key presses;
    // eventFilter tells the two apart by the watched object.
    _view->viewport()->installEventFilter(this);
    _view->installEventFilter(this);
    // clicked follows the press on the same tile, so _pressModifiers holds this click's modifiers
    // when the handler runs.
    connect(_view, &QListView::clicked, this, [this](const QModelIndex& index) {
        // Ctrl and Shift choose photos; the one on screen stays.
        if (index.isValid() && !(_pressModifiers & (Qt::ControlModifier | Qt::ShiftModifier)))
            _service.setSelectFileIndex(index.row());
    });
    connect(_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // A new menu is built for each request and deleted after exec() returns.
        QMenu* menu = contextMenuAt(pos);
        menu->exec(_view->viewport()->mapToGlobal(pos));
        menu->deleteLater();
    });

    _scroll = new ScrollWidget(_view, Qt::Horizontal, true, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_scroll);

    // The service's changed signal refreshes the strip; photosChanged also clears the chosen rows
    // first.
    connect(&_service, &PhotoService::changed, this, &PhotoList::refresh);
    connect(&_service.photoSet(), &PhotoSet::photosChanged, this, &PhotoList::photosChanged);
    connect(&_service.photoSet(), &PhotoSet::currentChanged, this, [this] {
        // A single chosen photo is the one on screen: the arrow keys take it
        // along. Several chosen photos stay chosen.
        if (_view->selectionModel()->selectedIndexes().size() <= 1)
            _view->clearSelection();
        _view->viewport()->update();
    });
    // The first refresh brings the empty model up to the photos already in the service.
    refresh();
}

void PhotoList::photosChanged() {
    // The chosen rows named photos that may have moved or gone.
    _view->clearSelection();
    refresh();
}

QList<int> PhotoList::chosenRows() const {
    QList<int> rows;
    for (const QModelIndex& index : _view->selectionModel()->selectedIndexes())
        rows << index.row();
    // selectedIndexes() has no defined order, so the rows are sorted ascending.
    std::sort(rows.begin(), rows.end());
    // With nothing chosen the photo on screen is used; with no photo on screen either (a negative
    // index) the list is empty.
    if (rows.isEmpty() && _service.selectFileIndex() >= 0)
        rows << _service.selectFileIndex();
    return rows;
}

void PhotoList::removeChosen() {
    QList<PhotoPtr> photos;
    // Every row is turned into a photo handle before anything is removed, so all of them go in one
    // removePhotos call and no index shifts midway; a row without a photo is skipped.
    for (int row : chosenRows()) {
        if (const PhotoPtr photo = _service.getItem(row))
            photos << photo;
    }
    if (!photos.isEmpty()) {
        qCDebug(lcPhotoList).noquote() << QStringLiteral("Remove %1 photos from the list").arg(photos.size());
        _service.removePhotos(photos);
    }
}

void PhotoList::clearList() {
    qCDebug(lcPhotoList) << "Clear the list";
    _service.clearPhotos();
}

QMenu* PhotoList::contextMenuAt(const QPoint& pos) {
    const QModelIndex index = _view->indexAt(pos);
    // A right-click on a tile outside the chosen ones makes it the only chosen one; on a chosen
    // tile the selection is kept, and on empty space it stays as it was.
    if (index.isValid() && !_view->selectionModel()->isSelected(index))
        _view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    const S& s = S::current();
    auto* menu = new QMenu(this);
    QAction* remove = menu->addAction(s.removeFromList(), this, &PhotoList::removeChosen);
    // The Delete key is shown beside the entry; the key press itself is handled by eventFilter on
    // the view.
    remove->setShortcut(QKeySequence::Delete);
    remove->setEnabled(!chosenRows().isEmpty());
    menu->addSeparator();
    QAction* clear = menu->addAction(s.clearList(), this, &PhotoList::clearList);
    clear->setEnabled(!_service.imageList().isEmpty());
    return menu;
}

void PhotoList::refresh() {
    // Stale cache entries go before the rows are synced and the viewport repaints.
    _model->dropStaleThumbnails();
    _model->sync();
    _view->viewport()->update();
}

bool PhotoList::eventFilter(QObject* watched, QEvent* event) {
    // Tiles are as high as the strip.
    if (watched == _view->viewport() && event->type() == QEvent::Resize)
        updateTileSize();
    // Recorded at press time for the clicked handler, which only runs after the release.
    if (watched == _view->viewport() && event->type() == QEvent::MouseButtonPress)
        _pressModifiers = static_cast<QMouseEvent*>(event)->modifiers();
    if (watched == _view && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Delete or Backspace, not auto-repeated, so holding the key removes once, and with no
        // modifier other than the keypad one, so the keypad's Delete works too.
        if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) && !key->isAutoRepeat() &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            removeChosen();
            // Returning true consumes the key, so the view does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PhotoList::updateTileSize() {
    auto* delegate = static_cast<TileDelegate*>(_view->itemDelegate());
    // The height is at least 1, so a zero-height viewport never gives an empty size hint.
    const QSize size(tileWidth, std::max(1, _view->viewport()->height()));
    // Only a real change re-lays the items, as doItemsLayout() recomputes every item's position.
    if (delegate->tileSize != size) {
        delegate->tileSize = size;
        _view->doItemsLayout();
    }
}

QRect PhotoList::tileRect(int index) const {
    const QRect rect = _view->visualRect(_model->index(index));
    // visualRect() is invalid for a row that does not exist, and then the result is an empty
    // rectangle.
    if (!rect.isValid())
        return {};
    // visualRect() is in viewport coordinates; only the top-left is mapped because the size does
    // not change between the two.
    return QRect(_view->viewport()->mapTo(this, rect.topLeft()), rect.size());
}
