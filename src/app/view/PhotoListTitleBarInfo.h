/*
 * Declares the photo list title bar widget, which holds the photo service by reference.
 */
#pragma once

#include <QWidget>

class PhotoService;

class PhotoListTitleBarInfo : public QWidget {
    Q_OBJECT
public:
    explicit PhotoListTitleBarInfo(PhotoService& service, QWidget* parent = nullptr);

private:
    PhotoService& _service;
};
