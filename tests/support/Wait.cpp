/*
 * Polls a condition every 5 ms inside a local event loop, and leaves when the condition holds or
 * the single-shot deadline fires.
 */
#include "support/Wait.h"

#include <QEventLoop>
#include <QTimer>

namespace quorvel::test {

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    // A condition that already holds returns at once, without entering a loop.
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start();
    deadline.start(timeoutMs);
    loop.exec();
    return done();
}

} // namespace quorvel::test
