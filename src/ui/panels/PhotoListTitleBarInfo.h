#pragma once

#include <QWidget>

class PhotoService;
class QLabel;

// After the photo strip's title: how many photos there are, which one is
// shown and its file name. Hidden while there is no photo or no selection.
class PhotoListTitleBarInfo : public QWidget {
    Q_OBJECT
public:
    explicit PhotoListTitleBarInfo(PhotoService& service, QWidget* parent = nullptr);

    QString text() const;

private:
    void refresh();

    PhotoService& _service;
    QLabel* _label;
};
