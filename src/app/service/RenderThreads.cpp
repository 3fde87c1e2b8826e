#include "service/RenderThreads.h"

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
        return p;
    }();
    return threads;
}

QObject* RenderThreads::modelContext() {
    return QCoreApplication::instance();
}
