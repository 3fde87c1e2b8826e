/*
 * Builds the export panel. It has rows for choosing photos, the save folder and file naming, then
 * quality, output size, canvas ratio and two choices that are written straight into the service's
 * ExportOptions, and finally the export buttons, Cancel and a progress line. refresh rereads
 * everything from PhotoService and S on each service change, each finished photo and each change
 * of the running state. startExport records the run's folder and photo count and hands the photos
 * to exportPhotosAsync, and onExportFinished then shows a summary. The save folder and naming are
 * read from AppSettings at construction and written back whenever they change.
 */
#include "ui/panels/ExportConfiguration.h"

#include "core/export/ExportOptions.h"
#include "core/export/ExportSummary.h"
#include "core/files/FilePath.h"
#include "core/files/PhotoFormats.h"
#include "core/frame/FrameKeys.h"
#include "core/i18n/S.h"
#include "core/photos/PhotoService.h"
#include "core/settings/AppSettings.h"
#include "ui/app/ImportPaths.h"
#include "ui/dialogs/DialogHost.h"
#include "ui/widgets/CommonButton.h"
#include "ui/widgets/CommonColors.h"
#include "ui/widgets/CommonDropdown.h"
#include "ui/widgets/CommonTextField.h"
#include "ui/widgets/CommonTwoCellRow.h"
#include "ui/widgets/InterfaceTextStyle.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

// The warnings and debug lines of the panel's actions go through this category.
Q_LOGGING_CATEGORY(lcExportConfiguration, "ExportConfiguration")

namespace {

// The values are FrameKeys naming keys; they are stored in AppSettings and passed to
// exportPhotosAsync. The labels come from the current language.
QList<DropdownOption> namingOptions() {
    const S& s = S::current();
    return {
        {s.datetimeFilename(), FrameKeys::namingDatetimeFilename},
        {s.shootdateFilename(), FrameKeys::namingShootdateFilename},
        {s.filenameNo(), FrameKeys::namingFilenameNo},
    };
}

// The photo's own quality first (the default), then steps a photographer
// tells apart.
QList<DropdownOption> qualityOptions() {
    // Each value is built by qualityText, the same function refresh uses to set the dropdown's
    // value, so a listed quality always matches its entry.
    QList<DropdownOption> options{
        {S::current().qualitySameAsPhoto(), ExportOptions::qualityText(ExportOptions::kSameAsPhoto)}};
    for (int quality : {100, 95, ExportOptions::kPlainQuality, 90, 85, 80, 75, 70, 65, 60})
        options.append({QString::number(quality), ExportOptions::qualityText(quality)});
    return options;
}

// A choice of the written files, in the look of the row labels.
QCheckBox* makeChoiceBox(const QWidget* styleSource) {
    auto* box = new QCheckBox;
    box->setFont(styleSource->font());
    box->setPalette(styleSource->palette());
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

// Dropdown values for the output size: a fixed word for the original size, and two prefixes that
// route a value to a long edge or to an exact size in withOutputSize.
const QString kOriginalSize = QStringLiteral("original");
const QString kEdgePrefix = QStringLiteral("edge:");
const QString kSizePrefix = QStringLiteral("size:");

QString sizeLabel(const QSize& size) {
    const S& s = S::current();
    // The three named exact sizes; any other size is shown as width × height, for example 2000 ×
    // 1000.
    if (size == QSize(1080, 1350))
        return s.sizeInstagramPortrait();
    if (size == QSize(1080, 1080))
        return s.sizeInstagramSquare();
    if (size == QSize(1080, 1920))
        return s.sizeInstagramStory();
    return QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
}

// Original, the long edges, the named exact sizes; a size or long edge the
// settings or the batch program chose that is none of them is offered too,
// so the dropdown always shows what the next run writes.
QList<DropdownOption> outputSizeOptions(const ExportOptions& current) {
    QList<DropdownOption> options;
    QList<int> edges = ExportOptions::longEdges();
    // A long edge is only added when no exact size is set, since outputSizeValue lets an exact
    // size win. Example: settings with a long edge of 3000 that is not in longEdges() get a 3000
    // entry appended after the standard ones.
    if (current.size.isEmpty() && !edges.contains(current.longEdge))
        edges.append(current.longEdge);
    for (int edge : std::as_const(edges)) {
        // A 0 in the list stands for the original size and maps to kOriginalSize, which is also
        // what outputSizeValue gives for a long edge of 0.
        if (edge == 0)
            options.append({S::current().longEdgeOriginal(), kOriginalSize});
        else
            options.append({S::current().outputLongEdge(edge), kEdgePrefix + QString::number(edge)});
    }
    QList<QSize> sizes = ExportOptions::sizes();
    // In the same way, an exact size that is not among the named ones gets its own entry at the
    // end.
    if (!current.size.isEmpty() && !sizes.contains(current.size))
        sizes.append(current.size);
    for (const QSize& size : std::as_const(sizes))
        options.append({sizeLabel(size), kSizePrefix + ExportOptions::sizeText(size)});
    return options;
}

QList<DropdownOption> ratioOptions() {
    QList<DropdownOption> options;
    // An empty ratio is the "as framed" choice. Its value is still ratioText of the empty size,
    // which is what refresh sets when options.ratio is empty.
    for (const QSize& ratio : ExportOptions::ratios())
        options.append({ratio.isEmpty() ? S::current().ratioAsFramed() : ExportOptions::ratioText(ratio),
                        ExportOptions::ratioText(ratio)});
    return options;
}

// The folder's address by its bytes, so that a name that is not UTF-8 still
// opens.
QUrl folderUrl(const QString& folder) {
    // toPercentEncoding is told to leave slashes alone, so the path separators stay separators
    // while the other bytes are escaped.
    return QUrl::fromEncoded(QByteArrayLiteral("file://") +
                             FilePath::toNative(folder).toPercentEncoding("/"));
}

} // namespace

ExportConfiguration::ExportConfiguration(PhotoService& service, QWidget* parent)
    : QWidget(parent), _service(service) {
    const S& s = S::current();
    // Where and how the last export wrote, unless the folder is gone.
    _saveFolder = AppSettings::saveFolder();
    _namingOption = AppSettings::naming();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(5, 10, 5, 5);
    column->setSpacing(8);

    // The button opens a file dialog for photos to load; see selectPhoto.
    _selectPhoto = new CommonButton(s.selectPhoto(), 80);
    connect(_selectPhoto, &QPushButton::clicked, this, &ExportConfiguration::selectPhoto);
    // labelWidth is only the starting width; refresh lines up all the labels with fitLabelColumn.
    _targetRow = new CommonTwoCellRow(rowLabel(s.targetFiles()), labelWidth, {});
    _targetRow->addSpacing(10);
    _targetRow->addWidget(_selectPhoto);
    _targetRow->addStretch();
    column->addWidget(_targetRow);

    // The box shows the chosen folder; what is typed into it is not used.
    _folderBox = new CommonTextField(nullptr, 180, QMargins(10, 0, 5, 0));
    _folderBox->lineEdit()->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; border: none; border-radius: 0px; color: %2;"
                       " padding: 0px 5px; selection-background-color: %3; }")
            .arg(CommonColors::field.name(), CommonColors::lightText.name(),
                 CommonColors::focusBorder.name()));
    _browse = new CommonButton(s.browse(), 50);
    connect(_browse, &QPushButton::clicked, this, &ExportConfiguration::browse);
    _locationRow = new CommonTwoCellRow(rowLabel(s.saveLocation()), labelWidth, {});
    _locationRow->addWidget(_folderBox);
    _locationRow->addWidget(_browse);
    _locationRow->addStretch();
    column->addWidget(_locationRow);
    // Shows the folder from settings, which stays empty until one is chosen.
    _folderBox->setText(_saveFolder);

    // _namingOption comes from settings; setNamingOption falls back to date-time naming when given
    // an empty value.
    _naming = new CommonDropdown(namingOptions(), _namingOption, 180);
    connect(_naming, &CommonDropdown::changed, this, &ExportConfiguration::setNamingOption);
    _namingRow = new CommonTwoCellRow(rowLabel(s.fileNaming()), labelWidth, {});
    _namingRow->addSpacing(10);
    _namingRow->addWidget(_naming);
    _namingRow->addStretch();
    column->addWidget(_namingRow);

    // What every photo of the next run is written with.
    const auto addOptionRow = [&](CommonTwoCellRow*& row, CommonDropdown*& dropdown, const QString& label,
                                  const QList<DropdownOption>& options) {
        // The row and dropdown pointers are taken by reference, so each call both creates and
        // stores them. The dropdown starts with no value, and refresh sets one.
        dropdown = new CommonDropdown(options, {}, 180);
        row = new CommonTwoCellRow(rowLabel(label), labelWidth, {});
        row->addSpacing(10);
        row->addWidget(dropdown);
        row->addStretch();
        column->addWidget(row);
    };
    addOptionRow(_qualityRow, _quality, s.exportQuality(), qualityOptions());
    addOptionRow(_outputSizeRow, _outputSize, s.outputSize(), outputSizeOptions(_service.exportOptions()));
    addOptionRow(_ratioRow, _ratio, s.canvasRatio(), ratioOptions());
    // Each handler copies the whole options, changes one field and writes them back, so the other
    // fields keep their values. A quality that does not parse becomes kDefaultQuality.
    connect(_quality, &CommonDropdown::changed, this, [this](const QString& value) {
        ExportOptions options = _service.exportOptions();
        options.quality = ExportOptions::parseQuality(value).value_or(ExportOptions::kDefaultQuality);
        _service.setExportOptions(options);
    });
    connect(_outputSize, &CommonDropdown::changed, this, [this](const QString& value) {
        // An output size that withOutputSize cannot read leaves the options untouched.
        if (const std::optional<ExportOptions> options = withOutputSize(_service.exportOptions(), value))
            _service.setExportOptions(*options);
    });
    connect(_ratio, &CommonDropdown::changed, this, [this](const QString& value) {
        ExportOptions options = _service.exportOptions();
        // Anything parseRatio rejects becomes an empty ratio, which is the "as framed" choice.
        options.ratio = ExportOptions::parseRatio(value).value_or(QSize());
        _service.setExportOptions(options);
    });

    // Under the dropdowns, in their column: how the photo itself is written.
    _colourRow = new CommonTwoCellRow(QString(), labelWidth, {});
    auto* choices = new QWidget;
    auto* choiceColumn = new QVBoxLayout(choices);
    choiceColumn->setContentsMargins(0, 0, 0, 0);
    choiceColumn->setSpacing(6);
    // Both boxes copy the look of the quality row's label.
    _keepJpegData = makeChoiceBox(_qualityRow->labelWidget());
    _convertToSrgb = makeChoiceBox(_qualityRow->labelWidget());
    choiceColumn->addWidget(_keepJpegData);
    choiceColumn->addWidget(_convertToSrgb);
    _colourRow->addSpacing(10);
    _colourRow->addWidget(choices);
    _colourRow->addStretch();
    column->addWidget(_colourRow);
    // clicked() comes from the user only, never from a refresh.
    connect(_keepJpegData, &QCheckBox::clicked, this, [this](bool checked) {
        ExportOptions options = _service.exportOptions();
        options.keepJpegData = checked;
        _service.setExportOptions(options);
    });
    connect(_convertToSrgb, &QCheckBox::clicked, this, [this](bool checked) {
        ExportOptions options = _service.exportOptions();
        options.convertToSrgb = checked;
        _service.setExportOptions(options);
    });

    auto* separator = new QFrame(this);
    separator->setFixedHeight(1);
    // Without autoFillBackground the palette's Window colour would not be painted, and the line
    // would not show.
    separator->setAutoFillBackground(true);
    QPalette line = separator->palette();
    line.setColor(QPalette::Window, CommonColors::field);
    separator->setPalette(line);
    column->addWidget(separator);

    // While a run is under way, Cancel takes the place of the two export
    // buttons.
    _exportSelected = new CommonButton(s.exportSelected(), 110);
    connect(_exportSelected, &QPushButton::clicked, this, &ExportConfiguration::exportSelected);
    _export = new CommonButton(s.exportAll(), 90);
    connect(_export, &QPushButton::clicked, this, &ExportConfiguration::exportImages);
    _cancel = new CommonButton(s.cancel(), 90);
    connect(_cancel, &QPushButton::clicked, this, &ExportConfiguration::cancelExport);
    auto* exportRow = new QHBoxLayout;
    exportRow->setContentsMargins(0, 0, 5, 0);
    exportRow->setSpacing(8);
    exportRow->addStretch(1);
    exportRow->addWidget(_exportSelected);
    exportRow->addWidget(_export);
    exportRow->addWidget(_cancel);
    column->addLayout(exportRow);

    _progress = new QLabel(this);
    _progress->setAlignment(Qt::AlignCenter);
    InterfaceTextStyle::detaultButtonTextStyle.applyTo(_progress);
    column->addWidget(_progress);
    column->addStretch(1);

    connect(&_service, &PhotoService::changed, this, &ExportConfiguration::refresh);
    // The progress line counts every photo done, written or not.
    connect(&_service, &PhotoService::exportPhotoDone, this, [this] {
        // The count goes up before refresh, so the progress text already counts this photo.
        ++_runDone;
        refresh();
    });
    connect(&_service.exports(), &ExportService::runningChanged, this, &ExportConfiguration::refresh);
    refresh();
}

void ExportConfiguration::refresh() {
    const S& s = S::current();
    _targetRow->setLabel(rowLabel(s.targetFiles()));
    _locationRow->setLabel(rowLabel(s.saveLocation()));
    _namingRow->setLabel(rowLabel(s.fileNaming()));
    _qualityRow->setLabel(rowLabel(s.exportQuality()));
    _outputSizeRow->setLabel(rowLabel(s.outputSize()));
    _ratioRow->setLabel(rowLabel(s.canvasRatio()));
    // The unlabelled colour row is included so that its checkboxes line up with the dropdowns.
    CommonTwoCellRow::fitLabelColumn(
        {_targetRow, _locationRow, _namingRow, _qualityRow, _outputSizeRow, _ratioRow, _colourRow},
        labelWidth, 100);
    _selectPhoto->setText(s.selectPhoto());
    _browse->setText(s.browse());
    _export->setText(s.exportAll());
    _exportSelected->setText(s.exportSelected());
    _cancel->setText(s.cancel());
    // Options are rebuilt on every refresh, so the labels follow the current language and the size
    // list takes in a size or long edge set elsewhere.
    _naming->setOptions(namingOptions());
    _naming->setValue(_namingOption);
    const ExportOptions& options = _service.exportOptions();
    _quality->setOptions(qualityOptions());
    _quality->setValue(ExportOptions::qualityText(options.quality));
    _outputSize->setOptions(outputSizeOptions(options));
    _outputSize->setValue(outputSizeValue(options));
    _ratio->setOptions(ratioOptions());
    // An exact size decides the ratio itself.
    _ratio->setValue(ExportOptions::ratioText(options.ratio));
    _keepJpegData->setText(s.keepJpegData());
    _keepJpegData->setToolTip(s.keepJpegDataTip());
    _keepJpegData->setChecked(options.keepJpegData);
    _convertToSrgb->setText(s.convertToSrgb());
    _convertToSrgb->setToolTip(s.convertToSrgbTip());
    _convertToSrgb->setChecked(options.convertToSrgb);
    // With an exact size the ratio dropdown is disabled, and its tooltip names the size, for
    // example the Instagram square label for 1080 × 1080.
    _ratio->setEnabled(options.size.isEmpty());
    _ratio->setToolTip(options.size.isEmpty() ? QString() : sizeLabel(options.size));
    // One run at a time: a second one would write the same files at once.
    const bool running = _service.exportRunning();
    _export->setVisible(!running);
    _exportSelected->setVisible(!running);
    _cancel->setVisible(running);
    // Cancel is greyed out once a cancel is under way, so a second click cannot be sent.
    _cancel->setEnabled(running && !_service.exportCanceling());
    _export->setEnabled(!running);
    // Exporting the selection needs a selected photo.
    _exportSelected->setEnabled(!running && _service.getSelectItem() != nullptr);
    // The line stays after a run while exportNum() is not -1. A run over all photos (_runCount 0)
    // is counted against the whole image list.
    QString progress;
    if (running && _service.exportCanceling())
        progress = s.exportCanceling();
    else if (running || _service.exportNum() != -1)
        progress = progressText(_runDone, _runCount > 0 ? _runCount : int(_service.imageList().size()));
    // Only a different text is set, so a refresh with nothing new does not touch the label.
    if (_progress->text() != progress)
        _progress->setText(progress);
}

QString ExportConfiguration::progressText(int done, int count) {
    // Shows the photo being worked on, one past the done count and capped at the total. Example: 3
    // done of 10 passes 4 and 10, and 10 done of 10 stays at 10 and 10. A negative done count or
    // an empty total gives no text.
    if (count <= 0 || done < 0)
        return {};
    return S::current().exportProgress(std::min(done + 1, count), count);
}

QString ExportConfiguration::outputSizeValue(const ExportOptions& options) {
    // An exact size wins over a long edge, and a long edge of 0 or less means the original size.
    // Example: longEdge 2048 with no size gives "edge:2048".
    if (!options.size.isEmpty())
        return kSizePrefix + ExportOptions::sizeText(options.size);
    if (options.longEdge > 0)
        return kEdgePrefix + QString::number(options.longEdge);
    return kOriginalSize;
}

std::optional<ExportOptions> ExportConfiguration::withOutputSize(const ExportOptions& options,
                                                                 const QString& value) {
    // Returns a copy with the chosen size, or nullopt for a value it cannot read, in which case
    // the caller leaves the options as they are.
    ExportOptions chosen = options;
    if (value == kOriginalSize) {
        chosen.longEdge = 0;
        chosen.size = QSize();
        return chosen;
    }
    if (value.startsWith(kEdgePrefix)) {
        bool ok = false;
        const int edge = value.mid(kEdgePrefix.size()).toInt(&ok);
        // Example: "edge:abc" fails toInt and "edge:0" is below 1; both are refused, as is any
        // edge above kMaxLongEdge.
        if (!ok || edge < 1 || edge > ExportOptions::kMaxLongEdge)
            return std::nullopt;
        // A long edge clears any exact size, so outputSizeValue then reports the edge.
        chosen.longEdge = edge;
        chosen.size = QSize();
        return chosen;
    }
    if (value.startsWith(kSizePrefix)) {
        const std::optional<QSize> size = ExportOptions::parseSize(value.mid(kSizePrefix.size()));
        if (!size)
            return std::nullopt;
        chosen.chooseSize(*size);
        return chosen;
    }
    return std::nullopt;
}

void ExportConfiguration::setNamingOption(const QString& value) {
    // An empty value falls back to date-time naming. The dropdown is set back to the result, and
    // the choice is saved for the next session.
    _namingOption = value.isEmpty() ? FrameKeys::namingDatetimeFilename : value;
    _naming->setValue(_namingOption);
    AppSettings::setNaming(_namingOption);
}

void ExportConfiguration::selectPhoto() {
    // While thumbnails are still being made, a new selection is refused, with only a log warning.
    if (_service.processingThumbnail()) {
        qCWarning(lcExportConfiguration) << "ProcessingThumbnail is running, do it later.";
        return;
    }
    qCDebug(lcExportConfiguration) << "Select files process begin.";
    const QStringList files =
        DialogHost::instance().openFiles(this, QString(), PhotoFormats::acceptedExtensions());
    if (files.isEmpty()) {
        qCDebug(lcExportConfiguration) << "Cenceled select dialog";
        return;
    }
    qCDebug(lcExportConfiguration).noquote()
        << QString::number(files.size()) + QStringLiteral(" files has been selected! ");
    // The folder of the first chosen file is saved as the photo folder setting.
    AppSettings::setPhotoFolder(QFileInfo(files.first()).absolutePath());
    // The dialog also lets "All files" or a typed name through.
    ImportPaths::importChosen(
        _service.photoSet(), [this](const QStringList& paths) { _service.loadSelectedFiles(paths); }, this,
        files);
}

// Returns false when the dialog is cancelled, leaving the folder unchanged. Otherwise the folder
// is shown, kept for later runs and saved to settings.
bool ExportConfiguration::pickSaveFolder() {
    const QString folder = DialogHost::instance().pickFolder(this, QString());
    if (folder.isEmpty()) {
        qCDebug(lcExportConfiguration) << "Cenceled select dialog";
        return false;
    }
    _saveFolder = folder;
    _folderBox->setText(folder);
    AppSettings::setSaveFolder(folder);
    return true;
}

void ExportConfiguration::browse() {
    if (pickSaveFolder())
        qCDebug(lcExportConfiguration).noquote() << QStringLiteral("Select save path:") + _saveFolder;
}

void ExportConfiguration::exportImages() {
    qCDebug(lcExportConfiguration) << "Clicked export files";
    // An empty list means all photos; startExport records its count as 0, and refresh then counts
    // progress against the whole image list.
    startExport({});
}

void ExportConfiguration::exportSelected() {
    qCDebug(lcExportConfiguration) << "Clicked export selected files";
    // Nothing happens without a selection; refresh disables the button in that case too.
    if (const ImageDetailInfoPtr photo = _service.getSelectItem())
        startExport({photo});
}

void ExportConfiguration::startExport(const QList<ImageDetailInfoPtr>& photos) {
    // A second start while a run is going is ignored.
    if (_service.exportRunning())
        return;
    if (_service.imageList().isEmpty()) {
        // Nothing to write: say so instead of starting a run that never ends.
        DialogHost::instance().prompt(this, S::current().noFileSelected(), PromptIcon::Warning, 2);
        return;
    }
    // With no folder yet, the folder dialog opens first, and cancelling it cancels the export.
    if (_saveFolder.isEmpty() && !pickSaveFolder())
        return;
    qCDebug(lcExportConfiguration).noquote() << QStringLiteral("Select save path:") + _saveFolder;
    // _runFolder keeps this run's folder, so a folder picked during the run does not change where
    // the summary checks or what Show in folder opens.
    _runFolder = _saveFolder;
    _runDone = 0;
    _runCount = int(photos.size());
    // QPointer lets the callback check that the panel still exists when the run ends, since the
    // run can outlive it.
    QPointer<ExportConfiguration> self(this);
    _service.exportPhotosAsync(photos, _saveFolder, _namingOption, [self](const ExportResult& result) {
        if (self)
            self->onExportFinished(result);
    });
    // Shows Cancel and the first progress text at once.
    refresh();
}

void ExportConfiguration::cancelExport() {
    if (!_service.exportRunning())
        return;
    qCDebug(lcExportConfiguration) << "Clicked cancel export";
    _service.cancelExport();
}

void ExportConfiguration::onExportFinished(const ExportResult& result) {
    // Refreshed before the prompt, which is awaited for its answer, so the buttons are back while
    // the prompt is open.
    refresh();
    // A folder that went away during the run is the reason for every photo
    // that failed: the summary says so first.
    const bool folderGone = !result.failed.isEmpty() && !QFileInfo::exists(_runFolder);
    const ExportSummary summary = ExportSummary::of(result, folderGone);
    // No icon is shown only when every photo was written and there are no warnings.
    const PromptIcon icon =
        result.allWritten() && result.warnings.isEmpty() ? PromptIcon::None : PromptIcon::Warning;
    // Confirm ends the run's progress line; closing the prompt otherwise
    // leaves the line as it was. "Show in folder" opens it through the
    // desktop's file manager.
    const QString folder = _runFolder;
    DialogHost::Answer answer = DialogHost::Answer::Dismissed;
    // Show in folder is offered only when at least one file was written.
    if (result.written.isEmpty()) {
        answer = DialogHost::instance().prompt(this, summary.text(), icon, 2);
    } else {
        answer = DialogHost::instance().promptWithAction(
            this, summary.text(), icon, S::current().showInFolder(),
            [folder] { QDesktopServices::openUrl(folderUrl(folder)); });
    }
    if (answer == DialogHost::Answer::Confirmed)
        _service.resetExportNum();
}
