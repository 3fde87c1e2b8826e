#pragma once

#include <stdexcept>

namespace imagetool {

// A failed operation inside the library. Caught at the C boundary and turned
// into that call's error text; never crosses into the caller.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace imagetool
