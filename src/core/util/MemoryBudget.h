#pragma once

#include <QMutex>
#include <QWaitCondition>
#include <QtGlobal>

// Bytes that threads working at once may hold together. A thread asks for
// its estimate before it decodes and waits while the others hold too much;
// one holder always proceeds, however large, so nothing waits for ever.
class MemoryBudget {
public:
    // What the photos an import or an export works on at once may hold
    // together: their decodes and encodes, the files read.
    static constexpr qint64 kPhotoWork = 640LL * 1024 * 1024;

    explicit MemoryBudget(qint64 capacity) : _capacity(capacity) {}

    void acquire(qint64 bytes);
    void release(qint64 bytes);

    qint64 capacity() const { return _capacity; }
    // The most ever held at once (for tests and logs).
    qint64 peak() const;

private:
    const qint64 _capacity;
    mutable QMutex _mutex;
    QWaitCondition _freed;
    qint64 _held = 0;
    int _holders = 0;
    qint64 _peak = 0;
};

// Holds bytes of a budget for as long as it lives.
class MemoryReservation {
public:
    MemoryReservation(MemoryBudget* budget, qint64 bytes) : _budget(budget), _bytes(bytes) {
        if (_budget)
            _budget->acquire(_bytes);
    }
    ~MemoryReservation() {
        if (_budget)
            _budget->release(_bytes);
    }
    MemoryReservation(const MemoryReservation&) = delete;
    MemoryReservation& operator=(const MemoryReservation&) = delete;

private:
    MemoryBudget* _budget;
    qint64 _bytes;
};
