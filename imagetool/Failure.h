#pragma once

#include <stdexcept>
#include <string>

namespace imagetool {

// A failed operation inside the library. Caught at the C boundary and turned
// into that call's error text; never crosses into the caller.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure the photographer is told about in words of their own (the
// program names them): compressImage reports its code as the information's
// "problem".
class PhotoProblem : public Failure {
public:
    enum Kind {
        damaged,       // the data cannot be decoded
        truncated,     // the file ends before its picture does
        tooLarge,      // it declares more pixels than may be decoded
        noLargePreview // a RAW file without a large preview or raw data we decode
    };

    PhotoProblem(Kind kind, const std::string& what) : Failure(what), kind_(kind) {}

    Kind kind() const { return kind_; }
    const char* code() const {
        switch (kind_) {
        case truncated:
            return "truncated";
        case tooLarge:
            return "tooLarge";
        case noLargePreview:
            return "noLargePreview";
        case damaged:
            break;
        }
        return "damaged";
    }

private:
    Kind kind_;
};

} // namespace imagetool
