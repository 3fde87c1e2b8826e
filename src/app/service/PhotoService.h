#pragma once

#include "model/DropdownOption.h"
#include "model/ImageDetailInfo.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class ImportRun;

// The outcome of one export run.
struct ExportResult {
    QStringList written; // target paths written
    QStringList failed;  // file names of the photos that could not be written
    bool allWritten() const { return failed.isEmpty(); }
};

// The one state holder of the running program. Views observe changed() and
// refresh themselves from the service; every field is read and written on the
// UI thread only.
class PhotoService : public QObject {
    Q_OBJECT
public:
    static PhotoService& instance();
    explicit PhotoService(QObject* parent = nullptr);
    ~PhotoService() override;

    // ---- state
    QList<ImageDetailInfoPtr> imageList;
    ImageDetailInfoPtr selectItem;
    QLocale systemLocale = QLocale::system();
    int exportNum = -1;
    int selectFileIndex = -1;
    bool processingThumbnail = false;
    std::optional<QByteArray> templateImageBytes;
    bool showWatermark = true;

    int refreshCounter() const { return _refreshCounter; }
    void setRefreshCounter(int value);
    void increaseRefreshCounter() { setRefreshCounter(_refreshCounter + 1); }

    // "Notify observers": every observing view refreshes from the service.
    void notifyListeners() { Q_EMIT changed(); }

    // ---- selection and locale
    ImageDetailInfoPtr getItem(int index) const;
    ImageDetailInfoPtr getSelectItem() const;
    InfoRowList getSelectItemBasicData() const;
    // Selects a photo and renders it; the future delivers the selected record
    // (null for an empty list) once the preview image is ready.
    QFuture<ImageDetailInfoPtr> setSelectFileIndex(int index);
    void resetSelectFileIndex() { selectFileIndex = -1; }
    void setSystemLocale(const QLocale& locale);
    QList<DropdownOption> getLanguageOptions() const;
    QLocale getLocale() const;

    // ---- import
    void loadSelectedFiles(const QStringList& paths);
    void compressImageForThumbnail();

    // ---- border settings and logo catalog
    void initBorderSettingInfo();
    std::optional<CammeraLogo> setBorderSettingInfoLogo(const QString& value);
    void reloadLogoOptions();

    // ---- template settings
    void setTemplateForAllImages(const QString& templateKey, bool showTemplateTextAndLogo,
                                 bool gaussOptionIsDisplayLensParameters = true,
                                 bool gaussOptionIsShootDateTime = false);
    void setSelectTemplateValue(const QString& templateKey);
    void updateGaussOptionIsDisplayLensParameters(bool flag);
    void updateGaussOptionIsShootDateTime(bool flag);
    void updateShowTemplateTextAndLogo(bool flag);

    // ---- composition and export
    QFuture<void> createTemplateImageWithSelectItem(bool refreshWatermark = true);
    // Writes every photo, framed, into folder under the naming rule
    // ("datetime_filename" or "filename_no"), composing one photo after
    // another; exportNum follows the written files. The future (and
    // onFinished) deliver which photos were written and which failed.
    QFuture<ExportResult> exportImagesAsync(const QString& folder, const QString& namingOption,
                                            std::function<void(const ExportResult&)> onFinished = {});
    void resetExportNum();
    bool exportRunning() const { return _exportRunning; }
    // The batch program has no preview: it switches preview renders off.
    bool previewEnabled = true;

Q_SIGNALS:
    void changed();
    void refreshCounterChanged(int value);

private:
    int _refreshCounter = 0;
    ImportRun* _importRun = nullptr;
    bool _exportRunning = false;
};

// Pushes the current photo's edited border texts into its frame texts and
// renders the frame again.
QFuture<void> resetWatermarkData(PhotoService& service);
