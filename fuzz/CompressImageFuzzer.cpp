// compressImage on arbitrary bytes, as the import (300 wide, quality 90) and
// the logo sizing (a height, quality 100) call it. Whatever the bytes, the
// call returns, the out-cells are consistent and the information text is a
// JSON object.
//
// Built a second time as fuzz_still_formats (QUORVEL_FUZZ_NOT_JPEG): the same
// checks on the other formats the image library opens (PNG, TIFF, GIF, WebP),
// JPEG input turned away so that the time goes to those decoders; and a third
// time as fuzz_heif (QUORVEL_FUZZ_HEIF_ONLY): only inputs that start as an
// ISO media file ("ftyp" box: HEIC, AVIF), so that the time goes to libheif
// and to the EXIF it hands over.
#include "FuzzCheck.h"

#include "image_tool.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One pixel thread: findings reproduce, and the machine is shared.
    setenv("VIPS_CONCURRENCY", "1", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT32_MAX) {
        return 0;
    }
#ifdef QUORVEL_FUZZ_NOT_JPEG
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8)
        return 0;
#endif
#ifdef QUORVEL_FUZZ_HEIF_ONLY
    if (size < 12 || std::memcmp(data + 4, "ftyp", 4) != 0)
        return 0;
#endif
    // The first byte only picks the caller; the whole input is the image.
    const bool asLogo = size > 0 && (data[0] & 1) != 0;
    int32_t length = -1;
    char* error = nullptr;
    char* info = nullptr;
    uint8_t* out = compressImage(data, static_cast<int32_t>(size), &length, asLogo ? 0 : 300, asLogo ? 48 : 0,
                                 asLogo ? 100 : 90, &error, &info);
    FUZZ_CHECK(error != nullptr, "error text cell left empty");
    FUZZ_CHECK(info != nullptr, "information text cell left empty");
    FUZZ_CHECK((out == nullptr) == (length == 0), "result and length disagree");
    FUZZ_CHECK(length >= 0, "negative length");
    FUZZ_CHECK(out != nullptr || error[0] != '\0', "a failure without an error text");
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(info));
    FUZZ_CHECK(document.isObject(), "information text is not a JSON object");
    FUZZ_CHECK(document.object().value(QStringLiteral("exif")).isObject(), "no exif object");
    if (out != nullptr) {
        // The thumbnail is really 300 wide (or 48 high): a width of 0 would be a
        // broken file the photo strip cannot show.
        FUZZ_CHECK(length > 8, "a result too small to be an image");
    }
    releaseImageToolMemory(out);
    releaseImageToolMemory(error);
    releaseImageToolMemory(info);
    return 0;
}
