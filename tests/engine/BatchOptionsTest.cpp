/*
 * Checks how parseBatchOptions turns a command line into ParsedBatchOptions. On success its
 * options field holds the action, template, naming rule, text switch, output folder, photo list
 * and export settings; on refusal options is empty and error carries the reason. Table-driven
 * cases cover the defaults, explicit choices, help and version, and each refused form, with each
 * message matched by its opening words.
 */
#include "batch/BatchOptions.h"

#include <gtest/gtest.h>

namespace {

// Puts a program name first, so each case lists only the arguments that would follow it on a real
// command line.
ParsedBatchOptions parse(const QStringList& args) {
    return parseBatchOptions(QStringList{QStringLiteral("quorvel-batch")} + args);
}

} // namespace

TEST(BatchOptions, ReadsWhatTheCommandLineAsksFor) {
    using Action = BatchOptions::Action;
    // One row per command line, with each field the parse should yield. The first row shows the
    // defaults when only --out and a photo are given: Export, templateBottomNormal,
    // datetime_filename and text shown.
    const struct {
        QStringList args;
        Action action;
        QString templateKey;
        QString naming;
        bool showText;
        QString out;
        QStringList photos;
    } cases[] = {
        {{"--out", "/o", "a.jpg"},
         Action::Export,
         "templateBottomNormal",
         "datetime_filename",
         true,
         "/o",
         {"a.jpg"}},
        {{"--template", "templateGaussianBlur", "--naming", "filename_no", "--no-text", "--out", "o", "a.jpg",
          "b.jpg"},
         Action::Export,
         "templateGaussianBlur",
         "filename_no",
         false,
         "o",
         {"a.jpg", "b.jpg"}},
        {{"--template", "templateAroundBoder", "--info", "a.jpg"},
         Action::Info,
         "templateAroundBoder",
         "datetime_filename",
         true,
         "",
         {"a.jpg"}},
    };
    for (const auto& c : cases) {
        const ParsedBatchOptions parsed = parse(c.args);
        // The joined arguments label each failure, so a broken row can be found among the cases.
        const std::string label = c.args.join(' ').toStdString();
        // ASSERT stops at the first row that fails to parse, because the checks below would
        // dereference empty options; the parser's own error is printed with it.
        ASSERT_TRUE(parsed.options) << label << ": " << parsed.error.toStdString();
        EXPECT_EQ(parsed.options->action, c.action) << label;
        EXPECT_EQ(parsed.options->templateKey, c.templateKey) << label;
        EXPECT_EQ(parsed.options->naming, c.naming) << label;
        EXPECT_EQ(parsed.options->showText, c.showText) << label;
        EXPECT_EQ(parsed.options->outFolder, c.out) << label;
        EXPECT_EQ(parsed.options->photos, c.photos) << label;
    }
}

TEST(BatchOptions, ExportOptionsAreReadWithTheirDefaults) {
    const ParsedBatchOptions plain = parse({"--out", "o", "a.jpg"});
    ASSERT_TRUE(plain.options);
    // With no export flags, the settings must equal a default-constructed ExportOptions.
    EXPECT_EQ(plain.options->exportOptions, ExportOptions());
    // The photo's own quality, its JPEG data kept, its colour space kept.
    EXPECT_EQ(plain.options->exportOptions.quality, ExportOptions::kSameAsPhoto);
    EXPECT_TRUE(plain.options->exportOptions.keepJpegData);
    EXPECT_FALSE(plain.options->exportOptions.convertToSrgb);

    // Every export flag is set at once. 60 is the lowest quality accepted, '9:16' reads as width 9
    // and height 16, and '--lossless off' clears keepJpegData.
    const ParsedBatchOptions chosen = parse({"--quality", "60", "--long-edge", "2048", "--ratio", "9:16",
                                             "--lossless", "off", "--srgb", "--out", "o", "a.jpg"});
    ASSERT_TRUE(chosen.options) << chosen.error.toStdString();
    EXPECT_EQ(chosen.options->exportOptions.quality, 60);
    EXPECT_EQ(chosen.options->exportOptions.longEdge, 2048);
    EXPECT_EQ(chosen.options->exportOptions.ratio, QSize(9, 16));
    EXPECT_FALSE(chosen.options->exportOptions.keepJpegData);
    EXPECT_TRUE(chosen.options->exportOptions.convertToSrgb);

    // The keywords same and auto give back the same values as the plain case.
    const ParsedBatchOptions same = parse({"--quality", "same", "--lossless", "auto", "--out", "o", "a.jpg"});
    ASSERT_TRUE(same.options) << same.error.toStdString();
    EXPECT_EQ(same.options->exportOptions.quality, ExportOptions::kSameAsPhoto);
    EXPECT_TRUE(same.options->exportOptions.keepJpegData);

    const ParsedBatchOptions sized =
        parse({"--size", "1080x1350", "--naming", "shootdate_filename", "--out", "o", "a.jpg"});
    ASSERT_TRUE(sized.options) << sized.error.toStdString();
    EXPECT_EQ(sized.options->exportOptions.size, QSize(1080, 1350));
    // --size alone also turns on sRGB conversion, even though --srgb is not given.
    EXPECT_TRUE(sized.options->exportOptions.convertToSrgb) << "a sharing site's size";
    EXPECT_EQ(sized.options->naming, "shootdate_filename");
}

TEST(BatchOptions, HelpAndVersionNeedNoPhotos) {
    const ParsedBatchOptions help = parse({"--help"});
    ASSERT_TRUE(help.options);
    EXPECT_EQ(help.options->action, BatchOptions::Action::Help);
    // The help text must name every option and the shootdate_filename rule, so a flag added to the
    // parser but left out of the help fails here.
    for (const char* option :
         {"--template", "--naming", "--no-text", "--out", "--info", "--quality", "--lossless", "--srgb",
          "--long-edge", "--ratio", "--size", "shootdate_filename"})
        EXPECT_TRUE(help.options->helpText.contains(option)) << option;

    const ParsedBatchOptions version = parse({"--version"});
    ASSERT_TRUE(version.options);
    EXPECT_EQ(version.options->action, BatchOptions::Action::Version);
}

TEST(BatchOptions, RefusedCommandLinesGiveOnlyTheReason) {
    // Each row pairs a refused command line with the opening of its expected message. Quality must
    // lie in 60..100, so 59, 0, 101 and 'high' are refused, and long edges in 1..65500. A
    // --quality directly followed by --out is refused as a quality, and --size may not be combined
    // with --long-edge or --ratio.
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"--out", "o"}, "no photos given."},
        {{"--template", "templateFancy", "--out", "o", "a.jpg"}, "unknown template templateFancy"},
        {{"--naming", "random", "--info", "a.jpg"}, "unknown naming rule random"},
        {{"--bogus", "a.jpg"}, "Unknown option 'bogus'."},
        {{"a.jpg"}, "--out DIR is required to export."},
        {{"--quality", "59", "--out", "o", "a.jpg"},
         "--quality must be same or a whole number from 60 to 100, not 59."},
        {{"--quality", "0", "--out", "o", "a.jpg"}, "--quality must be"},
        {{"--lossless", "on", "--out", "o", "a.jpg"}, "--lossless must be auto or off, not on."},
        {{"--quality", "101", "--out", "o", "a.jpg"}, "--quality must be"},
        {{"--quality", "high", "--out", "o", "a.jpg"}, "--quality must be"},
        {{"--long-edge", "0", "--out", "o", "a.jpg"},
         "--long-edge must be a number of pixels from 1 to 65500"},
        {{"--long-edge", "2048px", "--out", "o", "a.jpg"}, "--long-edge must be"},
        {{"--ratio", "4/5", "--out", "o", "a.jpg"}, "--ratio must be W:H"},
        {{"--ratio", "0:1", "--out", "o", "a.jpg"}, "--ratio must be W:H"},
        {{"--quality", "--out", "o", "a.jpg"}, "--quality must be"},
        {{"--size", "1080", "--out", "o", "a.jpg"}, "--size must be WxH"},
        {{"--size", "0x1350", "--out", "o", "a.jpg"}, "--size must be WxH"},
        {{"--size", "1080x1350", "--long-edge", "2048", "--out", "o", "a.jpg"},
         "--size sets the whole size: use it without --long-edge and --ratio."},
        {{"--size", "1080x1350", "--ratio", "4:5", "--out", "o", "a.jpg"}, "--size sets the whole size"},
    };
    for (const auto& c : cases) {
        const ParsedBatchOptions parsed = parse(c.args);
        const std::string label = c.args.join(' ').toStdString();
        // A refused line yields no options at all, not a partial set.
        EXPECT_FALSE(parsed.options) << label;
        // The error must begin with the expected words, so nothing such as a program name may come
        // before the reason.
        EXPECT_TRUE(parsed.error.startsWith(QString::fromUtf8(c.says)))
            << label << ": " << parsed.error.toStdString();
    }
}
