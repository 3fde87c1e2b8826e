#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <functional>

// Spins the event loop until done() holds or the deadline passes.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 120000) {
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start();
    if (!done()) {
        loop.exec();
    }
    return done();
}
