#pragma once

#include <string>

namespace imagetool {

// Starts libvips and exiv2 once per process, on the first call of any export.
// Returns false (with the reason) when the library has been shut down or
// libvips failed to start.
bool ensureStarted(std::string& error);

// Idempotent; after it every ensureStarted() fails.
void shutdownRuntime();

} // namespace imagetool
