/*
 * Tests PhotoFormats' checks on file names. isAccepted must take the listed photo and camera RAW
 * extensions in any letter case. It must refuse other types, names that are only an extension, a
 * type that is not last, and a trailing dot. isRaw must tell RAW extensions apart.
 */
#include "core/files/PhotoFormats.h"

#include <gtest/gtest.h>

TEST(PhotoFormats, TakesEveryPhotoExtensionInAnyCaseAndNothingElse) {
    const struct {
        const char* name;
        bool taken;
    } cases[] = {
        {"DSC_0042.JPG", true},
        {"a.jpeg", true},
        {"a.JPE", true},
        {"IMG_5195.HEIC", true},
        {"a.heif", true},
        {"DSC00042.HIF", true},
        {"scan.Png", true},
        {"scan.tif", true},
        {"scan.TIFF", true},
        {"web.webp", true},
        {"photo.jpeg.txt", false},
        {"heic", false},
        {"a.gif", false},
        {"a.avif", false},
        {"a.jpg.", false},
        {"notes", false},
        // Camera RAW files, framed from the preview they hold.
        {"IMG_0001.CR2", true},
        {"IMG_0001.cr3", true},
        {"DSC_0042.NEF", true},
        {"DSC00042.ARW", true},
        {"DSCF0001.RAF", true},
        {"P1000001.RW2", true},
        {"P1010001.ORF", true},
        {"IMGP0001.PEF", true},
        {"L1000001.DNG", true},
        {"a.crw", false},
        {"a.nrw", false},
        {"a.xmp", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhotoFormats::isAccepted(QString::fromUtf8(c.name)), c.taken) << c.name;
}

TEST(PhotoFormats, RawFilesAreToldByTheirExtension) {
    EXPECT_TRUE(PhotoFormats::isRaw("/photos/IMG_0001.CR3"));
    EXPECT_TRUE(PhotoFormats::isRaw("a.dng"));
    EXPECT_FALSE(PhotoFormats::isRaw("a.tif"));
    EXPECT_FALSE(PhotoFormats::isRaw("a.jpg"));
    // Each RAW extension must also be in the accepted list, so a RAW type added to only one list
    // fails here.
    for (const QString& extension : PhotoFormats::rawExtensions())
        EXPECT_TRUE(PhotoFormats::acceptedExtensions().contains(extension)) << extension.toStdString();
}
