#pragma once

#include <QObject>

class QSocketNotifier;

// SIGINT, SIGTERM and SIGHUP (Ctrl+C, a shutdown, a closed terminal) end the
// batch program cleanly: the temporary files of writes under way are removed
// (on file systems without unnamed temporary files they have names), a line
// says so, and the program exits with 128 + the signal's number. The handler
// itself only writes the signal's number into a pipe; the work is done on the
// event loop that watches the pipe.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

private:
    void onSignal();

    QSocketNotifier* _notifier = nullptr;
};
