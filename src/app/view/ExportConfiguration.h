/*
 * Declares a widget that keeps a reference to the shared photo service.
 */
#pragma once

#include <QWidget>

class PhotoService;

class ExportConfiguration : public QWidget {
    Q_OBJECT
public:
    explicit ExportConfiguration(PhotoService& service, QWidget* parent = nullptr);

private:
    PhotoService& _service;
};
