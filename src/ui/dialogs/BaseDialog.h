#pragma once

#include "ui/widgets/PromptIcon.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class CommonButton;
class IconWithHoverEffect;
class QFrame;
class QLabel;
class QScrollArea;

// The prompt dialog: a dark box 350 wide and 150 high with a title bar and
// close icon, the content in the middle and the buttons at the bottom right.
// A prompt whose message needs more room grows in height (setFitToContent),
// up to 60 % of its window, and scrolls beyond that.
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

    // Grow the box in height to fit the content when it is shown, keeping its
    // width; a content taller than 60 % of the window scrolls.
    void setFitToContent(bool fit) { _fitToContent = fit; }
    // The scroll area round a content too tall for the box, or null.
    QScrollArea* scrollArea() const { return _scroll; }

    CommonButton* confirmButton() const { return _confirm; }
    CommonButton* cancelButton() const { return _cancel; }
    IconWithHoverEffect* closeIcon() const { return _close; }
    QLabel* titleLabel() const { return _title; }
    QWidget* content() const { return _content; }
    QFrame* box() const { return _box; }

    static constexpr int dialogWidth = 350;
    static constexpr int dialogHeight = 150;
    static constexpr double maxHeightShare = 0.6;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void coverWindow();
    void fitToContent();

    QPointer<QWidget> _window;
    QFrame* _box;
    QLabel* _title;
    QWidget* _content;
    QWidget* _middle;
    QScrollArea* _scroll = nullptr;
    bool _fitToContent = false;
    IconWithHoverEffect* _close;
    CommonButton* _confirm = nullptr;
    CommonButton* _cancel = nullptr;
    std::function<void()> _onConfirm;
    std::function<void()> _onCancel;
};
