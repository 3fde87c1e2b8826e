#pragma once

#include "core/export/ExportOptions.h"
#include "core/frame/FrameKeys.h"
#include "core/photos/ImageDetailInfo.h"

#include <QString>
#include <QWidget>

#include <optional>

class CommonButton;
class CommonDropdown;
class CommonTextField;
class CommonTwoCellRow;
class PhotoService;
class QCheckBox;
class QLabel;
struct ExportResult;

// The import and export panel: Select Photo (file dialog import), the target
// folder, the file naming rule, the JPEG quality, output size and canvas
// ratio of the written files, whether a JPEG photo's data is kept and whether
// the files are converted to sRGB, "Export selected" and "Export all" (Cancel
// while a run is under way), the progress line of a run and its summary.
class ExportConfiguration : public QWidget {
    Q_OBJECT
public:
    explicit ExportConfiguration(PhotoService& service, QWidget* parent = nullptr);

    void selectPhoto();
    void browse();
    // Every photo, or only the selected ones.
    void exportImages();
    void exportSelected();
    // Stops the run under way; what was written stays and the summary says
    // how much.
    void cancelExport();

    QString saveFolder() const { return _saveFolder; }
    QString namingOption() const { return _namingOption; }
    void setNamingOption(const QString& value);

    // The progress line once `done` of `count` photos are done: "Exporting
    // 4 of 30" names the photo under way (empty when there is nothing to
    // count).
    static QString progressText(int done, int count);

    // The output size dropdown's values: "original", "edge:2048",
    // "size:1080x1350"; and back (none for a value it does not know).
    static QString outputSizeValue(const ExportOptions& options);
    static std::optional<ExportOptions> withOutputSize(const ExportOptions& options, const QString& value);

    CommonButton* selectPhotoButton() const { return _selectPhoto; }
    CommonButton* browseButton() const { return _browse; }
    CommonButton* exportButton() const { return _export; }
    CommonButton* exportSelectedButton() const { return _exportSelected; }
    CommonButton* cancelButton() const { return _cancel; }
    CommonDropdown* namingDropdown() const { return _naming; }
    CommonDropdown* qualityDropdown() const { return _quality; }
    CommonDropdown* outputSizeDropdown() const { return _outputSize; }
    CommonDropdown* ratioDropdown() const { return _ratio; }
    QCheckBox* keepJpegDataBox() const { return _keepJpegData; }
    QCheckBox* convertToSrgbBox() const { return _convertToSrgb; }
    CommonTextField* folderBox() const { return _folderBox; }
    QLabel* progressLine() const { return _progress; }

    static constexpr int labelWidth = 75;

private:
    // The folder picker; false when cancelled (logged).
    bool pickSaveFolder();
    void refresh();
    // Starts a run of these photos (all of them when empty).
    void startExport(const QList<ImageDetailInfoPtr>& photos);
    void onExportFinished(const ExportResult& result);

    PhotoService& _service;
    QString _saveFolder;
    // The folder of the run under way (or the last one).
    QString _runFolder;
    // Photos of the run under way that are done, and how many it has (0:
    // every photo of the list, which may grow while it runs).
    int _runDone = 0;
    int _runCount = 0;
    QString _namingOption = FrameKeys::namingDatetimeFilename;

    CommonTwoCellRow* _targetRow;
    CommonTwoCellRow* _locationRow;
    CommonTwoCellRow* _namingRow;
    CommonTwoCellRow* _qualityRow;
    CommonTwoCellRow* _outputSizeRow;
    CommonTwoCellRow* _ratioRow;
    CommonTwoCellRow* _colourRow;
    CommonButton* _selectPhoto;
    CommonTextField* _folderBox;
    CommonButton* _browse;
    CommonDropdown* _naming;
    CommonDropdown* _quality;
    CommonDropdown* _outputSize;
    CommonDropdown* _ratio;
    QCheckBox* _keepJpegData;
    QCheckBox* _convertToSrgb;
    CommonButton* _export;
    CommonButton* _exportSelected;
    CommonButton* _cancel;
    QLabel* _progress;
};
