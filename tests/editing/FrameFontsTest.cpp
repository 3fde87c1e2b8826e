#include "core/fonts/FontRegistry.h"
#include "ui/panels/DrawComponentEditor.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QSet>

#include <gtest/gtest.h>

namespace {

QFont frameFont(const QString& styleFamily, bool bold = false) {
    QFont font(FontRegistry::resolveFamily(styleFamily));
    font.setPixelSize(64);
    font.setBold(bold);
    return font;
}

double widthOf(const QFont& font) {
    return QFontMetricsF(font).horizontalAdvance(QStringLiteral("Hamburgefonstiv 1/250s"));
}

} // namespace

TEST(FrameFonts, EveryListedFamilyDrawsARealFaceOfItsOwn) {
    FontRegistry::registerBundledFonts();
    QSet<QString> faces;
    QSet<int> widths;
    for (const FontFamilyEntity& entry : DrawComponentEditor::fontFamilyOptions()) {
        const QString resolved = FontRegistry::resolveFamily(entry.value);
        SCOPED_TRACE(entry.value.toStdString() + " -> " + resolved.toStdString());
        EXPECT_NE(resolved, entry.value) << "no face stands for the family";
        // A family installed twice is listed with its foundry: "Nimbus Sans [UKWN]".
        bool known = false;
        for (const QString& family : QFontDatabase::families())
            known = known || family == resolved || family.startsWith(resolved + QStringLiteral(" ["));
        EXPECT_TRUE(known);
        // What Qt really picks, not a fallback.
        EXPECT_TRUE(QFontInfo(frameFont(entry.value)).family().startsWith(resolved));
        faces.insert(resolved);
        widths.insert(qRound(widthOf(frameFont(entry.value))));
    }
    EXPECT_EQ(faces.size(), 12);
    // Distinct faces, not one face under many names.
    EXPECT_EQ(widths.size(), 12);
}

TEST(FrameFonts, NexaLightAndNexaBoldAreTwoWeightsNeitherTakingTheOther) {
    FontRegistry::registerBundledFonts();
    // The heavier strokes of the bold face make the same text wider.
    EXPECT_LT(widthOf(frameFont("NexaLight")), widthOf(frameFont("NexaBold")));
    EXPECT_NE(QFontInfo(frameFont("NexaLight")).styleName(), QFontInfo(frameFont("NexaBold")).styleName());
    // Helvetica has a real bold face, so bold frame texts are not smeared.
    EXPECT_GT(widthOf(frameFont("Helvetica", true)), widthOf(frameFont("Helvetica")));
}
