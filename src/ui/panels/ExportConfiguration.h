#pragma once

#include "core/frame/FrameKeys.h"

#include <QString>
#include <QWidget>

class CommonButton;
class CommonDropdown;
class CommonTextField;
class CommonTwoCellRow;
class PhotoService;
class QCheckBox;
class QLabel;
struct ExportResult;

// The import and export panel: Select Photo (file dialog import), the target
// folder, the file naming rule, the JPEG quality, long edge and canvas ratio
// of the written files, whether a JPEG photo's data is kept and whether the
// files are converted to sRGB, Export, and the progress line of a run.
class ExportConfiguration : public QWidget {
    Q_OBJECT
public:
    explicit ExportConfiguration(PhotoService& service, QWidget* parent = nullptr);

    void selectPhoto();
    void browse();
    void exportImages();

    QString saveFolder() const { return _saveFolder; }
    QString namingOption() const { return _namingOption; }
    void setNamingOption(const QString& value);

    // The progress line for `written` of `count` photos: "33.3% completed,
    // exporting image 1/3 ..." (empty when there is nothing to count).
    static QString progressText(int written, int count);

    CommonButton* selectPhotoButton() const { return _selectPhoto; }
    CommonButton* browseButton() const { return _browse; }
    CommonButton* exportButton() const { return _export; }
    CommonDropdown* namingDropdown() const { return _naming; }
    CommonDropdown* qualityDropdown() const { return _quality; }
    CommonDropdown* longEdgeDropdown() const { return _longEdge; }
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
    void onExportFinished(const ExportResult& result);

    PhotoService& _service;
    QString _saveFolder;
    // The folder of the run under way (or the last one).
    QString _runFolder;
    QString _namingOption = FrameKeys::namingDatetimeFilename;

    CommonTwoCellRow* _targetRow;
    CommonTwoCellRow* _locationRow;
    CommonTwoCellRow* _namingRow;
    CommonTwoCellRow* _qualityRow;
    CommonTwoCellRow* _longEdgeRow;
    CommonTwoCellRow* _ratioRow;
    CommonTwoCellRow* _colourRow;
    CommonButton* _selectPhoto;
    CommonTextField* _folderBox;
    CommonButton* _browse;
    CommonDropdown* _naming;
    CommonDropdown* _quality;
    CommonDropdown* _longEdge;
    CommonDropdown* _ratio;
    QCheckBox* _keepJpegData;
    QCheckBox* _convertToSrgb;
    CommonButton* _export;
    QLabel* _progress;
};
