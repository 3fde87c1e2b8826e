/*
 * Converts the frame's sRGB ink into the RGB space of a photo's ICC profile with lcms2. profileOf
 * takes the profile's bytes from a vips image. rgbProfile opens them and accepts only RGB
 * profiles. showsSrgbAsIs runs twelve probe colours through an sRGB-to-profile transform and
 * treats the profile as sRGB when none moves by more than 1. inkInProfile casts the ink to 8 bits
 * when needed, transforms a packed copy of its pixels in place, and wraps them in a new image.
 * Profile and Transform are unique_ptrs with lcms deleters, so every early return frees what was
 * opened.
 */
#include "FrameColours.h"

#include "Failure.h"

#include <lcms2.h>

#include <cstdlib>
#include <memory>

namespace imagetool {

namespace {

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
struct TransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;
using Transform = std::unique_ptr<void, TransformDeleter>;

// An empty string gives null without calling lcms. A profile of another colour space also gives
// null, which callers read as "nothing to convert".
Profile rgbProfile(const std::string& icc) {
    if (icc.empty()) {
        return nullptr;
    }
    Profile profile(cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size())));
    if (profile && cmsGetColorSpace(profile.get()) != cmsSigRgbData) {
        return nullptr;
    }
    return profile;
}

// sRGB's numbers into the profile's, with alpha (when present) copied.
Transform fromSrgb(void* target, bool alpha) {
    Profile srgb(cmsCreate_sRGBProfile());
    if (!srgb) {
        return nullptr;
    }
    // Input and output share one pixel format. With alpha, the fourth byte is copied across
    // unchanged.
    const cmsUInt32Number format = alpha ? TYPE_RGBA_8 : TYPE_RGB_8;
    return Transform(cmsCreateTransform(srgb.get(), format, target, format, INTENT_RELATIVE_COLORIMETRIC,
                                        alpha ? cmsFLAGS_COPY_ALPHA : 0));
}

} // namespace

std::string profileOf(VipsImage* image) {
    const void* data = nullptr;
    size_t size = 0;
    // Empty when the image has no ICC field or the blob cannot be fetched; otherwise the bytes are
    // copied into the string.
    if (vips_image_get_typeof(image, VIPS_META_ICC_NAME) == 0 ||
        vips_image_get_blob(image, VIPS_META_ICC_NAME, &data, &size) != 0) {
        return {};
    }
    return std::string(static_cast<const char*>(data), size);
}

bool showsSrgbAsIs(const std::string& icc) {
    const Profile profile = rgbProfile(icc);
    // A missing or non-RGB profile, or a transform that cannot be built, counts as sRGB, so
    // inkInProfile leaves the ink alone.
    if (!profile) {
        return true;
    }
    const Transform transform = fromSrgb(profile.get(), false);
    if (!transform) {
        return true;
    }
    // The primaries, their mixes, greys and a few colours in between: a
    // profile that moves none of them by more than rounding is sRGB.
    static const unsigned char probes[][3] = {
        {255, 0, 0},     {0, 255, 0}, {0, 0, 255},     {255, 255, 0}, {0, 255, 255},  {255, 0, 255},
        {255, 255, 255}, {0, 0, 0},   {128, 128, 128}, {230, 0, 18},  {64, 160, 220}, {200, 120, 40}};
    constexpr int kCount = sizeof probes / sizeof probes[0];
    unsigned char converted[kCount][3];
    cmsDoTransform(transform.get(), probes, converted, kCount);
    for (int i = 0; i < kCount; ++i) {
        for (int c = 0; c < 3; ++c) {
            // Up to 1 is allowed for rounding: 128 becoming 129 passes, while 128 becoming 130
            // means the profile is not sRGB.
            if (std::abs(static_cast<int>(probes[i][c]) - static_cast<int>(converted[i][c])) > 1) {
                return false;
            }
        }
    }
    return true;
}

VipsHandle inkInProfile(VipsHandle ink, const std::string& icc) {
    // Only 3- or 4-band inks are converted, and the sRGB test runs before any cast, so an
    // unconverted ink is returned in its original format.
    if (!ink || (ink.get()->Bands != 3 && ink.get()->Bands != 4) || showsSrgbAsIs(icc)) {
        return ink;
    }
    if (ink.get()->BandFmt != VIPS_FORMAT_UCHAR) {
        // An ink reduced for a long edge comes as reals.
        VipsImage* cast = nullptr;
        if (vips_cast_uchar(ink.get(), &cast, nullptr) != 0) {
            throw Failure("cannot convert the frame's colours");
        }
        ink.reset(cast);
    }
    VipsImage* in = ink.get();
    // The profile is opened again, since showsSrgbAsIs does not hand back its own. If the
    // transform fails here, the already-cast ink is returned.
    const Profile profile = rgbProfile(icc);
    const bool alpha = in->Bands == 4;
    const Transform transform = profile ? fromSrgb(profile.get(), alpha) : nullptr;
    if (!transform) {
        return ink;
    }
    size_t size = 0;
    // vips hands back a packed copy of the pixels. Because the in and out formats match, lcms
    // transforms the copy in place, and g_free releases it after vips has made its own copy.
    void* pixels = vips_image_write_to_memory(in, &size);
    if (pixels == nullptr) {
        throw Failure("cannot read the frame's texts");
    }
    // Pixels, not bytes: a 400×100 ink gives 40000, each pixel 3 or 4 bytes wide.
    const size_t count = static_cast<size_t>(in->Xsize) * static_cast<size_t>(in->Ysize);
    cmsDoTransform(transform.get(), pixels, pixels, static_cast<cmsUInt32Number>(count));
    VipsImage* converted =
        vips_image_new_from_memory_copy(pixels, size, in->Xsize, in->Ysize, in->Bands, VIPS_FORMAT_UCHAR);
    g_free(pixels);
    if (converted == nullptr) {
        throw Failure("cannot convert the frame's colours");
    }
    converted->Type = VIPS_INTERPRETATION_sRGB;
    return VipsHandle(converted);
}

} // namespace imagetool
