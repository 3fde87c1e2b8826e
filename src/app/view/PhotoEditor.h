#pragma once

#include <QWidget>

class PhotoService;

// The main preview: the framed photo with its texts, logo and line, which the
// user selects and drags.
class PhotoEditor : public QWidget {
    Q_OBJECT
public:
    explicit PhotoEditor(PhotoService& service, QWidget* parent = nullptr);
    ~PhotoEditor() override;

private:
    PhotoService& _service;
};
