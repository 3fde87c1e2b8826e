#pragma once

#include "core/export/ExportOptions.h"
#include "core/presets/FramePreset.h"

#include <QLocale>
#include <QRect>
#include <QString>

#include <optional>

// What the window remembers between runs: the interface language, the
// folders, the naming rule, the template chosen last, the preview's frame
// switch and the preset new photos start with. Kept with QSettings in
// quorvel.conf (filePath()); every value is read from the file at each call,
// and a value that no longer applies (a vanished folder, an unknown template
// or naming rule) reads as its default.
class AppSettings {
public:
    // $QUORVEL_HOME/quorvel.conf when that is set (tests and portable use keep
    // everything in one folder), else $XDG_CONFIG_HOME/quorvel/quorvel.conf,
    // else ~/.config/quorvel/quorvel.conf.
    static QString filePath();

    // Checks the file once at start. One that cannot be parsed, or that is
    // larger than any settings file, is moved aside to quorvel.conf.bak
    // (replacing an older one), so that defaults are used and the next change
    // writes a fresh file. Something that is not a regular file (a pipe, a
    // device, a folder) is never opened: defaults are used and nothing is
    // written for as long as it is there. Logged at WARNING; the window says
    // so.
    enum class StartCheck { fine, setAside, notAFile };
    static StartCheck checkAtStart();
    // checkAtStart() == StartCheck::setAside.
    static bool setAsideUnreadable();

    // "en", "zh-CN" or "zh-TW"; empty when none was chosen (the system's).
    static QString language();
    static void setLanguage(const QString& value);

    // The folder the photo file dialog opened last; empty when unknown or gone.
    static QString photoFolder();
    static void setPhotoFolder(const QString& folder);

    // The export's save location; empty when unknown or gone.
    static QString saveFolder();
    static void setSaveFolder(const QString& folder);

    // The naming rule; the default one when unknown.
    static QString naming();
    static void setNaming(const QString& value);

    // The preview shows the frame; on by default.
    static bool showFrame();
    static void setShowFrame(bool on);

    // The template and options chosen last, for new photos.
    struct TemplateChoice {
        QString templateKey;
        bool showTextAndLogo = true;
        // The layouts' options the user set, by option id.
        QHash<QString, bool> options;
        bool operator==(const TemplateChoice&) const = default;
    };
    static TemplateChoice templateChoice();
    // The export options chosen last: a quality that is neither "same" nor
    // 60–100, a long edge that is not a whole number of pixels up to the
    // largest frame, a ratio that is not W:H or an output size that is not
    // WxH reads as the default.
    static ExportOptions exportOptions();
    static void setExportOptions(const ExportOptions& options);
    static void setTemplateChoice(const TemplateChoice& choice);

    // The main window as it was when the program last ended: the display it
    // was on, its normal size and position, and whether it was maximised.
    // None when nothing usable was remembered.
    struct WindowState {
        QString screen;
        QRect geometry;
        bool maximized = false;
        bool operator==(const WindowState&) const = default;
    };
    static std::optional<WindowState> windowState();
    static void setWindowState(const WindowState& state);

    // The name of the preset every new photo starts with; empty for none.
    static QString newPhotoPreset();
    static void setNewPhotoPreset(const QString& name);

    // What new photos start with: the preset chosen for them when it still
    // exists, else the template and options chosen last; none when that is
    // the bottom template with its defaults.
    static std::optional<FramePreset> startingPreset();

    // The interface locale of the chosen language; none when none was chosen.
    // Setting one stores its language ("en", "zh-CN" or "zh-TW").
    static std::optional<QLocale> locale();
    static void setLocale(const QLocale& locale);
};
