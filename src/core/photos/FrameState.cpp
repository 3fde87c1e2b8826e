/*
 * Snapshots the editable frame of one photo and puts it back, for undo steps. capture copies the
 * row values, the border settings without their row pointer, and the template with fresh copies of
 * its placed components (copyTemplate, copyList, copyComponent). restore notes which text or logo
 * is selected before anything is overwritten. It writes the rows into the photo's existing shared
 * list, keeps the photo's current name overrides, installs fresh component copies and selects the
 * matching new component. sameAs compares two states field by field through the sameList,
 * sameComponent and sameCustomTexts helpers. replaceCustomText edits the saved custom text and its
 * frame text together.
 */
#include "core/photos/FrameState.h"

namespace {

// Null entries are dropped rather than copied, so [a, null, b] becomes [a', b'], where each entry
// is a new shared pointer from the copyComponent overload for T.
template <typename T> QList<std::shared_ptr<T>> copyList(const QList<std::shared_ptr<T>>& list) {
    QList<std::shared_ptr<T>> copies;
    copies.reserve(list.size());
    for (const std::shared_ptr<T>& component : list) {
        if (component)
            copies.append(copyComponent(*component));
    }
    return copies;
}

TemplateSettingInfo copyTemplate(const TemplateSettingInfo& source) {
    // The plain copy takes every field; the three component lists are then replaced, so no placed
    // component stays shared with `source`.
    TemplateSettingInfo copy = source;
    copy.textWatermarkList = copyList(source.textWatermarkList);
    copy.logoPaintInfoList = copyList(source.logoPaintInfoList);
    copy.lineInfoList = copyList(source.lineInfoList);
    return copy;
}

// Only the position is compared here; each sameComponent overload adds its own value fields.
bool samePlace(const DrawComponent& a, const DrawComponent& b) {
    return a.position == b.position;
}

bool sameComponent(const TextWatermark& a, const TextWatermark& b) {
    return samePlace(a, b) && a.key == b.key && a.text == b.text && a.textStyle == b.textStyle &&
           a.standardFontSize == b.standardFontSize && a.scale == b.scale;
}

bool sameComponent(const LogoPaintInfo& a, const LogoPaintInfo& b) {
    return samePlace(a, b) && a.logo.value == b.logo.value && a.width == b.width && a.height == b.height &&
           a.standardHeight == b.standardHeight && a.scale == b.scale && a.color == b.color &&
           a.bytes == b.bytes;
}

bool sameComponent(const LineInfo& a, const LineInfo& b) {
    return samePlace(a, b) && a.width == b.width && a.height == b.height && a.bytes == b.bytes;
}

// Compares in order: the same components in another order count as different. Two nulls at an
// index match, while null against a component does not.
template <typename T> bool sameList(const QList<std::shared_ptr<T>>& a, const QList<std::shared_ptr<T>>& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!a.at(i) || !b.at(i)) {
            if (a.at(i) != b.at(i))
                return false;
            continue;
        }
        if (!sameComponent(*a.at(i), *b.at(i)))
            return false;
    }
    return true;
}

// Only id, type and text are compared, index by index.
bool sameCustomTexts(const QList<CustomText>& a, const QList<CustomText>& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).id != b.at(i).id || a.at(i).type != b.at(i).type || a.at(i).text != b.at(i).text)
            return false;
    }
    return true;
}

// What is selected on the preview, told apart by what survives a restore: a
// text by its key, the logo as "the logo".
struct SelectionMark {
    // None covers both nothing selected and a selected component that is neither a text nor an
    // image.
    enum class Kind { None, Text, Logo } kind = Kind::None;
    QString key;
};

// Must run before the template is replaced, because the selected pointer refers to a component
// that restore discards.
SelectionMark selectionOf(const TemplateSettingInfo& settings) {
    const std::shared_ptr<DrawComponent> selected = settings.getDrawComponent();
    if (!selected)
        return {};
    if (selected->type() == WaterMarkerTypeEnum::text)
        return {SelectionMark::Kind::Text, static_cast<const TextWatermark&>(*selected).key};
    if (selected->type() == WaterMarkerTypeEnum::image)
        return {SelectionMark::Kind::Logo, {}};
    return {};
}

// A text is found again by its key (the first match wins); the logo is the first entry of the logo
// list. When nothing matches, or the kind is None, an empty pointer is passed to
// selectDrawComponent.
void reselect(TemplateSettingInfo& settings, const SelectionMark& mark) {
    std::shared_ptr<DrawComponent> item;
    if (mark.kind == SelectionMark::Kind::Text) {
        for (const TextWatermarkPtr& text : settings.textWatermarkList) {
            if (text && text->key == mark.key) {
                item = text;
                break;
            }
        }
    } else if (mark.kind == SelectionMark::Kind::Logo && !settings.logoPaintInfoList.isEmpty()) {
        item = settings.logoPaintInfoList.first();
    }
    settings.selectDrawComponent(item);
}

} // namespace

TextWatermarkPtr copyComponent(const TextWatermark& text) {
    return std::make_shared<TextWatermark>(text);
}

LogoPaintInfoPtr copyComponent(const LogoPaintInfo& logo) {
    return std::make_shared<LogoPaintInfo>(logo);
}

LineInfoPtr copyComponent(const LineInfo& line) {
    return std::make_shared<LineInfo>(line);
}

// A null row list becomes nullopt; otherwise the row values are copied, so later edits to the
// photo's list do not change the state.
FrameState FrameState::capture(const ImageDetailInfo& photo) {
    const InfoRowList& rows = photo.borderSettingInfo.basicInfoMapList;
    BorderSettingInfo border = photo.borderSettingInfo;
    // Clearing the pointer keeps the state from holding the photo's shared list; restore attaches
    // the current list again.
    border.basicInfoMapList = nullptr;
    return FrameState(rows ? std::optional<QList<InfoRow>>(*rows) : std::nullopt, std::move(border),
                      copyTemplate(photo.templateSettingInfo));
}

void FrameState::restore(ImageDetailInfo& photo) const {
    // Read first, since the template assignment below replaces the selected component.
    const SelectionMark selection = selectionOf(photo.templateSettingInfo);

    // The values are written into the list the photo already shares: the border's list first, then
    // basicEntity.showInfo, and only if both are null a new list, which is also stored in
    // showInfo. Without saved rows, the current list is left untouched.
    InfoRowList rows = photo.borderSettingInfo.basicInfoMapList;
    if (_rows) {
        if (!rows)
            rows = photo.basicEntity.showInfo;
        if (!rows) {
            rows = makeInfoRowList();
            photo.basicEntity.showInfo = rows;
        }
        *rows = *_rows;
    }
    // The name overrides belong to the photo, not to one of its states: a
    // table saved since stays.
    const QHash<QString, NameOverride> names = photo.borderSettingInfo.nameOverrides;
    // This overwrites the whole border, including its row pointer and name overrides, so both are
    // put back on the next lines.
    photo.borderSettingInfo = _border;
    photo.borderSettingInfo.basicInfoMapList = rows;
    // Only when the current overrides differ from the saved ones are they kept and initData run
    // again on the rows; with no rows, initData is skipped.
    if (names != _border.nameOverrides) {
        photo.borderSettingInfo.nameOverrides = names;
        if (rows)
            photo.borderSettingInfo.initData(rows);
    }

    // Fresh copies each time, so the same state can be restored again after the photo has been
    // edited.
    photo.templateSettingInfo = copyTemplate(_template);
    reselect(photo.templateSettingInfo, selection);
}

// The row-list pointer and the name overrides of the border are left out, matching what restore
// keeps from the photo.
bool FrameState::sameAs(const FrameState& other) const {
    const BorderSettingInfo& a = _border;
    const BorderSettingInfo& b = other._border;
    const bool sameBorder =
        a.selectLogo == b.selectLogo && a.cameraBrand == b.cameraBrand && a.cameraModel == b.cameraModel &&
        a.focalLength == b.focalLength && a.lensModel == b.lensModel && a.isoSpeed == b.isoSpeed &&
        a.exposureTime == b.exposureTime && a.fNumber == b.fNumber && a.shootDateTime == b.shootDateTime &&
        a.gpsInfo == b.gpsInfo && a.focalLength35 == b.focalLength35 && a.exposureBias == b.exposureBias &&
        a.filmSimulation == b.filmSimulation && a.initialized == b.initialized &&
        sameCustomTexts(a.customTextList, b.customTextList);
    const TemplateSettingInfo& s = _template;
    const TemplateSettingInfo& t = other._template;
    const bool sameTemplate =
        s._selectValue == t._selectValue && s.layoutOptions == t.layoutOptions &&
        s.frameStyle == t.frameStyle && s.showTemplateTextAndLogo == t.showTemplateTextAndLogo &&
        s.presetName == t.presetName && sameList(s.textWatermarkList, t.textWatermarkList) &&
        sameList(s.logoPaintInfoList, t.logoPaintInfoList) && sameList(s.lineInfoList, t.lineInfoList);
    // Optional equality: a state without rows differs from one with an empty list, and InfoRow
    // equality compares label and value.
    return _rows == other._rows && sameBorder && sameTemplate;
}

// Only entries that still read `from` change, so a text edited in between keeps its own value.
void FrameState::replaceCustomText(qint64 id, const QString& from, const QString& text) {
    for (CustomText& custom : _border.customTextList) {
        if (custom.id == id && custom.text == from)
            custom.text = text;
    }
    // The frame text of the custom text is keyed by its id.
    const QString key = QString::number(id);
    for (const TextWatermarkPtr& watermark : _template.textWatermarkList) {
        if (watermark && watermark->key == key && watermark->text == from)
            watermark->text = text;
    }
}
