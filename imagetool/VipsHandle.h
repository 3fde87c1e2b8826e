#pragma once

#include <vips/vips.h>

#include <utility>

namespace imagetool {

// Owns one reference to a VipsImage and drops it when it goes out of scope,
// so that every early return and every exception path releases its images.
class VipsHandle {
public:
    VipsHandle() = default;
    explicit VipsHandle(VipsImage* image) : image_(image) {}
    VipsHandle(const VipsHandle&) = delete;
    VipsHandle& operator=(const VipsHandle&) = delete;
    VipsHandle(VipsHandle&& other) noexcept : image_(std::exchange(other.image_, nullptr)) {}
    VipsHandle& operator=(VipsHandle&& other) noexcept {
        if (this != &other) {
            reset(std::exchange(other.image_, nullptr));
        }
        return *this;
    }
    ~VipsHandle() { reset(); }

    VipsImage* get() const { return image_; }
    explicit operator bool() const { return image_ != nullptr; }

    void reset(VipsImage* image = nullptr) {
        if (image_) {
            g_object_unref(image_);
        }
        image_ = image;
    }

private:
    VipsImage* image_ = nullptr;
};

} // namespace imagetool
