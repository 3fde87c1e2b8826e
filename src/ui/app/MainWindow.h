#pragma once

#include <QMainWindow>

#include <functional>

// The single main window. Its close button never closes it directly: the
// request goes to the handler (the home page asks for confirmation).
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Where it was when the program last ended (on that display, maximised
    // again if it was), else 1270 x 950 centred on the display under the
    // pointer (the whole work area of a smaller display); never smaller than
    // WindowPlacement::kMinimumSize; in the taskbar, titled; then shown and
    // focused.
    void prepareAndShow();

    void setCloseHandler(std::function<void()> handler) { _closeHandler = std::move(handler); }

    // Writes the window's display, normal geometry and maximised state into
    // the settings (also done whenever it is hidden, as when the program
    // ends).
    void rememberPlacement() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::function<void()> _closeHandler;
    bool _placed = false;
};
