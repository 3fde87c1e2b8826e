#pragma once

#include <QMainWindow>

#include <functional>

// The single main window. Its close button never closes it directly: the
// request goes to the handler (the home page asks for confirmation).
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 1270;
    static constexpr int kHeight = 950;

    explicit MainWindow(QWidget* parent = nullptr);

    // Normal state, 1270 x 950 (also the smallest it may get), centred on the display under the pointer,
    // in the taskbar, titled; then shown and focused.
    void prepareAndShow();

    void setCloseHandler(std::function<void()> handler) { _closeHandler = std::move(handler); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> _closeHandler;
};
