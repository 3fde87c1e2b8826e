/*
 * Declares the photo list widget, which holds the photo service by reference.
 */
#pragma once

#include <QWidget>

class PhotoService;

class PhotoList : public QWidget {
    Q_OBJECT
public:
    explicit PhotoList(PhotoService& service, QWidget* parent = nullptr);

private:
    PhotoService& _service;
};
