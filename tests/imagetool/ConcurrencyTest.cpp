// Several threads in every export at once, and the start/stop exports.
#include "NativeCalls.h"
#include "TestImages.h"

#include "image_tool.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace testimages;

namespace {

// Four threads run six rounds each over the same read-only inputs. Failures are counted in an
// atomic, which is checked once after every thread has joined.
TEST(Concurrency, FourThreadsCallingEveryExportGetCorrectResults) {
    const QByteArray canon = readPhoto("Canon_40D.jpg");
    const QByteArray sideways = readPhoto("orientation-landscape_6.jpg");
    QImage overlayImage(120, 20, QImage::Format_ARGB32);
    overlayImage.fill(qRgba(0, 0, 0, 60));
    const QByteArray overlay = encode(overlayImage, "png");

    std::atomic<int> wrong{0};
    auto expect = [&](bool ok) {
        if (!ok) {
            ++wrong;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 6; ++round) {
                const native::Result thumb = native::compress(sideways, 150, 0, 85);
                // 600 x 450 at width 150 is 150 x 112.5, written as 113; the info still reports
                // the source width of 600.
                expect(decode(thumb.bytes).size() == QSize(150, 113) &&
                       thumb.info.value("width").toInt() == 600);
                expect(decode(native::autoRotate(sideways).bytes).size() == QSize(600, 450));
                expect(decode(native::composite(canon, overlay, 120, 90, -10, -2, 0, 70).bytes).size() ==
                       QSize(120, 90));
                // Margins 10, 5, 10, 15 around the 100 x 68 photo give 100 + 10 + 10 = 120 wide
                // and 68 + 5 + 15 = 88 high.
                expect(decode(native::blurShadow(canon, 10, 5, 10, 15, 2, 2, 30.0f).bytes).size() ==
                       QSize(120, 88));
                expect(decode(native::blurred(canon, 4.0f, 0.5f).bytes).size() == QSize(50, 34));
                // Margins 40, 20, 40, 40 around the upright 600 x 450 give 680 x 510. With a last
                // argument of 340, the same frame comes out halved at 340 x 255.
                expect(decode(native::composeBlurred(sideways, overlay, {40, 20, 40, 40, 8, 8, 30.0f}, 0, 480,
                                                     90, 0)
                                  .bytes)
                           .size() == QSize(680, 510));
                expect(decode(native::composeBlurred(sideways, overlay, {40, 20, 40, 40, 8, 8, 30.0f}, 0, 480,
                                                     90, 340)
                                  .bytes)
                           .size() == QSize(340, 255));
                expect(decode(native::composeExport(sideways, overlay, 600, 500, 0, 0, 0, 470, 90, 300).bytes)
                           .size() == QSize(300, 250));
                expect(native::exifText(canon).contains("\"Canon EOS 40D\""));
                // Only the first 200 bytes of the photo, so every round also checks that a failing
                // call among good ones is reported.
                const native::Result bad = native::compress(canon.left(200), 100, 0, 90);
                expect(bad.nullWithLengthZero && !bad.error.isEmpty());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

// A hundred calls of every export, good and bad input mixed. Every result
// is checked here; run under LeakSanitizer (-DQUORVEL_SANITIZE=ON) or
// valgrind it also shows that nothing is left behind.
TEST(Soak, HundredCallsOfEveryExport) {
    const QByteArray canon = readPhoto("Canon_40D.jpg");
    const QByteArray sideways = readPhoto("orientation-landscape_6.jpg");
    QImage overlayImage(100, 20, QImage::Format_ARGB32);
    overlayImage.fill(qRgba(10, 10, 10, 90));
    const QByteArray overlay = encode(overlayImage, "png");
    int good = 0;
    // Seven checks per round over 100 rounds make the 700. The last check counts a failure as
    // good, since the photo cut to 150 + i bytes (150 to 249) must be refused.
    for (int i = 0; i < 100; ++i) {
        // Odd rounds use the Canon photo, even rounds the sideways one.
        const QByteArray& photo = i % 2 ? canon : sideways;
        good += !native::compress(photo, 64, 0, 80).bytes.isEmpty();
        good += !native::autoRotate(sideways).bytes.isEmpty();
        good += !native::composite(canon, overlay, 110, 90, -5, 0, 0, 70).bytes.isEmpty();
        good += !native::blurShadow(canon, 6, 4, 6, 12, 2, 2, 40.0f).bytes.isEmpty();
        good += !native::blurred(canon, 3.0f, 0.5f).bytes.isEmpty();
        good += native::exifText(photo).startsWith('{');
        good += native::compress(canon.left(150 + i), 64, 0, 80).nullWithLengthZero;
    }
    EXPECT_EQ(good, 700);
}

// Runs in a child process: after shutdown the library cannot start again.
TEST(LifecycleDeathTest, InitializeAndShutdownAreIdempotent) {
    // The threadsafe style starts the child by re-executing the test binary, so the shutdown there
    // cannot reach the other tests. The child exits 0 only if the repeated calls work and a
    // compress after shutdown fails with an error mentioning shut down.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            initializeVips();
            initializeVips();
            const bool workedBefore =
                !native::compress(readPhoto("Canon_40D.jpg"), 50, 0, 90).bytes.isEmpty();
            shutdownVips();
            shutdownVips();
            initializeVips();
            const native::Result after = native::compress(readPhoto("Canon_40D.jpg"), 50, 0, 90);
            const bool failsAfter =
                after.nullWithLengthZero && after.error.contains("shut down") && after.infoIsObject;
            std::exit(workedBefore && failsAfter ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
