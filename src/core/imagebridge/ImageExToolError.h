#pragma once

#include <stdexcept>

// The image library could not be used at all: the file could not be opened,
// an export is missing, or the library broke its contract. Failures of a
// single image operation are not errors; they come back as empty results.
class ImageExToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
