#pragma once

#include "core/photos/ImageDetailInfo.h"

#include <QList>

#include <memory>
#include <optional>

// Everything the user can edit on one photo's frame, held apart from the
// photo: the display rows (which carry the edited texts), the border settings
// (texts, logo, custom texts) and the template settings with copies of the
// placed texts, logo and line. An undo step is two of these, before and after.
//
// The copies never share a draw component with the photo: restoring one gives
// the photo fresh components, so a later edit of the photo cannot reach back
// into the history.
class FrameState {
public:
    static FrameState capture(const ImageDetailInfo& photo);

    // Puts the state back into the photo. The photo keeps its one row list
    // (shared by its metadata and its border settings) and whichever text or
    // logo is selected on the preview now.
    void restore(ImageDetailInfo& photo) const;

    // Same texts, logo, custom texts, template, options and placed components
    // (selection marks aside).
    bool sameAs(const FrameState& other) const;

    const QString& templateKey() const { return _template._selectValue; }
    // Whether the framed image itself (not only what lies on it) differs
    // from the one of `frame`: another layout, another option (a shade), or
    // another colour or border width.
    bool changesImageOf(const TemplateSettingInfo& frame) const {
        return frame._selectValue != _template._selectValue ||
               frame.layoutOptions != _template.layoutOptions ||
               frame.frameStyle.background != _template.frameStyle.background ||
               frame.frameStyle.borderScale != _template.frameStyle.borderScale;
    }
    const QList<CustomText>& customTexts() const { return _border.customTextList; }
    // Gives the custom text `id` the text `text` where it still reads `from`.
    void replaceCustomText(qint64 id, const QString& from, const QString& text);

private:
    FrameState(std::optional<QList<InfoRow>> rows, BorderSettingInfo border, TemplateSettingInfo frame)
        : _rows(std::move(rows)), _border(std::move(border)), _template(std::move(frame)) {}

    std::optional<QList<InfoRow>> _rows; // absent while the photo has no rows
    BorderSettingInfo _border;           // its row list pointer is not used
    TemplateSettingInfo _template;
};

// Deep copies of draw components (same values, new identity).
TextWatermarkPtr copyComponent(const TextWatermark& text);
LogoPaintInfoPtr copyComponent(const LogoPaintInfo& logo);
LineInfoPtr copyComponent(const LineInfo& line);
