#pragma once

#include "core/export/ExportService.h"
#include "core/photos/FrameEditing.h"
#include "core/photos/ImageDetailInfo.h"
#include "core/photos/PhotoSet.h"
#include "core/presets/FramePreset.h"
#include "core/presets/NameOverrides.h"
#include "core/render/PreviewFrame.h"
#include "core/util/DropdownOption.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class FrameState;
class PreviewRenderer;
class QUndoStack;

// The state of the running program and the operations the views call: the
// photo set (its photos, the current one, additions and removals), the
// preview of the current photo, the edits of its frame with their histories,
// export, the interface locale. Views observe its signals and refresh
// themselves from it; everything is read and written on the UI thread only.
// Views that only show or edit the current photo take the narrower
// PhotoViews or FrameEditing it implements.
class PhotoService : public FrameEditing {
    Q_OBJECT
public:
    static PhotoService& instance();
    explicit PhotoService(QObject* parent = nullptr);
    ~PhotoService() override;

    // ---- the photos
    PhotoSet& photoSet() { return *_photos; }
    const PhotoSet& photoSet() const { return *_photos; }
    const QList<PhotoPtr>& imageList() const override;
    // The current photo's place in the set; -1: none.
    int selectFileIndex() const override;
    // Photos are still being read.
    bool processingThumbnail() const;

    // ---- state
    QLocale systemLocale() const override { return _systemLocale; }
    // The frame is shown on the preview (else the photo alone).
    bool showWatermark() const { return _showWatermark; }
    void setShowWatermark(bool show);

    int refreshCounter() const { return _refreshCounter; }
    void setRefreshCounter(int value);
    void increaseRefreshCounter() override { setRefreshCounter(_refreshCounter + 1); }

    // "Notify observers": every observing view refreshes from the service.
    // A notification asked for while one is being delivered does not run
    // inside it: it follows once every view has finished refreshing, so no
    // view's refresh is ever entered again from within itself.
    void notifyListeners() override;

    // ---- selection and locale
    ImageDetailInfoPtr getItem(int index) const;
    // The current photo: the one the preview shows and the panels edit.
    ImageDetailInfoPtr getSelectItem() const override;
    InfoRowList getSelectItemBasicData() const;
    // Selects a photo and renders it; the future delivers the selected record
    // (null for an empty list) once the preview image is ready.
    QFuture<ImageDetailInfoPtr> setSelectFileIndex(int index);
    // No photo is current.
    void resetSelectFileIndex();
    void setSystemLocale(const QLocale& locale);
    QList<DropdownOption> getLanguageOptions() const;
    QLocale getLocale() const override;

    // ---- import and the photo set
    // Adds photos for the paths not in the set yet and starts reading them;
    // the first of them becomes current once it is read, unless the user
    // has chosen another photo by then. A file named more than once (also
    // through another path or a link) is taken once, at its first place.
    PhotoSet::Added loadSelectedFiles(const QStringList& paths);
    // Takes photos out of the set (one step of the set's history); the
    // preview shows the photo that becomes current.
    bool removePhotos(const QList<PhotoPtr>& photos);
    bool clearPhotos();
    // A photo whose metadata has just arrived: its frame texts start from its
    // rows, with the user's name overrides.
    void prepareImportedPhoto(const ImageDetailInfoPtr& photo);

    // ---- the user's camera and lens names
    const NameOverrides& nameOverrides() const { return _nameOverrides; }
    // A new table: stored for the photos imported from now on, and applied to
    // the photos already here wherever their frame still shows the photo's
    // own name (texts the user typed stay).
    void setNameOverrides(const NameOverrides& table) override;

    // ---- frame presets
    // What every newly imported photo starts with; none: the bottom template
    // with its defaults.
    const std::optional<FramePreset>& newPhotoPreset() const { return _newPhotoPreset; }
    void setNewPhotoPreset(std::optional<FramePreset> preset) override {
        _newPhotoPreset = std::move(preset);
    }
    // The preset on the current photo, as one undoable step.
    void applyPreset(const FramePreset& preset) override;
    // The preset on every photo; the current photo's step takes all of them
    // back at once, as "Apply to all" does.
    void applyPresetToAll(const FramePreset& preset) override;

    // ---- border settings and logo catalog
    void initBorderSettingInfo();
    std::optional<CammeraLogo> setBorderSettingInfoLogo(const QString& value) override;
    void reloadLogoOptions() override;

    // ---- edits of the current photo's frame; each is one undoable step
    // A frame text by its row key ("cameraBrand", "cameraModel", "focalLength",
    // "lensModel", "isoSpeed", "exposureTime", "fNumber", "shootDateTime").
    // Keystrokes in one field until endEditStep() make one step.
    void setBorderText(const QString& key, const QString& text) override;
    // The chosen logo (empty counts as "Others"); the brand text becomes the
    // logo's value. Yields the chosen catalog entry.
    std::optional<CammeraLogo> chooseLogo(const QString& value) override;
    // Adds a custom text of type "address" (starts as "Custom(Address)") or
    // "common" (starts empty) and looks its place name up when the photo has
    // a position.
    AddCustomTextResult addCustomText(const QString& type) override;
    void editCustomText(qint64 id, const QString& text) override;
    bool deleteCustomText(qint64 id) override;
    // Back to the photo's own EXIF texts, without custom texts, the frame
    // laid out afresh.
    void revertBorderSettings() override;
    void changeTemplate(const QString& templateKey) override;
    void setShowTemplateTextAndLogo(bool flag) override;
    // An option of the layout (the blurred layout's date, the on-photo
    // layout's shade, ...): the texts it concerns are placed afresh, and a
    // canvas option composes the frame again.
    void setLayoutOption(const QString& id, bool flag) override;
    // The Frame section's choices: background colour, border width, the
    // exposure line's facts and the date's format.
    void setFrameStyle(const FrameStyle& style) override;
    // The current photo's template and options go to every other photo.
    void applyTemplateToAll() override;

    // Any other edit of the current photo's frame (a drag, a style change):
    // `change` runs on it and the difference becomes one undoable step.
    void recordFrameEdit(const QString& text, const std::function<void()>& change,
                         const QString& mergeKey = {}) override;
    // The same in two halves, for an edit that spans several events (a drag):
    // the frame as it was when the edit began, then the step once it ended.
    std::optional<FrameState> captureFrame() const override;
    void recordFrameChange(const FrameState& before, const QString& text,
                           const QString& mergeKey = {}) override;
    // A custom font went away: every text of every photo styled with it takes
    // the default frame family. Not an undoable step (the font does not come
    // back with it).
    void fontFamilyRemoved(const QString& family) override;
    // Ends the edit that keystrokes or repeated moves were merging into.
    void endEditStep() override { ++_editSession; }

    // ---- undo and redo
    // Two histories are open to the user: the current photo's frame edits
    // and the photo set's removals. Undo takes back the most recent step of
    // the two, redo brings back the one undone last.
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();

    // ---- place names of custom texts
    // Where place names come from; the default asks GpsService. Tests answer
    // at once or later.
    using PlaceNameLookup =
        std::function<QFuture<QVariantMap>(const QString& longitude, const QString& latitude)>;
    void setPlaceNameLookup(PlaceNameLookup lookup) { _placeNameLookup = std::move(lookup); }
    // Looks the place name of a custom text up, once per custom text, when
    // its photo has a position. The answer becomes the text unless the user
    // has edited the text meanwhile; an answer without a place name leaves
    // it as it is.
    void lookUpPlaceName(const ImageDetailInfoPtr& photo, qint64 id);
    bool placeNameAsked(qint64 id) const { return _placeNamesAsked.contains(id); }

    // ---- composition and export
    QFuture<void> createTemplateImageWithSelectItem(bool refreshWatermark = true);
    // The render path of the preview (the view tells it its size and zoom).
    PreviewRenderer& previewRenderer() override { return *_preview; }
    // A render of the current photo (composition or layout) is under way.
    bool rendering() const override;
    // Exports: options, the run under way, its progress.
    ExportService& exports() { return *_exports; }
    const ExportService& exports() const { return *_exports; }
    // Writes every photo, framed, into folder under the naming rule
    // ("datetime_filename", "shootdate_filename" or "filename_no"),
    // composing several photos at once; exportNum follows the written files.
    // The future (and onFinished) deliver which photos were written, which
    // failed and which were skipped because the import could not read them.
    QFuture<ExportResult> exportImagesAsync(const QString& folder, const QString& namingOption,
                                            std::function<void(const ExportResult&)> onFinished = {});
    // The same for some of the photos only (in the list's order); each keeps
    // its number in the list for "filename_no".
    QFuture<ExportResult> exportPhotosAsync(const QList<PhotoPtr>& photos, const QString& folder,
                                            const QString& namingOption,
                                            std::function<void(const ExportResult&)> onFinished = {});
    // Export progress: -1 none, 0 when a run starts, then the position (from
    // 1) of the photo written last.
    int exportNum() const { return _exports->progress(); }
    void resetExportNum();
    // Quality, long edge and canvas ratio of the next export run; a new
    // ratio or output size renders the preview again.
    const ExportOptions& exportOptions() const { return _exports->options(); }
    void setExportOptions(const ExportOptions& options) { _exports->setOptions(options); }
    bool exportRunning() const { return _exports->running(); }
    // Stops the running export at once (ExportService::cancel) and says so.
    void cancelExport();
    bool exportCanceling() const { return _exports->canceling(); }
    // The batch program has no preview: it switches preview renders off.
    bool previewEnabled() const { return _previewEnabled; }
    void setPreviewEnabled(bool enabled) { _previewEnabled = enabled; }

Q_SIGNALS:
    // changed(), refreshCounterChanged() and photosAdded() are PhotoViews'.
    // The frame was switched on or off for the preview.
    void showWatermarkChanged(bool shown);
    // One photo of an export run is done: written (error empty) or not,
    // with the reason; `skipped` when the import had already found it
    // unreadable. In the photos' order, whatever order they finish in.
    void exportPhotoDone(int position, const QString& fileName, const QString& error, bool skipped);
    // An import has applied the answers for all its photos; `unreadable` of
    // them could not be read (their thumbnails carry the reason).
    void importEnded(int photos, int unreadable);
    // Something the user should hear of that stops nothing (the name table
    // was cut short); also logged. The batch program prints it, the window
    // shows it in its language.
    void warned(const Reason& warning);

private:
    // The photo set's current photo changed: its frame's edits are followed.
    void followCurrentPhoto();
    void photoRead(const PhotoPtr& photo, bool first);
    void connectExports();
    // After photos left the set or came back: the views follow, and the
    // preview shows the photo now current.
    void showCurrentAfterSetChange(const PhotoPtr& before);
    // No preview image, and none from a render still under way.
    void clearPreview();
    void writeBorderTexts(const ImageDetailInfoPtr& photo);
    // Runs `change` on the photos other than the current one and records it:
    // each changed photo's history gets its part, the current photo the step
    // that takes all of them back at once.
    void changeOtherPhotos(const QString& text, const std::function<void()>& change);
    // Asks for the place name of each address text of the photo.
    void lookUpPlaceNames(const ImageDetailInfoPtr& photo);
    void applyPlaceName(const ImageDetailInfoPtr& photo, qint64 id, const QVariantMap& answer);

    PhotoSet* _photos;
    QMetaObject::Connection _followed;
    // The current photo when the last addition began: its first photo
    // becomes current unless the user has chosen another one since.
    std::weak_ptr<Photo> _currentWhenAdded;
    bool _adding = false;
    QLocale _systemLocale = QLocale::system();
    bool _showWatermark = true;
    bool _previewEnabled = true;
    std::optional<FramePreset> _newPhotoPreset;
    int _refreshCounter = 0;
    NameOverrides _nameOverrides;
    ExportService* _exports;
    // The render path of the preview; a child of this object.
    PreviewRenderer* _preview = nullptr;
    bool _notifying = false;
    bool _notifyAgain = false;
    int _editSession = 0;
    quint64 _applyToAllRuns = 0;
    PlaceNameLookup _placeNameLookup;
    QSet<qint64> _placeNamesAsked;
    // Custom texts waiting for their place name, with the text they had when
    // it was asked for.
    QHash<qint64, QString> _placeNamesPending;
};

// Pushes the current photo's edited border texts into its frame texts and
// renders the frame again.
QFuture<void> resetWatermarkData(PhotoService& service);
