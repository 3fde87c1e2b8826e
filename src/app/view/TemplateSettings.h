#pragma once

#include <QWidget>

class PhotoService;

// The template settings panel: which frame template the current photo uses,
// the template's display options, and applying them to every other photo.
class TemplateSettings : public QWidget {
    Q_OBJECT
public:
    explicit TemplateSettings(PhotoService& service, QWidget* parent = nullptr);

private:
    PhotoService& _service;
};
