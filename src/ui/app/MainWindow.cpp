#include "ui/app/MainWindow.h"

#include "QuorvelVersion.h"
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
    // It opens at the size the panels were laid out for, never gets smaller,
    // and any larger size goes to the preview.
    setMinimumSize(kWidth, kHeight);
    resize(kWidth, kHeight);

    QList<WindowPlacement::Display> displays;
    const QList<QScreen*> screens = QGuiApplication::screens();
    int primary = 0;
    for (int i = 0; i < screens.size(); ++i) {
        displays.append({screens[i]->geometry().size(), screens[i]->availableGeometry()});
        if (screens[i] == QGuiApplication::primaryScreen()) {
            primary = i;
        }
    }
    move(WindowPlacement::centredTopLeft(displays, primary, QCursor::pos(), frameGeometry().size()));

    setWindowFlag(Qt::Tool, false); // shown in the taskbar
    setWindowTitle(QStringLiteral("Quorvel " QUORVEL_VERSION));
    show();
    raise();
    activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (_closeHandler) {
        _closeHandler();
    }
}
