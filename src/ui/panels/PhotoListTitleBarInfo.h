#pragma once

#include <QWidget>

class PhotoViews;
class QLabel;
class QTimer;

// After the photo strip's title: how many photos there are, which one is
// shown and its file name. Hidden while there is no photo or no selection.
// For a few seconds after photos were added it says how many were added and
// how many were in the set already.
class PhotoListTitleBarInfo : public QWidget {
    Q_OBJECT
public:
    explicit PhotoListTitleBarInfo(PhotoViews& service, QWidget* parent = nullptr);

    QString text() const;
    // How long the count of an addition stays.
    static constexpr int addedNoteMs = 6000;

private:
    void refresh();
    void showAdded(int added, int alreadyThere);

    PhotoViews& _service;
    QLabel* _label;
    QTimer* _noteTimer;
    int _added = 0;
    int _alreadyThere = 0;
};
