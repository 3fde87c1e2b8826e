// What an export says when it ends: a headline with how many photos were
// written of how many and where, then each group of photos that were not
// written (or written under another name) with their reasons.
#include "core/export/ExportSummary.h"

#include "core/i18n/S.h"

#include <QDir>
#include <QLocale>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// Builds a path under the user's home folder, so that the expected "~/framed" text holds on any
// machine, whatever its home folder is.
QString home(const QString& rest) {
    return QDir::homePath() + rest;
}

// Fakes a finished run into ~/framed with `total` photos, of which `written` are listed as files
// IMG_0.jpg, IMG_1.jpg, and so on. For example, ran(30, 28) gives 28 written paths out of 30. Each
// case adds its own failures, skips, renames and warnings.
ExportResult ran(int total, int written) {
    ExportResult result;
    result.folder = home("/framed");
    result.total = total;
    for (int i = 0; i < written; ++i)
        result.written << home("/framed/IMG_%1.jpg").arg(i);
    return result;
}

// Each case builds its result through a function, so that every expectation gets its own freshly
// made ExportResult when the loop reaches it.
struct SummaryCase {
    const char* name;
    std::function<ExportResult()> result;
    const char* text; // headline and details, one a line
};

} // namespace

TEST(ExportSummary, SaysWhatWasWrittenAndWhyTheRestWasNot) {
    // Loads the English catalog before any text is built, because every expected string below is
    // English and the catalog is shared by all tests.
    S::load(QLocale(QLocale::English));
    const SummaryCase cases[] = {
        {"everything", [] { return ran(30, 30); }, "Wrote 30 photos to ~/framed."},
        {"one photo", [] { return ran(1, 1); }, "Wrote 1 photo to ~/framed."},
        {"two failed",
         [] {
             // The failed names and their reasons line up by position: the first reason belongs to
             // fake.jpg, the second to corrupted.jpg.
             ExportResult r = ran(30, 28);
             r.failed = QStringList{"fake.jpg", "corrupted.jpg"};
             r.failedReasons = {Reason(Reason::Key::photoNotDecoded), Reason(Reason::Key::diskFull)};
             return r;
         },
         "Wrote 28 of 30 photos to ~/framed.\n"
         "2 could not be written:\n"
         "fake.jpg: The photo could not be decoded\n"
         "corrupted.jpg: No space left on the device"},
        {"the only photo failed",
         [] {
             // With 0 of 1 written, the headline still says "photo", singular, so the total is
             // what picks the word's form here.
             ExportResult r = ran(1, 0);
             r.failed = QStringList{"a.jpg"};
             r.failedReasons = {Reason(Reason::Key::permissionDenied)};
             return r;
         },
         "Wrote 0 of 1 photo to ~/framed.\n1 could not be written:\na.jpg: Permission denied"},
        {"skipped as unreadable",
         [] {
             ExportResult r = ran(3, 2);
             r.skipped = {{"bad.jpg", Reason(Reason::Key::photoNotDecoded)}};
             return r;
         },
         "Wrote 2 of 3 photos to ~/framed.\n"
         "1 was skipped, the import could not read it:\n"
         "bad.jpg: The photo could not be decoded"},
        {"canceled",
         [] {
             // A canceled run puts "Export canceled." before the usual headline. With nothing
             // failed or skipped, it has no detail lines.
             ExportResult r = ran(30, 9);
             r.canceled = true;
             return r;
         },
         "Export canceled. Wrote 9 of 30 photos to ~/framed."},
        {"renamed, lossless and warnings",
         [] {
             ExportResult r = ran(2, 2);
             // A rename without a reason is said to clash with an earlier photo of the same
             // export; readOnlyFile gets its own heading. Only the file name of the new path is
             // shown after the arrow.
             r.renamed = {
                 {"IMG_0001.JPG", home("/framed/2024-03-02-IMG_0001 (2).JPG")},
                 {"b.jpg", home("/framed/2024-03-02-b (2).jpg"), ExportRename::Reason::readOnlyFile}};
             r.writtenLosslessly = 2;
             // Reasons nest: each inner reason is rendered inside its outer message, with its
             // arguments filled in, down to "the file does not exist".
             r.warnings = {{"b.jpg", Reason(Reason::Key::logoNotDrawn, {"Canon"},
                                            Reason(Reason::Key::logoFileUnreadable, {"/logos/c.png"},
                                                   Reason(Reason::Key::fileMissing)))}};
             return r;
         },
         "Wrote 2 photos to ~/framed.\n"
         "Saved under a new name: an earlier photo of this export has the same name.\n"
         "IMG_0001.JPG → 2024-03-02-IMG_0001 (2).JPG\n"
         "Saved under a new name: a read-only file of the same name is in the folder, and it is never "
         "replaced.\n"
         "b.jpg → 2024-03-02-b (2).jpg\n"
         "2 were written losslessly.\n"
         "The logo could not be drawn on these photos; the brand name is printed in its place.\n"
         "b.jpg: The logo Canon could not be drawn (its picture file /logos/c.png: the file does not exist); "
         "the brand name is printed in its place"},
        {"folder outside home",
         [] {
             ExportResult r = ran(2, 2);
             // A folder outside home is shown exactly as given, with no tilde.
             r.folder = "/media/card/out";
             return r;
         },
         "Wrote 2 photos to /media/card/out."},
    };
    // The case name is streamed into the failure message, so a mismatch shows which case broke.
    for (const SummaryCase& c : cases) {
        EXPECT_EQ(ExportSummary::of(c.result()).text().toStdString(), c.text) << c.name;
    }
}

TEST(ExportSummary, AFolderThatWentAwayIsSaidFirst) {
    S::load(QLocale(QLocale::English));
    ExportResult r = ran(2, 0);
    r.failed = QStringList{"a.jpg", "b.jpg"};
    r.failedReasons = {Reason::plain("No such file or directory"),
                       Reason::plain("No such file or directory")};
    // The second argument marks the folder as gone. Its message then comes first among the
    // details, before the heading of the failed group.
    const ExportSummary summary = ExportSummary::of(r, true);
    ASSERT_GE(summary.details.size(), 2);
    EXPECT_EQ(summary.details.first(), S::current().messageSaveLocationGone());
    EXPECT_EQ(summary.details.at(1), "2 could not be written:");
}

// Chinese has one form for every count; the reasons are said in Chinese
// too, a reason inside another as well, and words that are no message of
// the catalog (the system's) stay as they are.
TEST(ExportSummary, ChineseCountsWithOneFormAndTranslatesReasons) {
    // Switches the shared catalog to Chinese; the last line of this test loads English again so
    // later tests are not affected.
    S::load(QLocale(QLocale::Chinese, QLocale::China));
    ExportResult one = ran(1, 1);
    EXPECT_EQ(ExportSummary::of(one).headline, QString::fromUtf8("已将 1 张照片写入 ~/framed。"));
    ExportResult some = ran(5, 2);
    some.failed = QStringList{"x.jpg", "y.jpg"};
    // A plain reason carries system text that is not a catalog message, so it stays in English, as
    // the y.jpg check shows.
    some.failedReasons = {Reason(Reason::Key::permissionDenied), Reason::plain("Stale file handle")};
    some.skipped = {{"small.jpg", Reason(Reason::Key::photoTooSmall)}};
    some.warnings = {{"z.jpg", Reason(Reason::Key::logoNotDrawn, {"Leica"},
                                      Reason(Reason::Key::logoFileUnreadable, {"/l/a.png"},
                                             Reason(Reason::Key::fileMissing)))}};
    const QStringList details = ExportSummary::of(some).details;
    EXPECT_TRUE(details.contains(QString::fromUtf8("x.jpg: 没有权限"))) << details.join('\n').toStdString();
    EXPECT_TRUE(details.contains(QString::fromUtf8("y.jpg: Stale file handle")));
    EXPECT_TRUE(details.contains(QString::fromUtf8("small.jpg: 照片太小，无法加边框")));
    EXPECT_TRUE(details.contains(QString::fromUtf8(
        "z.jpg: 无法绘制标志 Leica（其图片文件 /l/a.png：文件不存在），已在其位置印上品牌名称")));
    // The Taiwan locale loads the traditional-script catalog, so the same reason is written with
    // different characters.
    S::load(QLocale(QLocale::Chinese, QLocale::Taiwan));
    EXPECT_TRUE(
        ExportSummary::of(some).details.contains(QString::fromUtf8("small.jpg: 照片太小，無法加邊框")));
    S::load(QLocale(QLocale::English));
}

TEST(ExportSummary, FoldersUnderHomeAreShownFromTilde) {
    const QString homePath = QDir::homePath();
    // The home folder on its own becomes "~", and a trailing slash is dropped from a folder below
    // it.
    EXPECT_EQ(ExportSummary::shownFolder(homePath), "~");
    EXPECT_EQ(ExportSummary::shownFolder(homePath + "/framed/"), "~/framed");
    // A sibling whose name starts like the home folder is not under it.
    EXPECT_EQ(ExportSummary::shownFolder(homePath + "x/framed"), homePath + "x/framed");
    EXPECT_EQ(ExportSummary::shownFolder("/tmp/out"), "/tmp/out");
}
