#pragma once

#include <unistd.h>

// An open file descriptor, closed when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return _fd; }
    // The result of close(2): a network share may report a failed write only
    // here.
    int close() {
        const int result = _fd >= 0 ? ::close(_fd) : 0;
        _fd = -1;
        return result;
    }

private:
    int _fd;
};
