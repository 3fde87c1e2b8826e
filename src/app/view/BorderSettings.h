#pragma once

#include <QWidget>

class PhotoService;

// The border settings panel: the logo, the frame texts, the custom texts and
// their style editor for the current photo.
class BorderSettings : public QWidget {
    Q_OBJECT
public:
    explicit BorderSettings(PhotoService& service, QWidget* parent = nullptr);

private:
    PhotoService& _service;
};
