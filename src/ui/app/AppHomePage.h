#pragma once

#include "core/i18n/Reason.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class BasicInfo;
class BorderSettings;
class CommonPanel;
class DropHint;
class PreviewNotice;
class ExportConfiguration;
class IconWithHoverEffect;
class PhotoEditor;
class PhotoList;
class PhotoListTitleBarInfo;
class PhotoService;
class QKeyEvent;
class QPushButton;
class QScrollArea;
class TemplateSettings;

// The whole content of the main window: the six panels in their columns,
// files dropped anywhere on the window, the keys of the whole window (arrows
// step through the photos; undo and redo; open, export, zoom; nudge, delete
// and deselect a frame item), and the confirmation that ends the program.
class AppHomePage : public QWidget {
    Q_OBJECT
public:
    explicit AppHomePage(PhotoService& service, QWidget* parent = nullptr);
    ~AppHomePage() override;

    // The drop of local files: JPEG files (by extension) are imported after a
    // confirmation; a drop without any shows a warning. Refused while an
    // import is making thumbnails.
    void dropFiles(const QStringList& paths);

    // The window's close request: asks for confirmation; on "Confirm" shuts
    // the image library down, takes the window down and ends the process
    // with code 0.
    void requestClose();

    // How the program ends after a confirmed close; tests replace both so
    // that their process survives.
    struct Ending {
        std::function<void()> shutdownLibrary;
        std::function<void(int)> exit;
    };
    void setEnding(Ending ending) { _ending = std::move(ending); }

    // Opens the system settings dialog (the gear icon).
    void openSettings();
    // Flips the frame visibility and recomposes the preview (the eye icon).
    void toggleWatermark();

    CommonPanel* basicInfoPanel() const { return _basicInfoPanel; }
    CommonPanel* exportPanel() const { return _exportPanel; }
    CommonPanel* borderPanel() const { return _borderPanel; }
    CommonPanel* templatePanel() const { return _templatePanel; }
    CommonPanel* photoListPanel() const { return _photoListPanel; }
    QWidget* previewSlot() const { return _previewSlot; }
    // The scroll areas of the left and right columns.
    QScrollArea* leftColumn() const { return _leftColumn; }
    QScrollArea* rightColumn() const { return _rightColumn; }
    // The highlight over the preview while files are dragged over the window.
    DropHint* dropHint() const { return _dropHint; }
    // The notice over the preview for warnings that ask for no answer.
    PreviewNotice* notice() const { return _notice; }
    PhotoEditor* photoEditor() const { return _editor; }
    BorderSettings* borderSettings() const { return _border; }
    ExportConfiguration* exportConfiguration() const { return _export; }
    IconWithHoverEffect* eyeIcon() const { return _eye; }
    IconWithHoverEffect* settingsIcon() const { return _settings; }
    // "Language" beside the gear; opens the same dialog.
    QPushButton* languageButton() const { return _languageButton; }

    static constexpr int margin = 10;
    static constexpr int columnWidth = 350;
    static constexpr int exportHeight = 330;
    static constexpr int templateHeight = 330;
    static constexpr int photoListHeight = 175;
    // The least height the information and border panels keep before their
    // columns scroll.
    static constexpr int minFlexibleHeight = 150;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    // The end of an import: how many of its photos could not be read.
    void reportUnreadable(int photos, int unreadable);
    // A warning of the service or a panel, shown once per run of the program.
    void showNotice(const Reason& warning);
    bool handleKey(QKeyEvent* event);
    bool handleCommandKey(QKeyEvent* event);
    bool handleItemKey(QKeyEvent* event);
    bool switchPhoto(QKeyEvent* event);
    bool handleDragEvent(QObject* watched, QEvent* event);
    bool belongsToPage(QObject* object) const;

    PhotoService& _service;
    Ending _ending;
    bool _listening = true;

    CommonPanel* _basicInfoPanel;
    CommonPanel* _exportPanel;
    CommonPanel* _borderPanel;
    CommonPanel* _templatePanel;
    CommonPanel* _photoListPanel;
    PhotoList* _photoList;
    QWidget* _previewSlot;
    QScrollArea* _leftColumn;
    QScrollArea* _rightColumn;
    DropHint* _dropHint;
    PreviewNotice* _notice;
    QList<Reason> _noticed; // every warning shown so far
    // Set by a drag leaving some widget; a drag entering another one clears
    // it before the hint would go.
    bool _dragLeft = false;
    PhotoEditor* _editor;
    BorderSettings* _border;
    ExportConfiguration* _export;
    IconWithHoverEffect* _eye;
    IconWithHoverEffect* _settings;
    QPushButton* _languageButton;
};
