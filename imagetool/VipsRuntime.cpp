#include "VipsRuntime.h"

#include "ExifReader.h"

#include <vips/vips.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace imagetool {

namespace {

enum class State { NotStarted, Running, ShutDown, Broken };

std::mutex stateMutex;
std::atomic<State> state{State::NotStarted};

void dropMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

void start() {
    if (vips_init("image-tool") != 0) {
        state = State::Broken;
        return;
    }
    // Warnings about damaged files (which we decode as far as possible on
    // purpose) would otherwise go to the program's stderr.
    g_log_set_handler("VIPS", static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
                      dropMessage, nullptr);
    // Loaders that are not fuzzed upstream (ImageMagick, PDF, ...) stay off.
    vips_block_untrusted_set(TRUE);
    // The operation cache would keep decoded inputs alive after a call and,
    // worse, could match a new input that happens to sit at the address of a
    // freed one. Every call works on fresh bytes, so the cache only costs.
    vips_cache_set_max(0);
    vips_cache_set_max_mem(0);
    vips_cache_set_max_files(0);
    // The program calls us from up to three threads at once (UI and two
    // import workers); a few worker threads per pipeline are enough and keep
    // a small machine responsive. An explicit VIPS_CONCURRENCY still wins.
    if (std::getenv("VIPS_CONCURRENCY") == nullptr) {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        vips_concurrency_set(static_cast<int>(std::min(cores, 4u)));
    }
    startExiv2();
    state = State::Running;
}

} // namespace

bool ensureStarted(std::string& error) {
    if (state.load(std::memory_order_acquire) != State::Running) {
        std::lock_guard lock(stateMutex);
        if (state == State::NotStarted) {
            start();
        }
    }
    switch (state.load(std::memory_order_acquire)) {
    case State::Running:
        return true;
    case State::ShutDown:
        error = "the image library has been shut down";
        return false;
    default:
        error = "libvips could not be started";
        return false;
    }
}

void shutdownRuntime() {
    std::lock_guard lock(stateMutex);
    if (state == State::Running) {
        stopExiv2();
        vips_shutdown();
    }
    if (state != State::Broken) {
        state = State::ShutDown;
    }
}

} // namespace imagetool
