/*
 * Declares a widget holding a reference to the shared photo service.
 */
#pragma once

#include <QWidget>

class PhotoService;

class AppHomePage : public QWidget {
    Q_OBJECT
public:
    explicit AppHomePage(PhotoService& service, QWidget* parent = nullptr);

private:
    PhotoService& _service;
};
