#include "ui/app/MainWindow.h"

#include "QuorvelVersion.h"
#include "core/settings/AppSettings.h"
#include "ui/app/WindowPlacement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    // Until a handler is set, closing simply ends the program.
    _closeHandler = [] { QCoreApplication::exit(0); };
}

void MainWindow::prepareAndShow() {
    setWindowState(windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));
    // Any size above the minimum goes to the preview; below the panels'
    // own height the side columns scroll.
    setMinimumSize(WindowPlacement::kMinimumSize);

    QList<WindowPlacement::Display> displays;
    const QList<QScreen*> screens = QGuiApplication::screens();
    int primary = 0;
    for (int i = 0; i < screens.size(); ++i) {
        displays.append({screens[i]->geometry().size(), screens[i]->availableGeometry(), screens[i]->name()});
        if (screens[i] == QGuiApplication::primaryScreen()) {
            primary = i;
        }
    }
    std::optional<WindowPlacement::Remembered> remembered;
    if (const std::optional<AppSettings::WindowState> state = AppSettings::windowState())
        remembered = WindowPlacement::Remembered{state->screen, state->geometry, state->maximized};
    const WindowPlacement::Placement placement =
        WindowPlacement::place(displays, primary, QCursor::pos(), remembered);
    setGeometry(placement.geometry);

    setWindowFlag(Qt::Tool, false); // shown in the taskbar
    setWindowTitle(QStringLiteral("Quorvel " QUORVEL_VERSION));
    if (placement.maximized)
        showMaximized();
    else
        show();
    raise();
    activateWindow();
    _placed = true;
}

void MainWindow::rememberPlacement() const {
    if (!_placed)
        return;
    const QScreen* shownOn = screen();
    AppSettings::setWindowState({shownOn ? shownOn->name() : QString(), normalGeometry(),
                                 (windowState() & Qt::WindowMaximized) != 0});
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (_closeHandler) {
        _closeHandler();
    }
}

void MainWindow::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    // The program ends by hiding its window first; a window merely
    // minimised keeps its normal geometry, which is what is written.
    if (!event->spontaneous())
        rememberPlacement();
}
