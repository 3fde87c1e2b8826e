#pragma once

#include <QWidget>

class CommonButton;
class QLabel;

// What the preview shows before the first photo is imported: an outline of a
// framed photo, a line telling how to bring photos in, and a "Select Photo"
// button, centred in whatever space the preview has.
class EmptyPreview : public QWidget {
    Q_OBJECT
public:
    explicit EmptyPreview(QWidget* parent = nullptr);

    // Takes the texts of the current interface language.
    void retranslate();

    QLabel* hintLabel() const { return _hint; }
    CommonButton* selectButton() const { return _select; }

    static constexpr int drawingWidth = 180;
    static constexpr int drawingHeight = 150;

Q_SIGNALS:
    void selectPhotoClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* _drawing;
    QLabel* _hint;
    CommonButton* _select;
};
