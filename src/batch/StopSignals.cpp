/*
 * Signals are handed from the handler to the event loop through a pipe. The handler writes one
 * byte, the signal's number, into the write end, and the QSocketNotifier on the read end calls
 * onSignal on the thread running the event loop. onSignal cleans up and exits. The pipe ends are
 * file-wide statics that handle reads.
 */
#include "StopSignals.h"

#include "core/files/AtomicFile.h"

#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// These stay -1 when pipe2 fails, and then the constructor installs no handlers, so the signals
// keep their default action.
int pipeEnds[2] = {-1, -1};
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void handle(int signal) {
    // Only async-signal-safe calls here.
    const int saved = errno;
    // Signal numbers fit in a byte. For example, SIGINT (2) later gives exit status 130.
    const unsigned char number = static_cast<unsigned char>(signal);
    // The write end is non-blocking, so a full pipe drops the byte instead of stalling the
    // handler.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &number, 1);
    errno = saved;
}

} // namespace

StopSignals::StopSignals(QObject* parent) : QObject(parent) {
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    _notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, &StopSignals::onSignal);
    struct sigaction action {};
    action.sa_handler = handle;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

StopSignals::~StopSignals() {
    // This puts back the default actions so that a signal after destruction no longer writes to
    // the pipe.
    for (const int signal : kSignals)
        std::signal(signal, SIG_DFL);
}

void StopSignals::onSignal() {
    unsigned char number = 0;
    if (::read(pipeEnds[0], &number, 1) != 1)
        return;
    AtomicFile::removePendingTemporaries();
    std::fprintf(stderr, "quorvel-batch: stopped by signal %d; files not finished were removed\n",
                 int(number));
    std::fflush(stdout);
    std::fflush(stderr);
    // Worker threads may be in the middle of a photo: leave without running
    // the destructors they still use.
    ::_exit(128 + number);
}
