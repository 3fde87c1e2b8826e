#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QString>

class Reason;

// The localized message catalog: one accessor per message key, named as the
// key. The English text of each message is the source text of its accessor
// (so it is the default whenever no translation table is loaded); the
// Chinese tables live in translations/*.ts, edited with Qt Linguist and
// compiled into the program as :/i18n/<table>.qm.
//
// Accessors read the translation that the last load() installed on the
// application object, so they need a QCoreApplication to show anything but
// English.
//
// Messages with a count take it as their first argument and choose their
// form by the count in the accessor: English has a form for one and one for
// every other count, each its own source text under the message's key; the
// Chinese tables give both the same text. So plurals are right before any
// table is loaded, and lupdate sees every source text.
class S {
    Q_DECLARE_TR_FUNCTIONS(S)

public:
    // Replaces the current catalog with the one for `locale` and returns it.
    // The table is chosen by exact locale name ("zh_TW"), else by its language
    // ("zh_CN" -> "zh"); a locale without a table shows the English texts.
    static const S& load(const QLocale& locale);
    // The current catalog; before any load it shows the English texts.
    static const S& current();
    // Canonical name of the locale given to the last load(): "en", "zh",
    // "zh_TW", "en_AU", "fr", ... ("en" before any load).
    static QString defaultLocaleName();

    QString add() const;
    QString addFont() const;
    QString applyAll() const;
    QString basicInfoTitle() const;
    QString borderSettings() const;
    QString browse() const;
    QString cameraBrand() const;
    QString cameraLogo() const;
    QString cameraMake() const;
    QString cameraModel() const;
    QString cancel() const;
    QString close() const;
    QString confirm() const;
    QString customLogo() const;
    QString datetimeFilename() const;
    QString shootdateFilename() const;
    QString delete_() const;
    QString executeExport() const;
    QString exportAll() const;
    QString exportSelected() const;
    QString exportCanceling() const;
    QString exportTitle() const;
    QString exposureTime() const;
    QString fNumber() const;
    QString fileName() const;
    QString fileNaming() const;
    QString fileSize() const;
    QString filenameNo() const;
    QString fit() const;
    QString flashLight() const;
    QString flashFired() const;
    QString flashNotFired() const;
    QString focalLength() const;
    QString focalLength35() const;
    QString exposureBias() const;
    QString filmSimulation() const;
    QString gpsInfo() const;
    QString imageDimensions() const;
    QString imageListInfo(int count, int position, const QString& fileName) const;
    // "Added 6 photos, 2 were already in the list" (the second part only
    // when some were).
    QString messagePhotosAdded(int added, int alreadyThere) const;
    QString removeFromList() const;
    QString clearList() const;
    QString imageSize() const;
    QString isoSpeed() const;
    QString labelAddCustomText() const;
    QString labelColor() const;
    QString labelCustomAddress() const;
    QString labelCustomCommon() const;
    QString labelCustomTextType() const;
    QString labelFontFamily() const;
    QString labelFontStyle() const;
    QString labelInterfaceLanguage() const;
    QString labelLanguage() const;
    QString labelLetterSpacing() const;
    QString labelLogoImageSelection() const;
    QString labelName() const;
    QString labelNoPicture() const;
    QString labelRequired() const;
    QString labelRevert() const;
    QString labelScale() const;
    QString labelShowTextAndLogo() const;
    QString labelSystemSettings() const;
    QString labelTemplateSettings() const;
    QString labelTemplte() const;
    QString labelTitleAddCustomText() const;
    QString labelUnreadable() const;
    QString labelUpdate() const;
    QString labelValue() const;
    QString languageChineseTw() const;
    QString languageEnglish() const;
    QString languageSimplifiedChinese() const;
    QString lastModified() const;
    QString lensMake() const;
    QString lensModel() const;
    QString loading() const;
    QString noPhotoYet() const;
    QString emptyPreviewHint() const;
    QString dropToImport(int count) const;
    QString dropNotPhotos() const;
    QString dropAlreadyThere() const;
    QString manufacturer() const;
    QString messageAddSuccess() const;
    QString messageApplyToAll() const;
    QString messageChangeTemplateInfo() const;
    QString messageConfirmDelete() const;
    QString messageConfirmDeleteCustomText() const;
    QString messageConfirmExit() const;
    QString messageConfirmImport(int count) const;
    QString messageCustomTextCountNotValid() const;
    QString messageDisplayValueInfo(const QString& value) const;
    QString labelPreset() const;
    QString savePreset() const;
    QString renamePreset() const;
    QString useForNewPhotos() const;
    QString presetName() const;
    QString messageConfirmDeletePreset(const QString& name) const;
    QString messagePresetExists(const QString& name) const;
    QString messagePresetNameReserved(const QString& name) const;
    QString messagePresetNotSaved(const QString& reason) const;
    QString messageApplyPresetToAll(const QString& name) const;
    QString frameColour() const;
    QString frameAutoColour() const;
    QString borderWidth() const;
    QString frameFacts() const;
    QString dateFormat() const;
    QString dateAsRecorded() const;
    QString saveAsLayout() const;
    QString layoutName() const;
    QString messageLayoutNameTaken(const QString& value) const;
    QString messageLayoutNotSaved(const QString& value) const;
    QString messageSettingsReset(const QString& path) const;
    QString messageSettingsNotAFile(const QString& path) const;
    QString nameOverridesTitle() const;
    QString labelNameInPhoto() const;
    QString labelNameOnFrame() const;
    QString restoreDefaults() const;
    QString messageNameOverrideIncomplete() const;
    QString messageNameOverrideDuplicate(const QString& name) const;
    QString messageNameOverridesNotSaved(const QString& reason) const;
    QString messageExportProcessInfo(const QString& percent, const QString& progress) const;
    QString exportProgress(int current, int count) const;
    QString messageExportRenamed() const;
    QString messageExportRenamedForeign() const;
    QString messageExportRenamedReadOnly() const;
    QString messageExportLogoNotDrawn() const;
    QString ratioAsFramed() const;
    QString canvasRatio() const;
    QString longEdgeOriginal() const;
    QString outputSize() const;
    QString outputLongEdge(int pixels) const;
    QString sizeInstagramPortrait() const;
    QString sizeInstagramSquare() const;
    QString sizeInstagramStory() const;
    QString longEdge() const;
    QString exportQuality() const;
    QString qualitySameAsPhoto() const;
    QString keepJpegData() const;
    QString keepJpegDataTip() const;
    QString convertToSrgb() const;
    QString convertToSrgbTip() const;
    QString messageExportKeepsOriginal() const;
    QString messageExportSuccess() const;
    QString exportSummaryWrote(int written, const QString& folder) const;
    QString exportSummaryWroteOf(int written, int count, const QString& folder) const;
    QString exportSummaryCanceled() const;
    QString exportSummaryFailed(int count) const;
    QString exportSummarySkipped(int count) const;
    QString exportSummaryLossless(int count) const;
    QString showInFolder() const;
    QString messageFailed() const;
    QString messageFileTypeRestrict() const;
    QString messageImportUnreadable(int count) const;
    QString messageLabelAndValueMust() const;
    QString messageOnlySupportPng() const;
    QString messagePhotoUnreadable() const;
    // Why something failed or was left out, in the catalog's language.
    QString reason(const Reason& why) const;
    QString messageSaveLocationGone() const;
    QString messageFontNotAdded(const QString& fileName) const;
    QString messageFontNotSaved(const QString& fileName) const;
    QString messageFontTooLarge(const QString& fileName, int megabytes) const;
    QString messageFontFolderFull(const QString& fileName, int megabytes) const;
    QString messageFontDrawsNothing(const QString& fileName) const;
    QString messageRemoveFont(const QString& family) const;
    QString messageUpdateSuccess() const;
    QString modify() const;
    QString modifyDate() const;
    QString noFileSelected() const;
    QString notSet() const;
    QString open() const;
    QString photoList() const;
    QString place() const;
    QString placeEast(const QString& degrees) const;
    QString placeNorth(const QString& degrees) const;
    QString placeSeparator() const;
    QString placeSouth(const QString& degrees) const;
    QString placeWest(const QString& degrees) const;
    QString prompt() const;
    QString radioLabelAddress() const;
    QString radioLabelCommon() const;
    QString removeFont() const;
    QString saveLocation() const;
    QString selectImage() const;
    QString selectPhoto() const;
    QString shootingDate() const;
    QString software() const;
    QString targetFiles() const;
    QString templateSettings() const;
    QString title() const;

private:
    S() = default;
};
