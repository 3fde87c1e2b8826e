#pragma once

#include <QDialog>

class PhotoService;

class BasicSettingDialog : public QDialog {
    Q_OBJECT
public:
    explicit BasicSettingDialog(PhotoService& service, QWidget* parent = nullptr);

private:
    PhotoService& _service;
};
