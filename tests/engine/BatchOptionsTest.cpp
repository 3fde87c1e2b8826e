#include "batch/BatchOptions.h"

#include <gtest/gtest.h>

namespace {

ParsedBatchOptions parse(const QStringList& args) {
    return parseBatchOptions(QStringList{QStringLiteral("quorvel-batch")} + args);
}

} // namespace

TEST(BatchOptions, ReadsWhatTheCommandLineAsksFor) {
    using Action = BatchOptions::Action;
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
        const std::string label = c.args.join(' ').toStdString();
        ASSERT_TRUE(parsed.options) << label << ": " << parsed.error.toStdString();
        EXPECT_EQ(parsed.options->action, c.action) << label;
        EXPECT_EQ(parsed.options->templateKey, c.templateKey) << label;
        EXPECT_EQ(parsed.options->naming, c.naming) << label;
        EXPECT_EQ(parsed.options->showText, c.showText) << label;
        EXPECT_EQ(parsed.options->outFolder, c.out) << label;
        EXPECT_EQ(parsed.options->photos, c.photos) << label;
    }
}

TEST(BatchOptions, HelpAndVersionNeedNoPhotos) {
    const ParsedBatchOptions help = parse({"--help"});
    ASSERT_TRUE(help.options);
    EXPECT_EQ(help.options->action, BatchOptions::Action::Help);
    for (const char* option : {"--template", "--naming", "--no-text", "--out", "--info"})
        EXPECT_TRUE(help.options->helpText.contains(option)) << option;

    const ParsedBatchOptions version = parse({"--version"});
    ASSERT_TRUE(version.options);
    EXPECT_EQ(version.options->action, BatchOptions::Action::Version);
}

TEST(BatchOptions, RefusedCommandLinesGiveOnlyTheReason) {
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"--out", "o"}, "no photos given."},
        {{"--template", "templateFancy", "--out", "o", "a.jpg"}, "unknown template templateFancy"},
        {{"--naming", "random", "--info", "a.jpg"}, "unknown naming rule random"},
        {{"--bogus", "a.jpg"}, "Unknown option 'bogus'."},
        {{"a.jpg"}, "--out DIR is required to export."},
    };
    for (const auto& c : cases) {
        const ParsedBatchOptions parsed = parse(c.args);
        const std::string label = c.args.join(' ').toStdString();
        EXPECT_FALSE(parsed.options) << label;
        EXPECT_TRUE(parsed.error.startsWith(QString::fromUtf8(c.says)))
            << label << ": " << parsed.error.toStdString();
    }
}
