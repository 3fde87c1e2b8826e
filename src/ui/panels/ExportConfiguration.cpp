#include "ui/panels/ExportConfiguration.h"

#include "core/export/ExportOptions.h"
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
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

Q_LOGGING_CATEGORY(lcExportConfiguration, "ExportConfiguration")

namespace {

QList<DropdownOption> namingOptions() {
    const S& s = S::current();
    return {
        {s.datetimeFilename(), FrameKeys::namingDatetimeFilename},
        {s.filenameNo(), FrameKeys::namingFilenameNo},
    };
}

// The photo's own quality first (the default), then steps a photographer
// tells apart.
QList<DropdownOption> qualityOptions() {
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

QList<DropdownOption> longEdgeOptions() {
    QList<DropdownOption> options;
    for (int edge : ExportOptions::longEdges())
        options.append({edge == 0 ? S::current().longEdgeOriginal() : QStringLiteral("%1 px").arg(edge),
                        QString::number(edge)});
    return options;
}

QList<DropdownOption> ratioOptions() {
    QList<DropdownOption> options;
    for (const QSize& ratio : ExportOptions::ratios())
        options.append({ratio.isEmpty() ? S::current().ratioAsFramed() : ExportOptions::ratioText(ratio),
                        ExportOptions::ratioText(ratio)});
    return options;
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

    _selectPhoto = new CommonButton(s.selectPhoto(), 80);
    connect(_selectPhoto, &QPushButton::clicked, this, &ExportConfiguration::selectPhoto);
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
    _folderBox->setText(_saveFolder);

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
        dropdown = new CommonDropdown(options, {}, 180);
        row = new CommonTwoCellRow(rowLabel(label), labelWidth, {});
        row->addSpacing(10);
        row->addWidget(dropdown);
        row->addStretch();
        column->addWidget(row);
    };
    addOptionRow(_qualityRow, _quality, s.exportQuality(), qualityOptions());
    addOptionRow(_longEdgeRow, _longEdge, s.longEdge(), longEdgeOptions());
    addOptionRow(_ratioRow, _ratio, s.canvasRatio(), ratioOptions());
    connect(_quality, &CommonDropdown::changed, this, [this](const QString& value) {
        ExportOptions options = _service.exportOptions;
        options.quality = ExportOptions::parseQuality(value).value_or(ExportOptions::kDefaultQuality);
        _service.setExportOptions(options);
    });
    connect(_longEdge, &CommonDropdown::changed, this, [this](const QString& value) {
        ExportOptions options = _service.exportOptions;
        options.longEdge = std::max(0, value.toInt());
        _service.setExportOptions(options);
    });
    connect(_ratio, &CommonDropdown::changed, this, [this](const QString& value) {
        ExportOptions options = _service.exportOptions;
        options.ratio = ExportOptions::parseRatio(value).value_or(QSize());
        _service.setExportOptions(options);
    });

    // Under the dropdowns, in their column: how the photo itself is written.
    _colourRow = new CommonTwoCellRow(QString(), labelWidth, {});
    auto* choices = new QWidget;
    auto* choiceColumn = new QVBoxLayout(choices);
    choiceColumn->setContentsMargins(0, 0, 0, 0);
    choiceColumn->setSpacing(6);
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
        ExportOptions options = _service.exportOptions;
        options.keepJpegData = checked;
        _service.setExportOptions(options);
    });
    connect(_convertToSrgb, &QCheckBox::clicked, this, [this](bool checked) {
        ExportOptions options = _service.exportOptions;
        options.convertToSrgb = checked;
        _service.setExportOptions(options);
    });

    auto* separator = new QFrame(this);
    separator->setFixedHeight(1);
    separator->setAutoFillBackground(true);
    QPalette line = separator->palette();
    line.setColor(QPalette::Window, CommonColors::field);
    separator->setPalette(line);
    column->addWidget(separator);

    _export = new CommonButton(s.executeExport(), 80);
    connect(_export, &QPushButton::clicked, this, &ExportConfiguration::exportImages);
    auto* exportRow = new QHBoxLayout;
    exportRow->setContentsMargins(0, 0, 5, 0);
    exportRow->addStretch(1);
    exportRow->addWidget(_export);
    column->addLayout(exportRow);

    _progress = new QLabel(this);
    _progress->setAlignment(Qt::AlignCenter);
    InterfaceTextStyle::detaultButtonTextStyle.applyTo(_progress);
    column->addWidget(_progress);
    column->addStretch(1);

    connect(&_service, &PhotoService::changed, this, &ExportConfiguration::refresh);
    refresh();
}

void ExportConfiguration::refresh() {
    const S& s = S::current();
    _targetRow->setLabel(rowLabel(s.targetFiles()));
    _locationRow->setLabel(rowLabel(s.saveLocation()));
    _namingRow->setLabel(rowLabel(s.fileNaming()));
    _qualityRow->setLabel(rowLabel(s.exportQuality()));
    _longEdgeRow->setLabel(rowLabel(s.longEdge()));
    _ratioRow->setLabel(rowLabel(s.canvasRatio()));
    CommonTwoCellRow::fitLabelColumn(
        {_targetRow, _locationRow, _namingRow, _qualityRow, _longEdgeRow, _ratioRow, _colourRow}, labelWidth,
        100);
    _selectPhoto->setText(s.selectPhoto());
    _browse->setText(s.browse());
    _export->setText(s.executeExport());
    _naming->setOptions(namingOptions());
    _naming->setValue(_namingOption);
    const ExportOptions& options = _service.exportOptions;
    _quality->setOptions(qualityOptions());
    _quality->setValue(ExportOptions::qualityText(options.quality));
    _longEdge->setOptions(longEdgeOptions());
    _longEdge->setValue(QString::number(options.longEdge));
    _ratio->setOptions(ratioOptions());
    _ratio->setValue(ExportOptions::ratioText(options.ratio));
    _keepJpegData->setText(s.keepJpegData());
    _keepJpegData->setToolTip(s.keepJpegDataTip());
    _keepJpegData->setChecked(options.keepJpegData);
    _convertToSrgb->setText(s.convertToSrgb());
    _convertToSrgb->setToolTip(s.convertToSrgbTip());
    _convertToSrgb->setChecked(options.convertToSrgb);
    // One run at a time: a second one would write the same files at once.
    _export->setEnabled(!_service.exportRunning());
    const QString progress = _service.exportNum == -1
                                 ? QString()
                                 : progressText(_service.exportNum, int(_service.imageList.size()));
    if (_progress->text() != progress)
        _progress->setText(progress);
}

QString ExportConfiguration::progressText(int written, int count) {
    if (count <= 0 || written < 0)
        return {};
    const QString percent = QString::number(double(written) / count * 100.0, 'f', 1) + QLatin1Char('%');
    const QString progress = QStringLiteral("%1/%2").arg(written).arg(count);
    return S::current().messageExportProcessInfo(percent, progress);
}

void ExportConfiguration::setNamingOption(const QString& value) {
    _namingOption = value.isEmpty() ? FrameKeys::namingDatetimeFilename : value;
    _naming->setValue(_namingOption);
    AppSettings::setNaming(_namingOption);
}

void ExportConfiguration::selectPhoto() {
    if (_service.processingThumbnail) {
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
    AppSettings::setPhotoFolder(QFileInfo(files.first()).absolutePath());
    // The dialog also lets "All files" or a typed name through.
    ImportPaths::importChosen(_service, this, files);
}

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
    if (_service.exportRunning())
        return;
    if (_service.imageList.isEmpty()) {
        // Nothing to write: say so instead of starting a run that never ends.
        DialogHost::instance().prompt(this, S::current().noFileSelected(), PromptIcon::Warning, 2);
        return;
    }
    if (_saveFolder.isEmpty() && !pickSaveFolder())
        return;
    qCDebug(lcExportConfiguration).noquote() << QStringLiteral("Select save path:") + _saveFolder;
    _runFolder = _saveFolder;
    QPointer<ExportConfiguration> self(this);
    _service.exportImagesAsync(_saveFolder, _namingOption, [self](const ExportResult& result) {
        if (self)
            self->onExportFinished(result);
    });
    refresh();
}

void ExportConfiguration::onExportFinished(const ExportResult& result) {
    refresh();
    const S& s = S::current();
    QString message;
    PromptIcon icon = PromptIcon::None;
    if (result.allWritten()) {
        message = s.messageExportSuccess();
        // Those whose JPEG data was kept: only their frame was encoded.
        if (result.lossless > 0)
            message += QLatin1Char('\n') + s.messageExportLossless(result.lossless);
    } else {
        // One file name a line; the prompt grows to show them. A folder that
        // went away during the run is the reason for all of them: say so first.
        QStringList lines;
        if (!QFileInfo::exists(_runFolder))
            lines << s.messageSaveLocationGone();
        lines << s.messageFailed();
        for (qsizetype i = 0; i < result.failed.size(); ++i) {
            // A photo held back to keep an original says why: the user chose
            // the photos' own folder and would otherwise look for a fault.
            const QString& reason = result.failedReasons.value(i);
            lines << (reason == s.messageExportKeepsOriginal()
                          ? result.failed.at(i) + QStringLiteral(": ") + reason
                          : result.failed.at(i));
        }
        message = lines.join(QLatin1Char('\n'));
        icon = PromptIcon::Warning;
    }
    // Renamed photos under the reason their name was not used.
    const struct {
        ExportRename::Reason reason;
        QString heading;
    } renameGroups[] = {
        {ExportRename::Reason::sameNameInRun, s.messageExportRenamed()},
        {ExportRename::Reason::foreignFile, s.messageExportRenamedForeign()},
        {ExportRename::Reason::readOnlyFile, s.messageExportRenamedReadOnly()},
    };
    for (const auto& group : renameGroups) {
        QStringList lines;
        for (const ExportRename& rename : result.renamed) {
            if (rename.reason == group.reason)
                lines << rename.fileName + QStringLiteral(" → ") + QFileInfo(rename.path).fileName();
        }
        if (!lines.isEmpty())
            message += QLatin1Char('\n') + group.heading + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
    }
    if (!result.warnings.isEmpty()) {
        // Written, but not as framed: the user should look at these.
        QStringList lines{s.messageExportLogoNotDrawn()};
        for (const ExportWarning& warning : result.warnings)
            lines << warning.fileName + QStringLiteral(": ") + warning.text;
        message += QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
        icon = PromptIcon::Warning;
    }
    // Confirm ends the run's progress line; closing the prompt otherwise
    // leaves the line as it was.
    if (DialogHost::instance().prompt(this, message, icon, 2) == DialogHost::Answer::Confirmed)
        _service.resetExportNum();
}
