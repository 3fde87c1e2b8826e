#pragma once

#include <QWidget>

class PhotoService;

class BasicInfo : public QWidget {
    Q_OBJECT
public:
    explicit BasicInfo(PhotoService& service, QWidget* parent = nullptr);

private:
    PhotoService& _service;
};
