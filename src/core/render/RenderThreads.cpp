#include "core/render/RenderThreads.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

QThreadPool* RenderThreads::pool() {
    static QThreadPool* threads = [] {
        auto* p = new QThreadPool();
        // Two at least: an export paints its overlay while the photo is being
        // turned upright, and a preview render may overlap the previous one.
        p->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        p->setExpiryTimeout(30000);
        // Jobs still running when the program ends would decode images after
        // Qt's image plugins are gone (a crash in the exit, as when the window
        // is closed during a render): when the application object goes away,
        // jobs not started yet are dropped and running ones finish first.
        qAddPostRoutine([] {
            RenderThreads::pool()->clear();
            RenderThreads::pool()->waitForDone();
        });
        return p;
    }();
    return threads;
}

QObject* RenderThreads::uiContext() {
    return QCoreApplication::instance();
}

void RenderThreads::assertUiThread() {
    // Checked in every build: a model change on a render thread is a race
    // that shows only now and then, and never in a debugger.
    QObject* ui = uiContext();
    if (ui && QThread::currentThread() != ui->thread())
        qFatal("A render continuation that changes the model ran off the UI thread");
}
