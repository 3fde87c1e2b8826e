#pragma once

#include "core/frame/FrameStyle.h"
#include "core/photos/PhotoViews.h"
#include "core/presets/FramePreset.h"

#include <QString>

#include <functional>
#include <optional>

class FrameState;
class NameOverrides;

// The edits the panels and the preview make to the current photo's frame,
// each one undoable step, besides what every view reads (PhotoViews). The
// photo service is the one implementation; the editing panels take this, so
// they do not depend on the service's import and export.
class FrameEditing : public PhotoViews {
    Q_OBJECT
public:
    using PhotoViews::PhotoViews;

    // ---- border texts and logo
    // A frame text by its row key ("cameraBrand", "cameraModel", "focalLength",
    // "lensModel", "isoSpeed", "exposureTime", "fNumber", "shootDateTime").
    // Keystrokes in one field until endEditStep() make one step.
    virtual void setBorderText(const QString& key, const QString& text) = 0;
    // Ends the edit that keystrokes or repeated moves were merging into.
    virtual void endEditStep() = 0;
    // Sets the current photo's logo by its catalog value, without an undo
    // step (the panel matching the logo the frame already has); yields the
    // catalog entry.
    virtual std::optional<CammeraLogo> setBorderSettingInfoLogo(const QString& value) = 0;
    // The chosen logo (empty counts as "Others"); the brand text becomes the
    // logo's value. Yields the chosen catalog entry.
    virtual std::optional<CammeraLogo> chooseLogo(const QString& value) = 0;
    // The logo catalog changed on disk: the logo options are read again.
    virtual void reloadLogoOptions() = 0;
    // A new table of camera and lens names: stored for the photos imported
    // from now on, and applied to the photos already here wherever their
    // frame still shows the photo's own name (texts the user typed stay).
    virtual void setNameOverrides(const NameOverrides& table) = 0;

    // ---- custom texts
    enum class AddCustomTextResult { Added, NoPhoto, LimitReached };
    static constexpr int maxCustomTexts = CustomText::maxPerFrame;
    // Adds a custom text of type "address" (starts as "Custom(Address)") or
    // "common" (starts empty) and looks its place name up when the photo has
    // a position.
    virtual AddCustomTextResult addCustomText(const QString& type) = 0;
    virtual void editCustomText(qint64 id, const QString& text) = 0;
    virtual bool deleteCustomText(qint64 id) = 0;
    // Back to the photo's own EXIF texts, without custom texts, the frame
    // laid out afresh.
    virtual void revertBorderSettings() = 0;

    // ---- template, options, style and presets
    virtual void changeTemplate(const QString& templateKey) = 0;
    virtual void setShowTemplateTextAndLogo(bool flag) = 0;
    // An option of the layout (the blurred layout's date, the on-photo
    // layout's shade, ...): the texts it concerns are placed afresh, and a
    // canvas option composes the frame again.
    virtual void setLayoutOption(const QString& id, bool flag) = 0;
    // The Frame section's choices: background colour, border width, the
    // exposure line's facts and the date's format.
    virtual void setFrameStyle(const FrameStyle& style) = 0;
    // The current photo's template and options go to every other photo.
    virtual void applyTemplateToAll() = 0;
    // The preset on the current photo, as one undoable step.
    virtual void applyPreset(const FramePreset& preset) = 0;
    // The preset on every photo; the current photo's step takes all of them
    // back at once, as "Apply to all" does.
    virtual void applyPresetToAll(const FramePreset& preset) = 0;
    // What every newly imported photo starts with; none: the bottom template
    // with its defaults. Not an edit.
    virtual void setNewPhotoPreset(std::optional<FramePreset> preset) = 0;

    // ---- any other edit
    // Any other edit of the current photo's frame (a drag, a style change):
    // `change` runs on it and the difference becomes one undoable step.
    virtual void recordFrameEdit(const QString& text, const std::function<void()>& change,
                                 const QString& mergeKey = {}) = 0;
    // The same in two halves, for an edit that spans several events (a drag):
    // the frame as it was when the edit began, then the step once it ended.
    virtual std::optional<FrameState> captureFrame() const = 0;
    virtual void recordFrameChange(const FrameState& before, const QString& text,
                                   const QString& mergeKey = {}) = 0;
    // A custom font went away: every text of every photo styled with it takes
    // the default frame family. Not an undoable step (the font does not come
    // back with it).
    virtual void fontFamilyRemoved(const QString& family) = 0;
    // The preview draws the current frame again without a new step (a
    // component's look changed).
    virtual void increaseRefreshCounter() = 0;
};
