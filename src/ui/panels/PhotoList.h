#pragma once

#include <QWidget>

class PhotoService;
class QListView;
class QMenu;
class ScrollWidget;
class PhotoListModel;

// The photo strip: one tile per imported photo with its thumbnail ("Loading"
// until the thumbnail exists), the photo on screen highlighted; a click on a
// tile shows that photo. Ctrl+click and Shift+click choose several photos,
// which Delete or the context menu's "Remove from list" take out of the set
// ("Clear list" takes all); each is one undoable step. Tiles are painted
// only as they scroll into view.
class PhotoList : public QWidget {
    Q_OBJECT
public:
    explicit PhotoList(PhotoService& service, QWidget* parent = nullptr);

    QListView* listView() const { return _view; }
    ScrollWidget* scrollWidget() const { return _scroll; }
    // The rectangle of tile i in this widget's coordinates (empty if none).
    QRect tileRect(int index) const;

    // The photos chosen in the strip (Ctrl+click, Shift+click), else the one
    // on screen.
    QList<int> chosenRows() const;
    // Takes the chosen photos out of the set.
    void removeChosen();
    void clearList();
    // The context menu for a click at `pos` (the list's viewport
    // coordinates); a tile clicked outside the chosen ones becomes the only
    // one chosen.
    QMenu* contextMenuAt(const QPoint& pos);

    static constexpr int tileWidth = 120;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void photosChanged();
    void updateTileSize();

    PhotoService& _service;
    // Of the last press on a tile: Ctrl and Shift choose instead of showing.
    Qt::KeyboardModifiers _pressModifiers;
    PhotoListModel* _model;
    QListView* _view;
    ScrollWidget* _scroll;
};
