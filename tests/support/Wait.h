#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QTimer>

#include <functional>

namespace quorvel::test {

// Long enough for a loaded two-core machine importing real photos; a wait
// that reaches it has failed.
inline constexpr int kWaitMs = 120000;

// Runs the event loop (sleeping between events, not spinning) until done()
// holds or the time is up; returns done() at the end.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = kWaitMs);

// Runs the event loop until the future has finished, then delivers what its
// finishing posted (continuations on the UI thread), so their effects are
// visible when this returns. Returns at once when it finishes, so benchmarks
// can time through it.
template <typename T> bool waitFor(const QFuture<T>& future, int timeoutMs = kWaitMs) {
    if (!future.isFinished()) {
        QEventLoop loop;
        QFutureWatcher<T> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        // A future that finishes meanwhile still reports finished() here.
        watcher.setFuture(future);
        loop.exec();
    }
    QCoreApplication::processEvents();
    return future.isFinished();
}

} // namespace quorvel::test

using quorvel::test::waitFor;
using quorvel::test::waitUntil;
