// The bridge: argument marshalling (checked against a recording stand-in for
// the library), memory handling, per-thread opening and its failures, and the
// search for the real library.
#include "ProbeLibrary.h"
#include "TestImages.h"

#include "core/imagebridge/ImageExTool.h"
#include "image_tool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <functional>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Bindings are per thread: each case runs in a thread of its own so that it
// starts unbound, whatever ran before.
void inFreshThread(const std::function<void()>& body) {
    // The thread starts running the body at once, and join waits for it to end, so the body's
    // by-reference captures and the probe's records stay valid until it is done.
    std::thread thread(body);
    thread.join();
}

// Loads the probe library itself, to read back what the bridge passed (probeLastCall) and to set
// how the probe answers (probeSetMode). It also points the bridge at the same file, so the records
// read here describe the bridge's own calls.
class ImageExToolBridge : public ::testing::Test {
protected:
    void SetUp() override {
        probe_.setFileName(QStringLiteral(PROBE_LIBRARY));
        // A failed load stops the case here, with the loader's reason in the message, before the
        // two resolved pointers are used.
        ASSERT_TRUE(probe_.load()) << probe_.errorString().toStdString();
        // Neither resolved pointer is checked, so the probe must export both probeLastCall and
        // probeSetMode.
        lastCall_ = reinterpret_cast<ProbeLastCallFn>(probe_.resolve("probeLastCall"));
        setMode_ = reinterpret_cast<ProbeSetModeFn>(probe_.resolve("probeSetMode"));
        // Every case starts with the probe succeeding, whatever mode a case set before.
        setMode_(ProbeSucceeds);
        ImageExTool::setLibraryPathForTesting(QStringLiteral(PROBE_LIBRARY));
    }
    void TearDown() override {
        setMode_(ProbeSucceeds);
        // An empty path returns the bridge to its own search; ImageExToolSearch relies on this.
        ImageExTool::setLibraryPathForTesting({});
    }
    // Returns the probe's record of the latest call; it is overwritten by the next call into the
    // probe.
    const ProbeCall& last() const { return *lastCall_(); }

    QLibrary probe_;
    ProbeLastCallFn lastCall_ = nullptr;
    ProbeSetModeFn setMode_ = nullptr;
};

TEST_F(ImageExToolBridge, QualityZeroIsSentAsHundredOthersUnchanged) {
    inFreshThread([&] {
        // Only quality 0 is rewritten, to 100; 1, 90 and 100 reach the library as given, in the
        // first integer argument.
        for (const auto& [given, sent] : {std::pair{0, 100}, {1, 1}, {90, 90}, {100, 100}}) {
            const CompressImageResult result = ImageExTool::compressImage("abc", 300, 0, given);
            EXPECT_EQ(last().ints[0], sent) << "quality " << given;
            EXPECT_EQ(result.imageBytes, "PROBE");
        }
        // A zero width with height 57 is passed through, not swapped or filled in.
        ImageExTool::compressImage("abcd", 0, 57, 90);
        EXPECT_STREQ(last().function, "compressImage");
        EXPECT_EQ(last().inputLength, 4);
        EXPECT_EQ(last().width, 0u);
        EXPECT_EQ(last().height, 57u);
    });
}

TEST_F(ImageExToolBridge, MarginsAreTruncatedTowardZeroAndBlurNarrowed) {
    inFreshThread([&] {
        ImageExTool::applyBlurShadow(100, 90, 12.9, 7.2, -3.7, 0.99, "photo", 300.25);
        EXPECT_STREQ(last().function, "applyBlurShadow");
        EXPECT_EQ(last().inputLength, 5);
        const int32_t expected[] = {12, 7, -3, 0, 100, 90};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(last().ints[i], expected[i]) << "argument " << i;
        }
        EXPECT_EQ(last().real, 300.25f);
    });
}

TEST_F(ImageExToolBridge, CompositePassesCanvasAndOriginAndOverlayAtZero) {
    inFreshThread([&] {
        ImageExTool::compositeImages("base!", 11, -12, "ov", 300, 400);
        EXPECT_STREQ(last().function, "compositeImages");
        EXPECT_EQ(last().inputLength, 5);
        EXPECT_EQ(last().secondLength, 2);
        // The last two arguments, 300 and 400, are sent first and swapped, as 400 then 300. The
        // origin 11, -12 follows, and the overlay is always placed at 0, 0.
        const int32_t expected[] = {400, 300, 11, -12, 0, 0};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(last().ints[i], expected[i]) << "argument " << i;
        }
    });
}

TEST_F(ImageExToolBridge, ComposeExportPassesQualityAndLongEdgeAfterTheCompositeArguments) {
    inFreshThread([&] {
        ImageExTool::composeExportImage("base!", 11, -12, "ov", 300, 400, 5, 6, 75, 2048);
        EXPECT_STREQ(last().function, "composeExportImage");
        // The composite's integers come first, with the overlay at 5, 6 instead of the fixed
        // zeros. Quality 75 and long edge 2048 follow at positions 6 and 7.
        const int32_t expected[] = {400, 300, 11, -12, 5, 6, 75, 2048};
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(last().ints[i], expected[i]) << "argument " << i;
        }
    });
}

TEST_F(ImageExToolBridge, ComposeBlurredExportPassesFrameOverlayAndChoicesInOrder) {
    inFreshThread([&] {
        const QByteArray result = ImageExTool::composeBlurredExportImage("photo", "ov", 48, 27, 49, 58, 10,
                                                                         11, 30.5, 100, 489, 75, 2048);
        EXPECT_EQ(result, "PROBE");
        EXPECT_STREQ(last().function, "composeBlurredExportImage");
        EXPECT_EQ(last().inputLength, 5);
        EXPECT_EQ(last().secondLength, 2);
        // The float 30.5 is left out of the integers and checked separately in real.
        const int32_t expected[] = {48, 27, 49, 58, 10, 11, 100, 489, 75, 2048};
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(last().ints[i], expected[i]) << "argument " << i;
        }
        EXPECT_EQ(last().real, 30.5f);
        // outstanding counts what the probe handed out and was not yet given back; 0 means the
        // bridge released the native result before returning.
        EXPECT_EQ(last().outstanding, 0);
    });
}

TEST_F(ImageExToolBridge, FramedExportsPassPlacesChoicesAsFlagsAndReadTheReport) {
    inFreshThread([&] {
        ImageExTool::ExportChoices choices;
        // Quality 0 reaches the framed export unchanged, as the first 0 in the expected arguments,
        // unlike compressImage's 0 to 100.
        choices.quality = 0;
        choices.longEdge = 2048;
        choices.keepJpegData = true;
        const ImageExTool::FramedExport kept = ImageExTool::composeFramedExport(
            "photo", "ov", QSize(400, 300), QPoint(16, 32), QPoint(5, 290), choices);
        EXPECT_STREQ(last().function, "composeFramedExport");
        EXPECT_EQ(last().inputLength, 5);
        EXPECT_EQ(last().secondLength, 2);
        // No exact size: 0 x 0 (an empty QSize is -1 x -1).
        const int32_t framed[] = {400, 300, 16, 32, 5, 290, 0, 2048, 0, 0, IMAGE_TOOL_KEEP_JPEG_DATA};
        for (int i = 0; i < 11; ++i) {
            EXPECT_EQ(last().ints[i], framed[i]) << "argument " << i;
        }
        // lossless, quality 88 and subsampling "4:2:0" come from the probe's information text,
        // parsed into the FramedExport.
        EXPECT_EQ(kept.bytes, "PROBE");
        EXPECT_TRUE(kept.lossless);
        EXPECT_EQ(kept.quality, 88);
        EXPECT_EQ(kept.subsampling, "4:2:0");

        // With keepJpegData off and convertToSrgb on, the flags word holds only
        // IMAGE_TOOL_CONVERT_TO_SRGB. The set size 1080 x 1350 now replaces the zeros.
        choices.keepJpegData = false;
        choices.convertToSrgb = true;
        choices.quality = 75;
        choices.size = QSize(1080, 1350);
        const ImageExTool::FramedExport blurred = ImageExTool::composeBlurredFramedExport(
            "photo", "ov", QMargins(48, 27, 49, 58), 10, 11, 30.5, QPoint(100, 489), choices);
        EXPECT_STREQ(last().function, "composeBlurredFramedExport");
        const int32_t margins[] = {
            48, 27, 49, 58, 10, 11, 100, 489, 75, 2048, 1080, 1350, IMAGE_TOOL_CONVERT_TO_SRGB};
        for (int i = 0; i < 13; ++i) {
            EXPECT_EQ(last().ints[i], margins[i]) << "argument " << i;
        }
        EXPECT_EQ(last().real, 30.5f);
        EXPECT_FALSE(blurred.lossless);
        EXPECT_EQ(blurred.whyNotLossless, "blurred");
        EXPECT_EQ(last().outstanding, 0);
    });
    // The mode is set in this thread before the new one starts, so the probe answers with bad
    // information for the next call.
    setMode_(ProbeReturnsBadInfo);
    inFreshThread([&] {
        EXPECT_THROW(ImageExTool::composeFramedExport("x", "", QSize(1, 1), QPoint(), QPoint(), {}),
                     ImageExToolError);
        // The export's result is still released when its information cannot be read.
        EXPECT_EQ(last().outstanding, 0);
    });
}

TEST_F(ImageExToolBridge, ResultsAreCopiesAndNativeMemoryIsReleasedAtOnce) {
    inFreshThread([&] {
        const CompressImageResult compressed = ImageExTool::compressImage("x", 10, 0, 90);
        EXPECT_EQ(compressed.imageBytes, "PROBE");
        // The information map is nested: exif is itself a map holding Make.
        EXPECT_EQ(compressed.srcImageInfoMap.value("width").toInt(), 7);
        EXPECT_EQ(compressed.srcImageInfoMap.value("exif").toMap().value("Make").toString(), "Probe");
        EXPECT_EQ(ImageExTool::autoRotateImage("x"), "PROBE");
        EXPECT_EQ(ImageExTool::compositeImages("x", 0, 0, "y", 1, 1), "PROBE");
        EXPECT_EQ(ImageExTool::applyBlurShadow(1, 1, 1, 1, 1, 1, "x", 1), "PROBE");
        EXPECT_EQ(last().outstanding, 0);
    });
}

TEST_F(ImageExToolBridge, LengthZeroGivesEmptyBytesAndStillTheInformationMap) {
    // In this mode the probe reports length zero. The bridge must then return empty bytes, yet
    // still parse the information.
    setMode_(ProbeFailsWithLengthZero);
    inFreshThread([&] {
        const CompressImageResult compressed = ImageExTool::compressImage("x", 10, 0, 90);
        EXPECT_TRUE(compressed.imageBytes.isEmpty());
        EXPECT_EQ(compressed.srcImageInfoMap.value("width").toInt(), 7);
        EXPECT_TRUE(ImageExTool::autoRotateImage("x").isEmpty());
        EXPECT_TRUE(ImageExTool::compositeImages("x", 0, 0, "y", 1, 1).isEmpty());
        EXPECT_EQ(last().outstanding, 0);
    });
}

TEST_F(ImageExToolBridge, InformationThatIsNotAnObjectIsAnErrorAndLeaksNothing) {
    setMode_(ProbeReturnsBadInfo);
    inFreshThread([&] {
        // Information that is not a JSON object makes the bridge throw rather than return an empty
        // map.
        EXPECT_THROW(ImageExTool::compressImage("x", 10, 0, 90), ImageExToolError);
        EXPECT_EQ(last().outstanding, 0);
    });
}

TEST_F(ImageExToolBridge, OpensTheLibraryOncePerThread) {
    inFreshThread([&] {
        // A fresh thread has not opened the library yet.
        EXPECT_EQ(ImageExTool::openCountForThisThread(), 0);
        ImageExTool::autoRotateImage("x");
        ImageExTool::compressImage("x", 1, 0, 1);
        ImageExTool::compositeImages("x", 0, 0, "y", 1, 1);
        // The shutdown call goes through the already-open binding and leaves the count at 1.
        ImageExTool::shutdownGoVips();
        EXPECT_STREQ(last().function, "shutdownVips");
        // Three calls plus a shutdown opened the library once for this thread.
        EXPECT_EQ(ImageExTool::openCountForThisThread(), 1);
        inFreshThread([] {
            ImageExTool::autoRotateImage("x");
            // The inner thread opens its own binding and does not change the outer thread's count.
            EXPECT_EQ(ImageExTool::openCountForThisThread(), 1) << "another thread opens its own";
        });
        EXPECT_EQ(ImageExTool::openCountForThisThread(), 1);
    });
}

TEST_F(ImageExToolBridge, MissingLibraryFailsAndTheNextCallRetries) {
    inFreshThread([&] {
        // With this path the open fails, so every call throws.
        ImageExTool::setLibraryPathForTesting(QStringLiteral("/nonexistent/extlib/libimage-tool.so"));
        EXPECT_THROW(ImageExTool::autoRotateImage("x"), ImageExToolError);
        EXPECT_THROW(ImageExTool::compressImage("x", 1, 0, 1), ImageExToolError);
        // A failed open is not counted and not remembered, so the next call tries again.
        EXPECT_EQ(ImageExTool::openCountForThisThread(), 0);
        ImageExTool::setLibraryPathForTesting(QStringLiteral(PROBE_LIBRARY));
        EXPECT_EQ(ImageExTool::autoRotateImage("x"), "PROBE");
        EXPECT_EQ(ImageExTool::openCountForThisThread(), 1);
    });
}

TEST_F(ImageExToolBridge, MissingExportFailsNamingItAndTheNextCallRetries) {
    inFreshThread([&] {
        // This probe lacks the initializeVips export, and the error must name it.
        ImageExTool::setLibraryPathForTesting(QStringLiteral(INCOMPLETE_PROBE_LIBRARY));
        try {
            ImageExTool::autoRotateImage("x");
            ADD_FAILURE() << "a library without initializeVips was accepted";
        } catch (const ImageExToolError& e) {
            EXPECT_NE(std::string(e.what()).find("initializeVips"), std::string::npos) << e.what();
        }
        ImageExTool::setLibraryPathForTesting(QStringLiteral(PROBE_LIBRARY));
        EXPECT_EQ(ImageExTool::autoRotateImage("x"), "PROBE");
    });
}

class ImageExToolSearch : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears any override, so libraryPath() reports the bridge's own search.
        ImageExTool::setLibraryPathForTesting({});
        // The working folder is saved because the cases change it, and TearDown restores it.
        previous_ = QDir::currentPath();
    }
    void TearDown() override { QDir::setCurrent(previous_); }
    QString previous_;
};

TEST_F(ImageExToolSearch, FindsTheRealLibraryBesideTheProgramFromAnyFolder) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    // The path is built from the program's folder, so changing the working folder does not move
    // it.
    EXPECT_EQ(ImageExTool::libraryPath(),
              QCoreApplication::applicationDirPath() + "/extlib/libimage-tool.so");
    inFreshThread([] {
        // Quality 0 is sent as 100. Width 300 with height 0 keeps the photo's ratio, which gives
        // 300 x 204 here.
        const CompressImageResult result =
            ImageExTool::compressImage(testimages::readPhoto("Canon_40D.jpg"), 300, 0, 0);
        EXPECT_EQ(testimages::decode(result.imageBytes).size(), QSize(300, 204));
        EXPECT_EQ(result.srcImageInfoMap.value("width").toInt(), 100);
        EXPECT_EQ(result.srcImageInfoMap.value("exif").toMap().value("FNumber").toString(), "71/10");
        const QByteArray framed =
            ImageExTool::compositeImages(testimages::readPhoto("Canon_40D.jpg"), 0, 0, QByteArray(), 80, 100);
        EXPECT_EQ(testimages::decode(framed).size(), QSize(100, 80));
        EXPECT_FALSE(ImageExTool::applyBlurShadow(2, 2, 4.6, 4, 4, 8, framed, 20).isEmpty());
    });
}

TEST_F(ImageExToolSearch, IgnoresAnExtlibUnderTheWorkingFolder) {
    QTemporaryDir working;
    ASSERT_TRUE(QDir(working.path()).mkdir("extlib"));
    // A working copy of the probe under extlib must not be picked up: the search looks only beside
    // the program.
    ASSERT_TRUE(QFile::copy(QStringLiteral(PROBE_LIBRARY), working.path() + "/extlib/libimage-tool.so"));
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    EXPECT_EQ(ImageExTool::libraryPath(),
              QCoreApplication::applicationDirPath() + "/extlib/libimage-tool.so");
}

} // namespace
