#include "RenderTestSupport.h"
#include "core/frame/FrameKeys.h"
#include "core/render/TemplateComposer.h"
#include "support/LayoutIds.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace render_test;
using quorvel::test::meanDifference;

namespace {

// The exported frame of every template, with texts, logo and line, compared
// pixel for pixel (the blurred frame within JPEG noise, see below) with a
// reference made before the preview learned to render
// at the view's resolution: the preview may change how it is drawn, the
// exported file may not.
//
// QUORVEL_WRITE_FRAME_REFERENCES=1 writes the references anew instead (only
// for a deliberate change of the exported look).
QString referencePath(const QString& name) {
    return QDir(QStringLiteral(QUORVEL_TEST_DATA "/frames")).filePath(name + QStringLiteral(".jpg"));
}

struct ReferenceCase {
    const char* file;
    int width; // upright
    int height;
    const char* logo; // the maker's mark it is framed with
};

// Mean difference per colour channel of two pictures of one size.
class ExportReference : public testing::TestWithParam<QString> {};

TEST_P(ExportReference, ExportEqualsTheReferencePixelForPixel) {
    const QString key = GetParam();
    // A small photo in every template; a larger one stored sideways (the
    // export turns it) in the bottom and the blurred frame.
    // The Canon wordmark is a picture; the larger photo gets an SVG mark.
    QList<ReferenceCase> cases{{"Canon_40D.jpg", 100, 68, "Canon"}};
    if (key == LayoutIds::bottom || key == LayoutIds::blur)
        cases.append({"orientation-landscape_6.jpg", 600, 450, "Nikon"});
    for (const auto& [file, width, height, logo] : cases) {
        SCOPED_TRACE(file);
        auto photo = makePhoto(testPhoto(QString::fromLatin1(file)), width, height, key);
        photo->borderSettingInfo.setSelectLogo(QString::fromLatin1(logo));
        photo->templateSettingInfo.layoutOptions.insert(QStringLiteral("instantLogo"), true);
        QFuture<QByteArray> future = createTemplateImage(photo, true);
        ASSERT_TRUE(waitFor(future));
        const QByteArray exported = future.result();
        ASSERT_FALSE(exported.isEmpty());
        const QString name = key + QLatin1Char('-') + QFileInfo(QString::fromLatin1(file)).baseName();
        if (qEnvironmentVariableIntValue("QUORVEL_WRITE_FRAME_REFERENCES") == 1) {
            QDir().mkpath(QFileInfo(referencePath(name)).path());
            QFile out(referencePath(name));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(exported);
            continue;
        }
        const QImage reference(referencePath(name));
        ASSERT_FALSE(reference.isNull()) << referencePath(name).toStdString();
        const QImage image = QImage::fromData(exported).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(image.size(), reference.size());
        if (key != LayoutIds::blur) {
            EXPECT_TRUE(image == reference.convertToFormat(QImage::Format_RGB32));
            continue;
        }
        // The blurred frame is now built and encoded in one pass instead of
        // encoded, decoded and encoded again: the same picture within the
        // noise of the JPEG encoding it no longer goes through twice. The
        // photo or the background a pixel off differs several times as much.
        const QImage expected = reference.convertToFormat(QImage::Format_RGB32);
        EXPECT_LT(meanDifference(image, expected), 2.5);
        EXPECT_GT(meanDifference(image.copy(1, 0, image.width(), image.height()), expected), 5.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, ExportReference, testing::ValuesIn(LayoutIds::classic),
                         [](const testing::TestParamInfo<QString>& testCase) {
                             return testCase.param.toStdString();
                         });

} // namespace
