#include "core/files/PhotoFormats.h"

#include <gtest/gtest.h>

TEST(PhotoFormats, TakesEveryPhotoExtensionInAnyCaseAndNothingElse) {
    const struct {
        const char* name;
        bool taken;
    } cases[] = {
        {"DSC_0042.JPG", true}, {"a.jpeg", true},       {"a.JPE", true},           {"IMG_5195.HEIC", true},
        {"a.heif", true},       {"DSC00042.HIF", true}, {"scan.Png", true},        {"scan.tif", true},
        {"scan.TIFF", true},    {"web.webp", true},     {"photo.jpeg.txt", false}, {"heic", false},
        {"a.gif", false},       {"a.avif", false},      {"a.jpg.", false},         {"notes", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhotoFormats::isAccepted(QString::fromUtf8(c.name)), c.taken) << c.name;
}
