#pragma once

#include "common/PromptIcon.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class CommonButton;
class IconWithHoverEffect;
class QFrame;
class QLabel;

// The fixed-size prompt dialog: a 350 x 150 dark box with a title bar and
// close icon, the content in the middle and the buttons at the bottom right.
// The buttons only call their actions; the actions close the dialog (e.g.
// with done()). The close icon, Escape and a click outside the box close it
// with result 0 without calling either action.
//
// With a parent the dialog covers the parent's window as an overlay (so a
// click beside the box is seen); without one it is a window of its own.
class BaseDialog : public QDialog {
    Q_OBJECT
public:
    // buttonMode 1: "Confirm" then "Cancel"; 2: "Confirm" alone; other: none.
    // A button without an action is disabled. The content is owned.
    BaseDialog(QWidget* content, const QString& title, int buttonMode, std::function<void()> onConfirm,
               std::function<void()> onCancel = {}, QWidget* parent = nullptr);
    ~BaseDialog() override;

    // The usual content: an optional info or warning icon (16), a gap of 5 and
    // the message in the title style, centred.
    static QWidget* messageContent(const QString& message, PromptIcon icon = PromptIcon::None);

    CommonButton* confirmButton() const { return _confirm; }
    CommonButton* cancelButton() const { return _cancel; }
    IconWithHoverEffect* closeIcon() const { return _close; }
    QLabel* titleLabel() const { return _title; }
    QWidget* content() const { return _content; }
    QFrame* box() const { return _box; }

    static constexpr int dialogWidth = 350;
    static constexpr int dialogHeight = 150;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void coverWindow();

    QPointer<QWidget> _window;
    QFrame* _box;
    QLabel* _title;
    QWidget* _content;
    IconWithHoverEffect* _close;
    CommonButton* _confirm = nullptr;
    CommonButton* _cancel = nullptr;
    std::function<void()> _onConfirm;
    std::function<void()> _onCancel;
};
