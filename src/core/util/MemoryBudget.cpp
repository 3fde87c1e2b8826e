/*
 * Each acquire must be matched by a release of the same bytes; acquire sleeps until a release
 * leaves room.
 */
#include "core/util/MemoryBudget.h"

#include <algorithm>

void MemoryBudget::acquire(qint64 bytes) {
    QMutexLocker lock(&_mutex);
    // With no other holders a request passes even above capacity: a 1 GiB request against 640 MiB
    // proceeds.
    while (_holders > 0 && _held + bytes > _capacity)
        _freed.wait(&_mutex);
    _held += bytes;
    ++_holders;
    _peak = std::max(_peak, _held);
}

void MemoryBudget::release(qint64 bytes) {
    QMutexLocker lock(&_mutex);
    _held -= bytes;
    --_holders;
    _freed.wakeAll();
}

qint64 MemoryBudget::peak() const {
    QMutexLocker lock(&_mutex);
    return _peak;
}
