/*
 * Supplies every user-visible text of the program. Each accessor passes an English source text and
 * a key (as the disambiguation) to tr(), and the Qt translators installed on the application turn
 * it into the active language at call time. load() maps a QLocale to a table name through
 * localeName, canonicalName and chooseTable. It installs the English plural table once, swaps in
 * the translator of the chosen table and records the canonical name that defaultLocaleName()
 * reports. All of this shares one CatalogState. reason() renders a Reason, and any chain of causes
 * it holds, into one sentence through filledReason.
 */
#include "core/i18n/S.h"

#include "core/i18n/Reason.h"

#include <QStringList>
#include <QTranslator>

#include <memory>

namespace {

// The tables built into the program. "en" is the source language: its texts
// are the source texts of the accessors below, so it needs no file.
const QString kSourceTable = QStringLiteral("en");
// Only these names have a ".qm" file under ":/i18n/". chooseTable accepts these or kSourceTable,
// and load installs a translator only for a name in this list.
const QStringList kTranslatedTables = {QStringLiteral("zh"), QStringLiteral("zh_TW")};
// The English plural forms: a source text says "%n photo(s)", this table
// (numerus messages only) turns it into "1 photo" or "2 photos". It stays
// installed under every other table, which Qt asks first.
const QString kPluralTable = QStringLiteral("en");

// The name a locale is known by: its language alone when the territory is the
// one the language implies anyway (QLocale cannot tell "zh" from "zh_CN", both
// are written "zh" in BCP 47), otherwise language and territory. Any script
// subtag is left out: tables are chosen by language and territory only.
QString localeName(const QLocale& locale) {
    // Worked trace: "zh-Hant-TW" splits into "zh", "Hant", "TW". The four-letter script "Hant"
    // matches neither region shape, "TW" does, and the result is "zh_TW". "es-419" gives "es_419"
    // and plain "en" stays "en".
    const QStringList parts = locale.bcp47Name().split(QLatin1Char('-'));
    // split always yields at least one element, so the first subtag, the language, is always
    // present; an empty bcp47Name gives an empty name.
    QString name = parts.value(0);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        // A region subtag is two characters starting with a letter, or three starting with a digit
        // (numeric area codes). Four-letter scripts and longer variant subtags never match.
        const bool isRegion =
            (part.size() == 2 && part.at(0).isLetter()) || (part.size() == 3 && part.at(0).isDigit());
        if (isRegion) {
            name += QLatin1Char('_') + part;
            // Only the first region subtag is taken; any variant subtags after it are dropped.
            break;
        }
    }
    return name;
}

// Language in lower case, territory in upper case, joined by "_" ("-" is
// accepted as separator).
QString canonicalName(const QString& name) {
    // Examples: "zh-tw" and "ZH_TW" both become "zh_TW", and "EN" becomes "en". Only the first
    // separator splits the name, so everything after it is upper-cased as one piece ("a_b_c" gives
    // "a_B_C"). An empty name stays empty.
    QString normalized = name;
    normalized.replace(QLatin1Char('-'), QLatin1Char('_'));
    const qsizetype separator = normalized.indexOf(QLatin1Char('_'));
    if (separator < 0)
        return normalized.toLower();
    return normalized.left(separator).toLower() + QLatin1Char('_') + normalized.mid(separator + 1).toUpper();
}

// The table for a canonical name: the exact one, else the one of its language.
QString chooseTable(const QString& canonical) {
    // section() yields the text before the first "_", or the whole name when there is none. So
    // "zh_TW" tries "zh_TW" and then "zh", "zh_HK" falls back to "zh", and "en_US" falls back to
    // the source table "en".
    const QString language = canonical.section(QLatin1Char('_'), 0, 0);
    for (const QString& candidate : {canonical, language}) {
        if (candidate == kSourceTable || kTranslatedTables.contains(candidate))
            return candidate;
    }
    // No table fits, as for "fr_FR". load then installs no table translator, and tr() returns the
    // English source texts, with only the plural table applied.
    return {};
}

// State shared by load() and defaultLocaleName(). The two translators are owned here while the
// application holds raw pointers to them.
struct CatalogState {
    // Holds "en" until the first load(). After that it holds the canonical name of the last
    // requested locale, whether or not a table matched it.
    QString defaultLocaleName = kSourceTable;
    // The translator of the current table, installed on the application; none
    // for English or when no table fits.
    std::unique_ptr<QTranslator> translator;
    // Installed at most once and never removed. It stays null only while loading or installing the
    // plural table has failed, and each later load() then retries.
    std::unique_ptr<QTranslator> plurals;
};

// A function-local static, created on first use and then shared by every call.
CatalogState& state() {
    static CatalogState instance;
    return instance;
}

} // namespace

// Call order matters. The plural translator is installed before any table translator, and Qt
// searches the most recently installed translator first, so the table is asked before the plural
// forms. Calling load again only replaces the table translator. Strings already returned by
// accessors keep the language they were produced in.
const S& S::load(const QLocale& locale) {
    CatalogState& catalog = state();
    // Example: QLocale("zh_TW") gives "zh_TW" and chooseTable returns "zh_TW". A zh_HK locale
    // gives "zh_HK", which chooseTable reduces to "zh".
    const QString canonical = canonicalName(localeName(locale));
    const QString table = chooseTable(canonical);

    // Guarded by the null check, so a successful install happens only once. If loading or
    // installing fails, the local unique_ptr deletes the translator and the member stays null.
    if (!catalog.plurals) {
        auto plurals = std::make_unique<QTranslator>();
        if (plurals->load(QStringLiteral(":/i18n/%1.qm").arg(kPluralTable)) &&
            QCoreApplication::installTranslator(plurals.get()))
            catalog.plurals = std::move(plurals);
    }
    // Stays null for "en" or an empty table name. In that case the old translator is still removed
    // below, so the application falls back to the English source texts.
    std::unique_ptr<QTranslator> translator;
    if (kTranslatedTables.contains(table)) {
        translator = std::make_unique<QTranslator>();
        // A failure to load the file or to install it drops the new translator. The outcome is
        // then the same as having no table.
        if (!translator->load(QStringLiteral(":/i18n/%1.qm").arg(table)) ||
            !QCoreApplication::installTranslator(translator.get()))
            translator.reset();
    }
    // Removal comes before the move assignment below destroys the old translator, so the
    // application drops its pointer to that object first.
    if (catalog.translator)
        QCoreApplication::removeTranslator(catalog.translator.get());
    catalog.translator = std::move(translator);
    // Recorded even when no table matched, so defaultLocaleName() reports the request, not the
    // table in use.
    catalog.defaultLocaleName = canonical;
    // The same instance current() returns, so a caller can keep the reference across later loads.
    return current();
}

const S& S::current() {
    // The catalog keeps no state of its own (the texts come from the installed
    // table), so one instance serves every load and references to it stay valid.
    static const S instance;
    return instance;
}

// Returns "en" before any load(), and afterwards the canonical name of the last load, such as
// "fr_FR" even though French has no table.
QString S::defaultLocaleName() {
    return state().defaultLocaleName;
}

QString S::add() const {
    return tr("Add", "add");
}

QString S::addFont() const {
    return tr("Add font…", "addFont");
}

QString S::applyAll() const {
    return tr("Apply to all", "applyAll");
}

QString S::basicInfoTitle() const {
    return tr("Basic Information", "basicInfoTitle");
}

QString S::borderSettings() const {
    return tr("Border Settings", "borderSettings");
}

QString S::browse() const {
    return tr("Browse", "browse");
}

QString S::cameraBrand() const {
    return tr("Camera Brand", "cameraBrand");
}

QString S::cameraLogo() const {
    return tr("Camera Logo", "cameraLogo");
}

QString S::cameraMake() const {
    return tr("Camera Manufacturer", "cameraMake");
}

QString S::cameraModel() const {
    return tr("Camera Model", "cameraModel");
}

QString S::cancel() const {
    return tr("Cancel", "cancel");
}

QString S::close() const {
    return tr("close", "close");
}

QString S::confirm() const {
    return tr("Confirm", "confirm");
}

QString S::customLogo() const {
    return tr("Custom Logo", "customLogo");
}

QString S::datetimeFilename() const {
    return tr("Datetime+Filename", "datetimeFilename");
}

QString S::shootdateFilename() const {
    return tr("Shooting date+Filename", "shootdateFilename");
}

QString S::delete_() const {
    return tr("Delete", "delete");
}

QString S::executeExport() const {
    return tr("Export", "executeExport");
}

QString S::exportAll() const {
    return tr("Export all", "exportAll");
}

QString S::exportSelected() const {
    return tr("Export selected", "exportSelected");
}

QString S::exportCanceling() const {
    return tr("Canceling…", "exportCanceling");
}

QString S::exportTitle() const {
    return tr("Import & Export Configuration", "exportTitle");
}

QString S::exposureTime() const {
    return tr("Exposure Time", "exposureTime");
}

QString S::fNumber() const {
    return tr("Aperture", "fNumber");
}

QString S::fileName() const {
    return tr("File Name", "fileName");
}

QString S::fileNaming() const {
    return tr("File Naming", "fileNaming");
}

QString S::fileSize() const {
    return tr("File Size", "fileSize");
}

QString S::filenameNo() const {
    return tr("Filename+No", "filenameNo");
}

QString S::fit() const {
    return tr("Fit", "fit");
}

QString S::flashLight() const {
    return tr("Flash", "flashLight");
}

QString S::flashFired() const {
    return tr("Fired", "flashFired");
}

QString S::flashNotFired() const {
    return tr("Not fired", "flashNotFired");
}

QString S::focalLength() const {
    return tr("Focal Length", "focalLength");
}

QString S::focalLength35() const {
    return tr("35mm Equivalent", "focalLength35");
}

QString S::exposureBias() const {
    return tr("Exposure Compensation", "exposureBias");
}

QString S::filmSimulation() const {
    return tr("Film Simulation", "filmSimulation");
}

QString S::gpsInfo() const {
    return tr("GPS Info", "gpsInfo");
}

QString S::imageDimensions() const {
    return tr("Image Dimensions", "imageDimensions");
}

// The singular or plural source text is chosen by this code rather than by %n. count 1 gives
// "Total 1 photo, currently showing 1 / a.jpg". Any other count, 0 included, takes the plural
// text, and 3 and 2 give "Total 3 photos, currently showing 2 / a.jpg". position is not checked
// against count.
QString S::imageListInfo(int count, int position, const QString& fileName) const {
    if (count == 1)
        return tr("Total 1 photo, currently showing %1 / %2", "imageListInfo")
            .arg(QString::number(position), fileName);
    // The multi-argument arg() replaces all markers in one pass, so a "%1" inside fileName is not
    // expanded again.
    return tr("Total %1 photos, currently showing %2 / %3", "imageListInfo")
        .arg(QString::number(count), QString::number(position), fileName);
}

// The %n texts pass the count to tr(), and the installed plural table picks "photo" or "photos".
// Example: added 3, alreadyThere 2 gives "Added 3 photos, 2 already in the list". With
// alreadyThere 0 or negative, only the first part is returned.
QString S::messagePhotosAdded(int added, int alreadyThere) const {
    const QString addedText = tr("Added %n photo(s)", "messagePhotosAdded", added);
    if (alreadyThere <= 0)
        return addedText;
    // The joining pattern is itself translatable, so a table can change the separator or the order
    // of the two parts.
    return tr("%1, %2", "messagePhotosAddedJoin")
        .arg(addedText, tr("%n already in the list", "messagePhotosAlreadyThere", alreadyThere));
}

QString S::removeFromList() const {
    return tr("Remove from list", "removeFromList");
}

QString S::clearList() const {
    return tr("Clear list", "clearList");
}

QString S::imageSize() const {
    return tr("Image Size", "imageSize");
}

QString S::isoSpeed() const {
    return tr("ISO", "isoSpeed");
}

QString S::labelAddCustomText() const {
    return tr("Add Custom Text", "labelAddCustomText");
}

QString S::labelColor() const {
    return tr("Color", "labelColor");
}

QString S::labelCustomAddress() const {
    return tr("Custom(Address)", "labelCustomAddress");
}

QString S::labelCustomCommon() const {
    return tr("Custom(General)", "labelCustomCommon");
}

QString S::labelCustomTextType() const {
    return tr("Custom Text Type", "labelCustomTextType");
}

QString S::labelFontFamily() const {
    return tr("Font Family", "labelFontFamily");
}

QString S::labelFontStyle() const {
    return tr("Font style", "labelFontStyle");
}

QString S::labelInterfaceLanguage() const {
    return tr("Interface Language", "labelInterfaceLanguage");
}

QString S::labelLanguage() const {
    return tr("Language", "labelLanguage");
}

QString S::labelLetterSpacing() const {
    return tr("Letter spacing", "labelLetterSpacing");
}

QString S::labelLogoImageSelection() const {
    return tr("Logo Image Selection", "labelLogoImageSelection");
}

QString S::labelName() const {
    return tr("Logo Name", "labelName");
}

QString S::labelNoPicture() const {
    return tr("No Image", "labelNoPicture");
}

QString S::labelRequired() const {
    return tr("Required", "labelRequired");
}

QString S::labelRevert() const {
    return tr("Revert", "labelRevert");
}

QString S::labelScale() const {
    return tr("Scale", "labelScale");
}

QString S::labelShowTextAndLogo() const {
    return tr("Text And Logo", "labelShowTextAndLogo");
}

QString S::labelSystemSettings() const {
    return tr("System Settings", "labelSystemSettings");
}

QString S::labelTemplateSettings() const {
    return tr("Template options", "labelTemplateSettings");
}

QString S::labelTemplte() const {
    return tr("Template", "labelTemplte");
}

QString S::labelTitleAddCustomText() const {
    return tr("Add Custom Text", "labelTitleAddCustomText");
}

QString S::labelUnreadable() const {
    return tr("Unreadable", "labelUnreadable");
}

QString S::labelUpdate() const {
    return tr("Update", "labelUpdate");
}

QString S::labelValue() const {
    return tr("Logo Display Value", "labelValue");
}

QString S::languageChineseTw() const {
    // The native name sits in the source text itself, so it shows next to the English name even
    // when no table is installed.
    return tr("Chinese(Taiwan) - 中文（台灣）", "languageChineseTw");
}

QString S::languageEnglish() const {
    return tr("English - English", "languageEnglish");
}

QString S::languageSimplifiedChinese() const {
    return tr("Simplified Chinese - 简体中文", "languageSimplifiedChinese");
}

QString S::lastModified() const {
    return tr("Last Modified", "lastModified");
}

QString S::lensMake() const {
    return tr("Lens Manufacturer", "lensMake");
}

QString S::lensModel() const {
    return tr("Lens Model", "lensModel");
}

QString S::loading() const {
    return tr("Loading", "loading");
}

QString S::noPhotoYet() const {
    return tr("No photo yet", "noPhotoYet");
}

QString S::emptyPreviewHint() const {
    return tr("Drop photos here or choose Select Photo (Ctrl+O)", "emptyPreviewHint");
}

// count goes to tr() as the numerus argument, and the plural table resolves "photo(s)" from it.
QString S::dropToImport(int count) const {
    return tr("Drop to import %n photo(s)", "dropToImport", count);
}

QString S::dropNotPhotos() const {
    return tr("These files are not photos", "dropNotPhotos");
}

QString S::dropAlreadyThere() const {
    return tr("These photos are already in the list", "dropAlreadyThere");
}

QString S::manufacturer() const {
    return tr("Manufacturer", "manufacturer");
}

QString S::messageAddSuccess() const {
    return tr("Added successfully!", "messageAddSuccess");
}

QString S::messageApplyToAll() const {
    return tr("Are you sure you want to apply this template to all photos? After applying, all custom "
              "settings for the photos will be reset.",
              "messageApplyToAll");
}

QString S::messageChangeTemplateInfo() const {
    return tr("After switching templates, custom settings will be reset to default!",
              "messageChangeTemplateInfo");
}

QString S::messageConfirmDelete() const {
    return tr("Confirm delete?", "messageConfirmDelete");
}

QString S::messageConfirmDeleteCustomText() const {
    return tr("Are you sure you want to delete this custom text?", "messageConfirmDeleteCustomText");
}

QString S::messageConfirmExit() const {
    return tr("Are you sure you want to exit the application?", "messageConfirmExit");
}

// Same numerus handling as dropToImport, here for "file(s)".
QString S::messageConfirmImport(int count) const {
    return tr("Are you sure you want to import %n file(s)?", "messageConfirmImport", count);
}

// The limit of 5 appears only in this text; nothing here enforces it.
QString S::messageCustomTextCountNotValid() const {
    return tr(
        "The number of custom text fields exceeds the limit. A maximum of 5 custom text fields are allowed!",
        "messageCustomTextCountNotValid");
}

// value is inserted as given, with no quoting or escaping.
QString S::messageDisplayValueInfo(const QString& value) const {
    return tr("A record with the display value %1 already exists!", "messageDisplayValueInfo").arg(value);
}

QString S::nameOverridesTitle() const {
    return tr("Camera and lens names", "nameOverridesTitle");
}

QString S::labelNameInPhoto() const {
    return tr("In the photo", "labelNameInPhoto");
}

QString S::labelNameOnFrame() const {
    return tr("On the frame", "labelNameOnFrame");
}

QString S::restoreDefaults() const {
    return tr("Restore defaults", "restoreDefaults");
}

QString S::messageNameOverrideIncomplete() const {
    return tr("Every row needs a name on both sides.", "messageNameOverrideIncomplete");
}

QString S::messageNameOverrideDuplicate(const QString& name) const {
    // The name is inserted between literal quotes; a quote inside the name is left as it is.
    return tr("\"%1\" is listed more than once.", "messageNameOverrideDuplicate").arg(name);
}

QString S::messageNameOverridesNotSaved(const QString& reason) const {
    return tr("The names could not be saved: %1", "messageNameOverridesNotSaved").arg(reason);
}

// percent and progress arrive already formatted and fill %1 and %2 in a single pass.
QString S::messageExportProcessInfo(const QString& percent, const QString& progress) const {
    return tr("%1 completed, exporting image %2 ...", "messageExportProcessInfo").arg(percent, progress);
}

QString S::exportProgress(int current, int count) const {
    // Example: current 4, count 10 gives "Exporting 4 of 10". The numbers are not checked against
    // each other.
    return tr("Exporting %1 of %2", "exportProgress").arg(QString::number(current), QString::number(count));
}

QString S::messageExportKeepsOriginal() const {
    return tr("Not written: the name is that of one of the imported photos, which is never replaced.",
              "messageExportKeepsOriginal");
}

QString S::exportQuality() const {
    return tr("JPEG Quality", "exportQuality");
}

QString S::qualitySameAsPhoto() const {
    return tr("Same as the photo", "qualitySameAsPhoto");
}

QString S::keepJpegData() const {
    return tr("Keep the photo's JPEG data", "keepJpegData");
}

QString S::keepJpegDataTip() const {
    return tr("A JPEG photo placed on a light frame is written as the camera made it: only the frame is "
              "encoded.",
              "keepJpegDataTip");
}

QString S::convertToSrgb() const {
    return tr("Convert to sRGB", "convertToSrgb");
}

QString S::convertToSrgbTip() const {
    return tr("For sharing sites that ignore colour profiles. Otherwise a wide-gamut photo keeps its profile "
              "and the frame's colours are converted into it.",
              "convertToSrgbTip");
}

QString S::longEdge() const {
    return tr("Long Edge", "longEdge");
}

QString S::longEdgeOriginal() const {
    return tr("Original", "longEdgeOriginal");
}

QString S::outputSize() const {
    return tr("Output Size", "outputSize");
}

QString S::outputLongEdge(int pixels) const {
    // pixels is written with QString::number, so no digit grouping is applied.
    return tr("Long edge %1 px", "outputLongEdge").arg(QString::number(pixels));
}

QString S::sizeInstagramPortrait() const {
    return tr("Instagram portrait 1080 × 1350", "sizeInstagramPortrait");
}

QString S::sizeInstagramSquare() const {
    return tr("Instagram square 1080 × 1080", "sizeInstagramSquare");
}

QString S::sizeInstagramStory() const {
    return tr("Instagram story 1080 × 1920", "sizeInstagramStory");
}

QString S::canvasRatio() const {
    return tr("Canvas Ratio", "canvasRatio");
}

QString S::ratioAsFramed() const {
    return tr("As framed", "ratioAsFramed");
}

QString S::messageExportRenamed() const {
    // One of several rename messages; the ones after it give the other causes of a rename.
    return tr("Saved under a new name: an earlier photo of this export has the same name.",
              "messageExportRenamed");
}

QString S::messageExportRenamedForeign() const {
    return tr("Saved under a new name: a file of the same name in the folder was not written by a Quorvel "
              "export, and such files are never replaced.",
              "messageExportRenamedForeign");
}

QString S::messageExportRenamedReadOnly() const {
    return tr("Saved under a new name: a read-only file of the same name is in the folder, and it is never "
              "replaced.",
              "messageExportRenamedReadOnly");
}

QString S::messageExportLogoNotDrawn() const {
    return tr("The logo could not be drawn on these photos; the brand name is printed in its place.",
              "messageExportLogoNotDrawn");
}

QString S::messageExportSuccess() const {
    return tr("Export completed!", "messageExportSuccess");
}

// Singular only for exactly one photo; written 0 gives "Wrote 0 photos to X.".
QString S::exportSummaryWrote(int written, const QString& folder) const {
    if (written == 1)
        return tr("Wrote 1 photo to %1.", "exportSummaryWrote").arg(folder);
    return tr("Wrote %1 photos to %2.", "exportSummaryWrote").arg(QString::number(written), folder);
}

// The singular is chosen by count, not by written, so written 0 of count 1 gives "Wrote 0 of 1
// photo to X.".
QString S::exportSummaryWroteOf(int written, int count, const QString& folder) const {
    if (count == 1)
        return tr("Wrote %1 of 1 photo to %2.", "exportSummaryWroteOf").arg(QString::number(written), folder);
    return tr("Wrote %1 of %2 photos to %3.", "exportSummaryWroteOf")
        .arg(QString::number(written), QString::number(count), folder);
}

QString S::exportSummaryCanceled() const {
    return tr("Export canceled.", "exportSummaryCanceled");
}

// Like exportSummaryWrote, the singular text is used only for a count of exactly 1; any other
// count, 0 included, takes the plural.
QString S::exportSummaryFailed(int count) const {
    if (count == 1)
        return tr("1 could not be written:", "exportSummaryFailed");
    return tr("%1 could not be written:", "exportSummaryFailed").arg(QString::number(count));
}

// The singular and plural texts differ in verb and pronoun ("was"/"were", "it"/"them"), which is
// why two source texts are used.
QString S::exportSummarySkipped(int count) const {
    if (count == 1)
        return tr("1 was skipped, the import could not read it:", "exportSummarySkipped");
    return tr("%1 were skipped, the import could not read them:", "exportSummarySkipped")
        .arg(QString::number(count));
}

// Same count test as exportSummaryFailed.
QString S::exportSummaryLossless(int count) const {
    if (count == 1)
        return tr("1 was written losslessly.", "exportSummaryLossless");
    return tr("%1 were written losslessly.", "exportSummaryLossless").arg(QString::number(count));
}

QString S::showInFolder() const {
    return tr("Show in folder", "showInFolder");
}

QString S::messageFailed() const {
    return tr("Process Failed!", "messageFailed");
}

QString S::messageFileTypeRestrict() const {
    // The list of formats lives only in this text and is not checked against anything.
    return tr("Only JPEG, HEIC, PNG, TIFF, WebP and camera RAW photos are supported.",
              "messageFileTypeRestrict");
}

QString S::messageImportUnreadable(int count) const {
    // Unlike dropToImport, this takes no numerus argument; the count is appended with arg().
    return tr("Photos that could not be read: %1", "messageImportUnreadable").arg(QString::number(count));
}

QString S::messageFontNotAdded(const QString& fileName) const {
    return tr("\"%1\" is not a font file Quorvel can use. It was not added.", "messageFontNotAdded")
        .arg(fileName);
}

QString S::messageFontNotSaved(const QString& fileName) const {
    return tr("\"%1\" could not be copied into Quorvel's font folder. It was not added.",
              "messageFontNotSaved")
        .arg(fileName);
}

QString S::messageFontTooLarge(const QString& fileName, int megabytes) const {
    // megabytes is the limit that is reported, inserted as a plain integer.
    return tr("\"%1\" is larger than %2 MB, the most a font file may be. It was not added.",
              "messageFontTooLarge")
        .arg(fileName, QString::number(megabytes));
}

QString S::messageFontFolderFull(const QString& fileName, int megabytes) const {
    // megabytes here is the limit on all fonts together, not on the one file.
    return tr("With \"%1\" Quorvel's fonts would take more than %2 MB together. Remove a font first. It was "
              "not added.",
              "messageFontFolderFull")
        .arg(fileName, QString::number(megabytes));
}

QString S::messageFontDrawsNothing(const QString& fileName) const {
    return tr("\"%1\" draws no visible letters (its glyphs are empty or broken). It was not added.",
              "messageFontDrawsNothing")
        .arg(fileName);
}

QString S::messageLabelAndValueMust() const {
    return tr("Name and display value are required fields!", "messageLabelAndValueMust");
}

QString S::messageOnlySupportPng() const {
    return tr("Only 'PNG' format is supported", "messageOnlySupportPng");
}

QString S::messagePhotoUnreadable() const {
    return tr("This photo could not be read", "messagePhotoUnreadable");
}

namespace {

// The pattern's markers %1 to %9 replaced by the arguments in one pass, so
// that an argument holding "%1" (a file name) stays as it is.
QString filledReason(const QString& pattern, const QStringList& args) {
    // Worked trace: pattern "The preset %1: %2" with args "A%2" and "x" gives "The preset A%2: x".
    // Text that comes from an argument is appended and never scanned again.
    QString text;
    text.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // Only one digit after "%" counts, so "%10" is read as %1 followed by "0". "%0", "%%" and
        // a trailing "%" are copied as they are.
        if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern.at(i + 1) >= QLatin1Char('1') &&
            pattern.at(i + 1) <= QLatin1Char('9')) {
            // The digit maps to index 0 to 8. A marker with no matching argument, such as %3 with
            // two arguments, falls through and is copied literally.
            const qsizetype index = pattern.at(i + 1).unicode() - '1';
            if (index < args.size()) {
                text += args.at(index);
                // Skips the digit just consumed, so the marker's two characters are replaced by
                // the argument.
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

} // namespace

// Any cause is rendered first, recursively down its chain, and appended after the Reason's own
// arguments, so the last marker of a pattern receives the cause text. Example: presetProblem with
// the argument "Portrait" and a jsonTooLarge cause gives "The preset Portrait: it is larger than 4
// MB". A cause whose key is none adds an empty string.
QString S::reason(const Reason& why) const {
    using Key = Reason::Key;
    QStringList args = why.args();
    if (const Reason* cause = why.cause())
        args << reason(*cause);
    QString pattern;
    switch (why.key()) {
    // Returns an empty string even when arguments or a cause are present.
    case Key::none:
        return {};
    // Returns the first argument as it is, or an empty string when there are none. filledReason is
    // skipped, so any % markers in it survive.
    case Key::plain:
        return args.value(0);
    case Key::noFileName:
        pattern = tr("No file name", "reasonNoFileName");
        break;
    case Key::isFolder:
        pattern = tr("It is a folder, not a file", "reasonIsFolder");
        break;
    case Key::notRegularFile:
        pattern = tr("It is not a regular file", "reasonNotRegularFile");
        break;
    case Key::fileTooLarge:
        pattern = tr("The file is larger than %1", "reasonFileTooLarge");
        break;
    case Key::fileMissing:
        pattern = tr("The file does not exist", "reasonFileMissing");
        break;
    case Key::pathFolderMissing:
        pattern = tr("A folder on its path does not exist", "reasonPathFolderMissing");
        break;
    case Key::permissionDenied:
        pattern = tr("Permission denied", "reasonPermissionDenied");
        break;
    case Key::tooManyLinks:
        pattern = tr("Too many symbolic links", "reasonTooManyLinks");
        break;
    case Key::nameTooLong:
        pattern = tr("The file name is too long", "reasonNameTooLong");
        break;
    case Key::ioError:
        pattern = tr("The device reported an input/output error", "reasonIoError");
        break;
    case Key::diskFull:
        pattern = tr("No space left on the device", "reasonDiskFull");
        break;
    case Key::readOnlyDevice:
        pattern = tr("The device is read-only", "reasonReadOnlyDevice");
        break;
    case Key::folderMissing:
        pattern = tr("The folder does not exist", "reasonFolderMissing");
        break;
    case Key::noTargetPath:
        pattern = tr("No target path", "reasonNoTargetPath");
        break;
    case Key::fileExists:
        pattern = tr("A file of that name exists", "reasonFileExists");
        break;
    case Key::photoTruncated:
        pattern = tr("The photo is damaged (it ends early)", "reasonPhotoTruncated");
        break;
    case Key::photoDamaged:
        pattern = tr("The photo is damaged", "reasonPhotoDamaged");
        break;
    case Key::noLargePreview:
        pattern = tr("This RAW file holds no large preview", "reasonNoLargePreview");
        break;
    case Key::photoNotDecoded:
        pattern = tr("The photo could not be decoded", "reasonPhotoNotDecoded");
        break;
    case Key::photoTooLarge:
        pattern = tr("The photo is too large (%1 x %2)", "reasonPhotoTooLarge");
        break;
    case Key::photoTooLargeUnsized:
        pattern = tr("The photo is too large", "reasonPhotoTooLargeUnsized");
        break;
    case Key::photoTooSmall:
        pattern = tr("The photo is too small to frame", "reasonPhotoTooSmall");
        break;
    case Key::frameTooLarge:
        pattern = tr("The framed photo would be too large (%1 x %2)", "reasonFrameTooLarge");
        break;
    case Key::previewNotDecoded:
        pattern = tr("The photo could not be decoded for the preview", "reasonPreviewNotDecoded");
        break;
    case Key::noPhotoToFrame:
        pattern = tr("No photo to frame", "reasonNoPhotoToFrame");
        break;
    case Key::photoSizeUnknown:
        pattern = tr("The size of %1 is unknown", "reasonPhotoSizeUnknown");
        break;
    case Key::photoChangedAfterImport:
        pattern = tr("The photo changed on disk after it was imported", "reasonPhotoChangedAfterImport");
        break;
    case Key::photoChangedDuringExport:
        pattern = tr("The photo changed on disk during the export", "reasonPhotoChangedDuringExport");
        break;
    case Key::frameNotComposed:
        pattern = tr("the framed image could not be composed", "reasonFrameNotComposed");
        break;
    case Key::noFreeFileName:
        pattern = tr("No free file name: %1 and %2 numbered names exist", "reasonNoFreeFileName");
        break;
    case Key::keepsOriginal:
        // Reuses the export message; arguments and cause text are ignored.
        return messageExportKeepsOriginal();
    case Key::logoNotDrawn:
        pattern = tr("The logo %1 could not be drawn (%2); the brand name is printed in its place",
                     "reasonLogoNotDrawn");
        break;
    case Key::logoPictureEmpty:
        pattern = tr("its picture is empty", "reasonLogoPictureEmpty");
        break;
    case Key::logoNoPictureFile:
        pattern = tr("it has no picture file", "reasonLogoNoPictureFile");
        break;
    case Key::logoFileUnreadable:
        // Said inside a sentence.
        if (!args.isEmpty())
            args.last() = args.last().toLower();
        // The lowering above applies to the whole last argument, and that argument is the cause
        // text when a cause exists. "Permission denied" thus becomes "permission denied" after the
        // colon. The pattern expects the file as %1 and the reason as %2.
        pattern = tr("its picture file %1: %2", "reasonLogoFileUnreadable");
        break;
    case Key::logoFileEmpty:
        pattern = tr("its picture file %1 is empty", "reasonLogoFileEmpty");
        break;
    case Key::logoNotDecoded:
        // "Has arguments" includes an appended cause, so a cause alone selects the "(%1)" form and
        // fills its marker.
        pattern = args.isEmpty() ? tr("its picture cannot be decoded", "reasonLogoNotDecoded")
                                 : tr("its picture cannot be decoded (%1)", "reasonLogoNotDecodedWhy");
        break;
    case Key::logoPictureNotDrawn:
        pattern = tr("The logo picture could not be drawn", "reasonLogoPictureNotDrawn");
        break;
    case Key::jsonNotRegularFile:
        pattern = tr("it is not a regular file", "reasonJsonNotRegularFile");
        break;
    case Key::jsonTooLarge:
        pattern = tr("it is larger than 4 MB", "reasonJsonTooLarge");
        break;
    case Key::jsonNotObject:
        pattern = tr("it does not hold a JSON object", "reasonJsonNotObject");
        break;
    case Key::presetProblem:
        // With one own argument and a cause, the name fills %1 and the cause text fills %2.
        pattern = tr("The preset %1: %2", "reasonPresetProblem");
        break;
    case Key::presetTextsCut:
        pattern = tr("it has %1 custom texts; the first %2 are used", "reasonPresetTextsCut");
        break;
    case Key::overridesUnreadable:
        pattern = tr("The name overrides in %1 cannot be read (%2); the built-in ones are used",
                     "reasonOverridesUnreadable");
        break;
    case Key::overridesCut:
        // Three markers: the source, the number of names found and the number that are used. All
        // must be supplied as arguments.
        pattern = tr("%1 holds %2 names; the first %3 are used, the others ignored", "reasonOverridesCut");
        break;
    }
    // A key that reaches this point without a case leaves pattern empty, and the result is an
    // empty string.
    return filledReason(pattern, args);
}

QString S::messageSaveLocationGone() const {
    return tr("The save location no longer exists", "messageSaveLocationGone");
}

QString S::messageRemoveFont(const QString& family) const {
    // family is inserted in quotes and is not escaped.
    return tr("Remove the font \"%1\"? Texts that use it change to the default font.", "messageRemoveFont")
        .arg(family);
}

QString S::messageUpdateSuccess() const {
    return tr("Updated successfully!", "messageUpdateSuccess");
}

QString S::modify() const {
    return tr("Modify", "modify");
}

QString S::modifyDate() const {
    return tr("Modification Date", "modifyDate");
}

QString S::noFileSelected() const {
    return tr("No file selected", "noFileSelected");
}

QString S::notSet() const {
    return tr("Not set", "notSet");
}

QString S::open() const {
    return tr("open", "open");
}

QString S::photoList() const {
    return tr("Photo List", "photoList");
}

QString S::place() const {
    return tr("Place", "place");
}

QString S::placeEast(const QString& degrees) const {
    // degrees arrives already formatted; only the hemisphere letter and the degree sign are
    // translatable.
    return tr("%1° E", "placeEast").arg(degrees);
}

QString S::placeNorth(const QString& degrees) const {
    return tr("%1° N", "placeNorth").arg(degrees);
}

QString S::placeSeparator() const {
    // Translatable so that a table can join place parts with its own punctuation.
    return tr(", ", "placeSeparator");
}

QString S::placeSouth(const QString& degrees) const {
    return tr("%1° S", "placeSouth").arg(degrees);
}

QString S::placeWest(const QString& degrees) const {
    return tr("%1° W", "placeWest").arg(degrees);
}

QString S::prompt() const {
    return tr("Prompt", "prompt");
}

QString S::radioLabelAddress() const {
    return tr("Address", "radioLabelAddress");
}

QString S::radioLabelCommon() const {
    return tr("General", "radioLabelCommon");
}

QString S::removeFont() const {
    return tr("Remove font", "removeFont");
}

QString S::saveLocation() const {
    return tr("Save Location", "saveLocation");
}

QString S::selectImage() const {
    return tr("Select Image", "selectImage");
}

QString S::selectPhoto() const {
    return tr("Select Photo", "selectPhoto");
}

QString S::shootingDate() const {
    return tr("Shooting Date", "shootingDate");
}

QString S::software() const {
    return tr("Software", "software");
}

QString S::targetFiles() const {
    return tr("Target Files", "targetFiles");
}

QString S::templateSettings() const {
    return tr("Template Settings", "templateSettings");
}

QString S::title() const {
    return tr("Quorvel", "title");
}

QString S::labelPreset() const {
    return tr("Preset", "labelPreset");
}

QString S::savePreset() const {
    return tr("Save as preset…", "savePreset");
}

QString S::renamePreset() const {
    return tr("Rename…", "renamePreset");
}

QString S::useForNewPhotos() const {
    return tr("Use for new photos", "useForNewPhotos");
}

QString S::presetName() const {
    return tr("Preset name:", "presetName");
}

QString S::messageConfirmDeletePreset(const QString& name) const {
    // name is inserted between literal quotes and not escaped, as in the other preset messages.
    return tr("Delete the preset \"%1\"?", "messageConfirmDeletePreset").arg(name);
}

QString S::messagePresetExists(const QString& name) const {
    return tr("A preset named \"%1\" already exists. Replace it?", "messagePresetExists").arg(name);
}

QString S::messagePresetNameReserved(const QString& name) const {
    // The reserved name is passed in by the caller; this accessor only words the message.
    return tr("\"%1\" is the name of the built-in preset; please choose another.",
              "messagePresetNameReserved")
        .arg(name);
}

QString S::messagePresetNotSaved(const QString& reason) const {
    // reason is typically a rendered Reason text, inserted after the colon as it is.
    return tr("The preset could not be saved: %1", "messagePresetNotSaved").arg(reason);
}

QString S::messageApplyPresetToAll(const QString& name) const {
    return tr("Apply the preset \"%1\" to all photos? Their own frame settings will be replaced.",
              "messageApplyPresetToAll")
        .arg(name);
}

QString S::frameColour() const {
    return tr("Colour", "frameColour");
}

QString S::frameAutoColour() const {
    return tr("Auto from photo", "frameAutoColour");
}

QString S::borderWidth() const {
    return tr("Border", "borderWidth");
}

QString S::frameFacts() const {
    return tr("Facts", "frameFacts");
}

QString S::dateFormat() const {
    return tr("Date", "dateFormat");
}

QString S::dateAsRecorded() const {
    return tr("As recorded", "dateAsRecorded");
}

QString S::saveAsLayout() const {
    return tr("Save as layout…", "saveAsLayout");
}

QString S::layoutName() const {
    return tr("Layout name:", "layoutName");
}

QString S::messageLayoutNameTaken(const QString& value) const {
    // value is the name that was rejected, inserted in quotes.
    return tr("There is a layout named \"%1\" already; please choose another name.", "messageLayoutNameTaken")
        .arg(value);
}

QString S::messageLayoutNotSaved(const QString& value) const {
    // Same shape as messagePresetNotSaved: the reason text follows the colon.
    return tr("The layout could not be saved: %1", "messageLayoutNotSaved").arg(value);
}

QString S::messageSettingsReset(const QString& path) const {
    // path names the kept copy of the old file, not the settings file itself.
    return tr("The settings could not be read, so Quorvel starts with its defaults. The old file is kept as "
              "%1.",
              "messageSettingsReset")
        .arg(path);
}

QString S::messageSettingsNotAFile(const QString& path) const {
    // path is the settings path that was found not to be a regular file.
    return tr("The settings file %1 is not a regular file, so Quorvel starts with its defaults and remembers "
              "no changes while it is there.",
              "messageSettingsNotAFile")
        .arg(path);
}
