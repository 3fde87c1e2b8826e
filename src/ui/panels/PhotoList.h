#pragma once

#include <QWidget>

class PhotoService;
class QListView;
class ScrollWidget;
class PhotoListModel;

// The photo strip: one tile per imported photo with its thumbnail ("Loading"
// until the thumbnail exists), the selected photo highlighted; a click on a
// tile selects that photo. Tiles are painted only as they scroll into view.
class PhotoList : public QWidget {
    Q_OBJECT
public:
    explicit PhotoList(PhotoService& service, QWidget* parent = nullptr);

    QListView* listView() const { return _view; }
    ScrollWidget* scrollWidget() const { return _scroll; }
    // The rectangle of tile i in this widget's coordinates (empty if none).
    QRect tileRect(int index) const;

    static constexpr int tileWidth = 120;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void updateTileSize();

    PhotoService& _service;
    PhotoListModel* _model;
    QListView* _view;
    ScrollWidget* _scroll;
};
