/*
 * Turns the batch program's command line into BatchOptions, or into an error text when the command
 * line is refused. parseBatchOptions declares every option with its help text, then checks in a
 * fixed order. Help, version and the two list actions return first and need no photos. After that
 * come the photos, the choice of template source, the frame colour, the naming rule and the export
 * settings, each validated in turn. The first failed check ends parsing with its message, so later
 * options are not examined.
 */
#include "BatchOptions.h"

#include "core/files/PhotoFormats.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace {

// A refused result: no options, only the message.
ParsedBatchOptions refused(const QString& error) {
    return {std::nullopt, error};
}

// The ids of the layouts that come with the program.
QStringList builtInIds() {
    QStringList ids;
    // Ids containing a colon are left out; only the rest are offered and listed as built-in
    // templates.
    for (const Layout& layout : *LayoutLibrary::all()) {
        if (!layout.id.contains(QLatin1Char(':')))
            ids.append(layout.id);
    }
    return ids;
}

} // namespace

ParsedBatchOptions parseBatchOptions(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Frames photos with their camera facts, without a window."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QStringList ids = builtInIds();
    // Because of the default, value() gives a key even when --template is absent, while isSet()
    // stays false then; the one-source check below relies on this.
    const QCommandLineOption templateOption(QStringLiteral("template"),
                                            QStringLiteral("Frame template, a built-in layout by its id: %1.")
                                                .arg(ids.join(QStringLiteral(", "))),
                                            QStringLiteral("name"), LayoutLibrary::defaultId());
    const QCommandLineOption layoutOption(
        QStringLiteral("layout"),
        QStringLiteral("Frame every photo in a layout: by its name or id (see --list-layouts), or a layout "
                       "file (.json); instead of --template."),
        QStringLiteral("name|file"));
    const QCommandLineOption listLayoutsOption(
        QStringLiteral("list-layouts"),
        QStringLiteral("Print the layouts, built-in and your own, one a line: its id, a tab, its name."));
    const QCommandLineOption frameColorOption(
        QStringLiteral("frame-color"),
        QStringLiteral("The frame's background colour instead of the layout's, as six hex digits "
                       "(202020: a near-black frame); its texts turn light on a dark colour."),
        QStringLiteral("RRGGBB"));
    const QCommandLineOption namingOption(
        QStringLiteral("naming"),
        QStringLiteral("File naming: %1 (the day of the export, then the file name: "
                       "2024-03-02-DSC_0042.JPG), %2 (DSC_0042-1.JPG) or %3 (the day the photo was "
                       "taken, else the day its file was last changed: 2008-03-15-DSC_0042.JPG).")
            .arg(FrameKeys::namingDatetimeFilename, FrameKeys::namingFilenameNo,
                 FrameKeys::namingShootdateFilename),
        QStringLiteral("rule"), FrameKeys::allNamings.first());
    const QCommandLineOption noTextOption(QStringLiteral("no-text"),
                                          QStringLiteral("Frame only: no texts and no logo."));
    const QCommandLineOption outOption(QStringLiteral("out"),
                                       QStringLiteral("Folder to write the framed photos to."),
                                       QStringLiteral("dir"));
    const QCommandLineOption infoOption(
        QStringLiteral("info"), QStringLiteral("Print each photo's information rows as one JSON line."));
    const QCommandLineOption presetOption(
        QStringLiteral("preset"),
        QStringLiteral("Frame every photo with a saved preset, by its name or a preset file (.json); "
                       "instead of --template."),
        QStringLiteral("name|file"));
    const QCommandLineOption listPresetsOption(QStringLiteral("list-presets"),
                                               QStringLiteral("Print the names of the saved presets."));
    const QCommandLineOption qualityOption(
        QStringLiteral("quality"),
        QStringLiteral("JPEG quality of the written files: same (the default: a JPEG photo's own quality, "
                       "read from its file, and %1 for other photos) or %2 to %3.")
            .arg(ExportOptions::kPlainQuality)
            .arg(ExportOptions::kMinQuality)
            .arg(ExportOptions::kMaxQuality),
        QStringLiteral("same|N"));
    const QCommandLineOption losslessOption(
        QStringLiteral("lossless"),
        QStringLiteral(
            "auto (the default): a JPEG photo placed unscaled on a light frame keeps its JPEG data "
            "and only the frame is encoded; off: every photo is encoded anew."),
        QStringLiteral("auto|off"));
    const QCommandLineOption srgbOption(
        QStringLiteral("srgb"),
        QStringLiteral(
            "Write sRGB files, for sharing sites that ignore colour profiles. By default a photo in "
            "a wider colour space (Display P3, Adobe RGB) keeps its profile and the frame's colours "
            "are converted into it."));
    const QCommandLineOption longEdgeOption(
        QStringLiteral("long-edge"),
        QStringLiteral(
            "Scale each framed image, texts and logo included, so that its longer side is N pixels "
            "(for example 4096, 2048, 1080); smaller images are not enlarged. Default: the frame's "
            "own size."),
        QStringLiteral("N"));
    const QCommandLineOption ratioOption(
        QStringLiteral("ratio"),
        QStringLiteral(
            "Canvas ratio, for example 1:1, 4:5, 3:2, 16:9, 9:16: the frame's background is extended "
            "evenly around the framed image, nothing is cropped. Default: as framed."),
        QStringLiteral("W:H"));
    const QCommandLineOption sizeOption(
        QStringLiteral("size"),
        QStringLiteral("Write every file at exactly W x H pixels, for example 1080x1350, 1080x1080 or "
                       "1080x1920: the framed image is scaled to fit and centred, the rest filled with the "
                       "frame's background. Instead of --long-edge and --ratio."),
        QStringLiteral("WxH"));
    // Only options added here are recognised; any other option makes parse() fail with its error
    // text.
    parser.addOptions({templateOption, layoutOption, listLayoutsOption, frameColorOption, namingOption,
                       noTextOption, outOption, infoOption, presetOption, listPresetsOption, qualityOption,
                       losslessOption, srgbOption, longEdgeOption, ratioOption, sizeOption});
    parser.addPositionalArgument(
        QStringLiteral("photos"),
        QStringLiteral("Photos: %1 (%2).")
            .arg(PhotoFormats::formatNames(), PhotoFormats::acceptedExtensions().join(QStringLiteral(", "))),
        QStringLiteral("PHOTO..."));

    // parse() returns failure as text rather than exiting, and leaves help and version for the
    // checks below.
    if (!parser.parse(args))
        return refused(parser.errorText());
    BatchOptions options;
    // These actions win over everything else: "photo.jpg --help" returns Help and ignores the
    // photo.
    if (parser.isSet(QStringLiteral("help"))) {
        options.action = BatchOptions::Action::Help;
        options.helpText = parser.helpText();
        return {options, {}};
    }
    if (parser.isSet(QStringLiteral("version"))) {
        options.action = BatchOptions::Action::Version;
        return {options, {}};
    }
    if (parser.isSet(listPresetsOption)) {
        options.action = BatchOptions::Action::ListPresets;
        return {options, {}};
    }
    if (parser.isSet(listLayoutsOption)) {
        options.action = BatchOptions::Action::ListLayouts;
        return {options, {}};
    }
    // Every argument not taken by an option counts as a photo; none of them is checked against the
    // accepted formats here.
    options.photos = parser.positionalArguments();
    if (options.photos.isEmpty())
        return refused(QStringLiteral("no photos given."));
    // --info replaces exporting, which is why --out is required only for Export at the end.
    options.action = parser.isSet(infoOption) ? BatchOptions::Action::Info : BatchOptions::Action::Export;
    options.templateKey = parser.value(templateOption);
    options.naming = parser.value(namingOption);
    options.outFolder = parser.value(outOption);
    options.showText = !parser.isSet(noTextOption);
    options.preset = parser.value(presetOption);
    // A given but blank --preset is refused; when --preset is absent, the value is just empty.
    if (parser.isSet(presetOption) && options.preset.trimmed().isEmpty())
        return refused(QStringLiteral("--preset needs a preset's name or file."));
    options.layout = parser.value(layoutOption);
    if (parser.isSet(layoutOption) && options.layout.trimmed().isEmpty())
        return refused(QStringLiteral("--layout needs a layout's name or file."));
    // Counts only options actually given, so the template default does not count: "--template x
    // --preset y" makes 2 and is refused.
    if (int(parser.isSet(presetOption)) + int(parser.isSet(templateOption)) +
            int(parser.isSet(layoutOption)) >
        1)
        return refused(QStringLiteral("use one of --template, --layout and --preset."));
    // Checked even with --layout or --preset, and then against the default key, since --template
    // was not given.
    if (!LayoutLibrary::contains(options.templateKey))
        return refused(QStringLiteral("unknown template %1 (use one of %2, or --layout).")
                           .arg(options.templateKey, ids.join(QStringLiteral(", "))));
    if (parser.isSet(frameColorOption)) {
        QString colour = parser.value(frameColorOption).trimmed();
        // A leading "#" is optional: "#202020" and "202020" both end as "#202020", and "abcdef"
        // becomes "#ABCDEF"; a three-digit "#abc" is refused.
        if (colour.startsWith(QLatin1Char('#')))
            colour.remove(0, 1);
        // Static, so the pattern is built once and then reused.
        static const QRegularExpression sixHexDigits(QStringLiteral("^[0-9A-Fa-f]{6}$"));
        if (!sixHexDigits.match(colour).hasMatch())
            return refused(QStringLiteral("--frame-color must be six hex digits such as 202020, not %1.")
                               .arg(parser.value(frameColorOption)));
        options.frameColor = QLatin1Char('#') + colour.toUpper();
    }
    if (!FrameKeys::allNamings.contains(options.naming))
        return refused(QStringLiteral("unknown naming rule %1 (use one of %2).")
                           .arg(options.naming, FrameKeys::allNamings.join(QStringLiteral(", "))));
    ExportOptions& exportOptions = options.exportOptions;
    // Without --quality the export options keep their own default.
    if (parser.isSet(qualityOption)) {
        const std::optional<int> quality = ExportOptions::parseQuality(parser.value(qualityOption));
        if (!quality)
            return refused(QStringLiteral("--quality must be same or a whole number from %1 to %2, not %3.")
                               .arg(ExportOptions::kMinQuality)
                               .arg(ExportOptions::kMaxQuality)
                               .arg(parser.value(qualityOption)));
        exportOptions.quality = *quality;
    }
    if (parser.isSet(losslessOption)) {
        const QString lossless = parser.value(losslessOption).trimmed();
        // Compared after trimming and letter for letter, so "AUTO" is refused.
        if (lossless != QLatin1String("auto") && lossless != QLatin1String("off"))
            return refused(QStringLiteral("--lossless must be auto or off, not %1.").arg(lossless));
        // Keeping the JPEG data is turned on only by "auto"; "off" turns it off.
        exportOptions.keepJpegData = lossless == QLatin1String("auto");
    }
    exportOptions.convertToSrgb = parser.isSet(srgbOption);
    if (parser.isSet(longEdgeOption)) {
        bool ok = false;
        // A value that is not a whole number, such as "4096px", fails toInt; 0 and anything above
        // kMaxLongEdge are refused too.
        exportOptions.longEdge = parser.value(longEdgeOption).toInt(&ok);
        if (!ok || exportOptions.longEdge < 1 || exportOptions.longEdge > ExportOptions::kMaxLongEdge)
            return refused(QStringLiteral("--long-edge must be a number of pixels from 1 to %1, not %2.")
                               .arg(ExportOptions::kMaxLongEdge)
                               .arg(parser.value(longEdgeOption)));
    }
    if (parser.isSet(ratioOption)) {
        const std::optional<QSize> ratio = ExportOptions::parseRatio(parser.value(ratioOption));
        if (!ratio)
            return refused(
                QStringLiteral("--ratio must be W:H with whole numbers from 1 to %1, such as 4:5, not %2.")
                    .arg(ExportOptions::kMaxRatioTerm)
                    .arg(parser.value(ratioOption)));
        exportOptions.ratio = *ratio;
    }
    if (parser.isSet(sizeOption)) {
        // --size is refused beside --long-edge or --ratio even when their values are valid.
        if (parser.isSet(longEdgeOption) || parser.isSet(ratioOption))
            return refused(
                QStringLiteral("--size sets the whole size: use it without --long-edge and --ratio."));
        const std::optional<QSize> size = ExportOptions::parseSize(parser.value(sizeOption));
        if (!size)
            return refused(
                QStringLiteral("--size must be WxH with whole numbers of pixels from 1 to %1, such as "
                               "1080x1350, not %2.")
                    .arg(ExportOptions::kMaxLongEdge)
                    .arg(parser.value(sizeOption)));
        exportOptions.chooseSize(*size);
    }
    // Only exporting writes files, so only Export needs --out; the Info action does not.
    if (options.action == BatchOptions::Action::Export && options.outFolder.isEmpty())
        return refused(QStringLiteral("--out DIR is required to export."));
    // Success always carries an empty error text.
    return {options, {}};
}
