// The photo service's edits of the current photo's frame (texts, logo, custom
// texts, template and options), each recorded as one undoable step in the
// photo's own history, and the place-name lookup of custom texts.
#include "core/photos/PhotoService.h"

#include "core/frame/FrameKeys.h"
#include "core/i18n/S.h"
#include "core/layouts/LayoutEngine.h"
#include "core/layouts/LayoutLibrary.h"
#include "core/layouts/WatermarkLayout.h"
#include "core/photos/FrameEditCommand.h"
#include "core/photos/FrameState.h"
#include "core/places/GpsService.h"
#include "core/presets/FramePresets.h"
#include "core/util/CommonUtils.h"

#include <QLoggingCategory>
#include <QUndoStack>

Q_DECLARE_LOGGING_CATEGORY(lcPhotoService)

namespace {

const QString& addressType = CustomText::addressType;
const QString& commonType = CustomText::commonType;

CustomText* findCustomText(const ImageDetailInfoPtr& photo, qint64 id) {
    if (!photo)
        return nullptr;
    for (CustomText& text : photo->borderSettingInfo.customTextList) {
        if (text.id == id)
            return &text;
    }
    return nullptr;
}

QString* borderText(BorderSettingInfo& border, const QString& key) {
    static const QHash<QString, QString BorderSettingInfo::*> fields{
        {FrameKeys::cameraBrand, &BorderSettingInfo::cameraBrand},
        {FrameKeys::cameraModel, &BorderSettingInfo::cameraModel},
        {FrameKeys::focalLength, &BorderSettingInfo::focalLength},
        {FrameKeys::lensModel, &BorderSettingInfo::lensModel},
        {FrameKeys::isoSpeed, &BorderSettingInfo::isoSpeed},
        {FrameKeys::exposureTime, &BorderSettingInfo::exposureTime},
        {FrameKeys::fNumber, &BorderSettingInfo::fNumber},
        {FrameKeys::shootDateTime, &BorderSettingInfo::shootDateTime},
        {FrameKeys::focalLength35, &BorderSettingInfo::focalLength35},
        {FrameKeys::exposureBias, &BorderSettingInfo::exposureBias},
        {FrameKeys::filmSimulation, &BorderSettingInfo::filmSimulation},
    };
    const auto it = fields.constFind(key);
    return it == fields.cend() ? nullptr : &(border.*(it.value()));
}

bool editable(const ImageDetailInfoPtr& photo) {
    return photo && photo->borderSettingInfo.initialized;
}

} // namespace

// ---- the frame texts

// The border texts go into the photo's rows (which keep the user's edits
// across every later derivation), are derived again, and the frame follows.
void PhotoService::writeBorderTexts(const ImageDetailInfoPtr& photo) {
    BorderSettingInfo& border = photo->borderSettingInfo;
    const InfoRowList rows = border.basicInfoMapList ? border.basicInfoMapList : makeInfoRowList();
    for (InfoRow& row : *rows) {
        if (row.label == FrameKeys::cameraMake) {
            row.value = border.selectLogo;
            continue;
        }
        if (const QString* text = borderText(border, row.label))
            row.value = border.rowValue(row.label, *text);
    }
    border.initData(rows);
    // The panels show the change at once; the preview again once the frame
    // has been laid out.
    notifyListeners();
    if (photo == getSelectItem())
        resetWatermarkData(*this).then(this, [this] { notifyListeners(); });
}

void PhotoService::setBorderText(const QString& key, const QString& text) {
    const ImageDetailInfoPtr photo = getSelectItem();
    if (!editable(photo) || !borderText(photo->borderSettingInfo, key))
        return;
    recordFrameEdit(
        QStringLiteral("Edit %1").arg(key),
        [&] {
            *borderText(photo->borderSettingInfo, key) = text;
            writeBorderTexts(photo);
        },
        QStringLiteral("text:") + key);
}

std::optional<CammeraLogo> PhotoService::chooseLogo(const QString& value) {
    const ImageDetailInfoPtr photo = getSelectItem();
    if (!editable(photo))
        return std::nullopt;
    const QString chosen = value.isEmpty() ? FrameKeys::othersLogo : value;
    std::optional<CammeraLogo> entry;
    recordFrameEdit(QStringLiteral("Choose logo"), [&] {
        entry = setBorderSettingInfoLogo(chosen);
        // The brand text follows the logo: "Panasonic" for "Panasonic-S";
        // without a maker logo it is the photo's own maker, if it has one
        // ("Others" is no maker's name).
        BorderSettingInfo& border = photo->borderSettingInfo;
        const bool others = !entry || entry->value.compare(FrameKeys::othersLogo, Qt::CaseInsensitive) == 0;
        border.cameraBrand = !others
                                 ? entry->value
                                 : border.frameText(FrameKeys::cameraBrand,
                                                    photo->basicEntity.make.value_or(QString()).trimmed());
        writeBorderTexts(photo);
    });
    return entry;
}

// ---- custom texts

PhotoService::AddCustomTextResult PhotoService::addCustomText(const QString& type) {
    const ImageDetailInfoPtr photo = getSelectItem();
    if (!editable(photo))
        return AddCustomTextResult::NoPhoto;
    QList<CustomText>& list = photo->borderSettingInfo.customTextList;
    if (list.size() >= maxCustomTexts)
        return AddCustomTextResult::LimitReached;

    CustomText text;
    text.type = type == addressType ? addressType : commonType;
    text.text = text.type == addressType ? S::current().labelCustomAddress() : QString();
    text.id = CommonUtils::generateUniqueId();
    // Two texts made within one millisecond must not share a frame key, nor
    // may a text share one with a text of any other photo.
    while (_placeNamesAsked.contains(text.id) || findCustomText(photo, text.id))
        ++text.id;

    recordFrameEdit(QStringLiteral("Add custom text"), [&] {
        photo->borderSettingInfo.customTextList.append(text);
        writeBorderTexts(photo);
    });
    // After the step is recorded: an answer that is there at once goes into
    // the step as well. Only an address text is a place; a general one stays
    // as the user types it.
    if (text.type == addressType)
        lookUpPlaceName(photo, text.id);
    return AddCustomTextResult::Added;
}

void PhotoService::editCustomText(qint64 id, const QString& text) {
    const ImageDetailInfoPtr photo = getSelectItem();
    if (!findCustomText(photo, id))
        return;
    // What the user typed is never replaced by a place name arriving late
    // (the answer only replaces a text that still reads as asked), but the
    // steps before the edit still get it: undoing the edit then shows the
    // place, not the placeholder.
    recordFrameEdit(
        QStringLiteral("Edit custom text"),
        [&] {
            findCustomText(photo, id)->text = text;
            writeBorderTexts(photo);
        },
        QStringLiteral("custom:") + QString::number(id));
}

bool PhotoService::deleteCustomText(qint64 id) {
    const ImageDetailInfoPtr photo = getSelectItem();
    if (!findCustomText(photo, id))
        return false;
    recordFrameEdit(QStringLiteral("Delete custom text"), [&] {
        QList<CustomText>& list = photo->borderSettingInfo.customTextList;
        list.removeIf([id](const CustomText& text) { return text.id == id; });
        removeTextWatermarkByKey(photo->templateSettingInfo.textWatermarkList, QString::number(id));
        writeBorderTexts(photo);
    });
    return true;
}

void PhotoService::revertBorderSettings() {
    const ImageDetailInfoPtr photo = getSelectItem();
    if (!photo)
        return;
    recordFrameEdit(QStringLiteral("Revert"), [&] {
        photo->borderSettingInfo.initData(photo->basicEntity.setAndGetOriginShowInfo());
        photo->borderSettingInfo.customTextList = {};
        photo->templateSettingInfo.reset();
    });
    createTemplateImageWithSelectItem(false);
}

// ---- template and options

void PhotoService::changeTemplate(const QString& templateKey) {
    const ImageDetailInfoPtr photo = getSelectItem();
    if (photo && photo->templateSettingInfo._selectValue == templateKey)
        return;
    if (!photo) {
        // Nothing to change; the render clears the preview.
        createTemplateImageWithSelectItem(false);
        return;
    }
    recordFrameEdit(QStringLiteral("Change template"), [&] {
        photo->templateSettingInfo.setSelectTemplateValue(templateKey);
        // A new template lays its frame out from scratch: what was placed,
        // moved or added for the old one does not carry over.
        photo->templateSettingInfo.reset();
        photo->borderSettingInfo.customTextList = {};
    });
    createTemplateImageWithSelectItem(false);
}

void PhotoService::setShowTemplateTextAndLogo(bool flag) {
    // Without a photo there is nothing to change, but the views still
    // refresh (a check box the user clicked shows the state again).
    if (const ImageDetailInfoPtr photo = getSelectItem())
        recordFrameEdit(QStringLiteral("Text and logo"),
                        [&] { photo->templateSettingInfo.showTemplateTextAndLogo = flag; });
    notifyListeners();
    createTemplateImageWithSelectItem(true);
}

void PhotoService::setLayoutOption(const QString& id, bool flag) {
    const ImageDetailInfoPtr photo = getSelectItem();
    if (!photo) {
        // Nothing to change, but the views still refresh (a check box the
        // user clicked shows the state again).
        notifyListeners();
        return;
    }
    const Layout layout = LayoutLibrary::find(photo->templateSettingInfo._selectValue);
    recordFrameEdit(layout.optionLabel(id, S::defaultLocaleName()), [&] {
        photo->templateSettingInfo.layoutOptions.insert(id, flag);
        // The texts the option shows, hides or moves are placed afresh.
        for (const QString& key : LayoutEngine::textKeysDependingOn(layout, id))
            removeTextWatermarkByKey(photo->templateSettingInfo.textWatermarkList, key);
    });
    notifyListeners();
    // An option of the canvas (a shade) is part of the framed image; the
    // others only move what lies on it.
    createTemplateImageWithSelectItem(!LayoutEngine::optionShapesCanvas(layout, id));
}

void PhotoService::setFrameStyle(const FrameStyle& style) {
    const ImageDetailInfoPtr photo = getSelectItem();
    if (!photo || photo->templateSettingInfo.frameStyle == style)
        return;
    const FrameStyle before = photo->templateSettingInfo.frameStyle;
    recordFrameEdit(QStringLiteral("Frame"), [&] {
        photo->templateSettingInfo.frameStyle = style;
        notifyListeners();
    });
    // A colour or a border width is the framed image itself; the facts and
    // the date only change texts on it.
    const bool sameImage = before.background == style.background && before.borderScale == style.borderScale;
    createTemplateImageWithSelectItem(sameImage);
}

void PhotoService::applyTemplateToAll() {
    const ImageDetailInfoPtr current = getSelectItem();
    if (!current)
        return;
    changeOtherPhotos(QStringLiteral("Apply to all"), [&] {
        const TemplateSettingInfo& chosen = current->templateSettingInfo;
        const Layout layout = LayoutLibrary::find(chosen._selectValue);
        for (const ImageDetailInfoPtr& photo : imageList()) {
            if (!photo || photo == current)
                continue;
            // Each photo is laid out afresh in the layout; its custom texts
            // go, as a layout change takes them. The layout's options and the
            // Frame section's choices go along; the options of other layouts
            // take their defaults.
            photo->borderSettingInfo.customTextList = {};
            TemplateSettingInfo& settings = photo->templateSettingInfo;
            settings.reset();
            settings.setSelectTemplateValue(chosen._selectValue);
            settings.showTemplateTextAndLogo = chosen.showTemplateTextAndLogo;
            settings.layoutOptions.clear();
            for (const LayoutOption& option : layout.options)
                settings.layoutOptions.insert(option.id, chosen.option(option.id));
            settings.frameStyle = chosen.frameStyle;
        }
    });
}

void PhotoService::applyPreset(const FramePreset& preset) {
    const ImageDetailInfoPtr photo = getSelectItem();
    if (!photo)
        return;
    recordFrameEdit(QStringLiteral("Apply preset"), [&] { FramePresets::apply(*photo, preset); });
    lookUpPlaceNames(photo);
    createTemplateImageWithSelectItem(false);
}

void PhotoService::applyPresetToAll(const FramePreset& preset) {
    const ImageDetailInfoPtr current = getSelectItem();
    if (!current)
        return;
    applyPreset(preset);
    changeOtherPhotos(QStringLiteral("Apply preset to all"), [&] {
        for (const ImageDetailInfoPtr& photo : imageList()) {
            if (photo && photo != current) {
                FramePresets::apply(*photo, preset);
                lookUpPlaceNames(photo);
            }
        }
    });
}

void PhotoService::lookUpPlaceNames(const ImageDetailInfoPtr& photo) {
    if (!photo)
        return;
    const QList<CustomText> texts = photo->borderSettingInfo.customTextList;
    for (const CustomText& text : texts) {
        if (text.type == CustomText::addressType)
            lookUpPlaceName(photo, text.id);
    }
}

void PhotoService::changeOtherPhotos(const QString& text, const std::function<void()>& change) {
    const ImageDetailInfoPtr current = getSelectItem();
    if (!current)
        return;
    QList<ImageDetailInfoPtr> others;
    QList<FrameState> before;
    for (const ImageDetailInfoPtr& photo : imageList()) {
        if (photo && photo != current) {
            others << photo;
            before << FrameState::capture(*photo);
        }
    }
    change();

    // Each photo's own history gets its part; the photo where it was chosen
    // gets the step that takes all of them back at once.
    const quint64 run = ++_applyToAllRuns;
    QList<std::weak_ptr<Photo>> changed;
    for (qsizetype i = 0; i < others.size(); ++i) {
        FrameState after = FrameState::capture(*others.at(i));
        if (after.sameAs(before.at(i)))
            continue;
        others.at(i)->undoStack()->push(
            new FrameEditCommand(others.at(i), before.at(i), std::move(after), text, {}, 0, run));
        changed << others.at(i);
    }
    if (!changed.isEmpty()) {
        endEditStep();
        // The other photos are shown when they are selected; the views are
        // told once for all of them.
        current->undoStack()->push(new ApplyToAllCommand(changed, run, text, [this] { notifyListeners(); }));
    }
}

// ---- recording steps

std::optional<FrameState> PhotoService::captureFrame() const {
    if (!getSelectItem())
        return std::nullopt;
    return FrameState::capture(*getSelectItem());
}

void PhotoService::recordFrameEdit(const QString& text, const std::function<void()>& change,
                                   const QString& mergeKey) {
    const std::optional<FrameState> before = captureFrame();
    change();
    if (before)
        recordFrameChange(*before, text, mergeKey);
}

void PhotoService::recordFrameChange(const FrameState& before, const QString& text, const QString& mergeKey) {
    const ImageDetailInfoPtr photo = getSelectItem();
    if (!photo)
        return;
    FrameState after = FrameState::capture(*photo);
    if (after.sameAs(before))
        return;
    if (mergeKey.isEmpty())
        endEditStep();
    photo->undoStack()->push(
        new FrameEditCommand(photo, before, std::move(after), text, mergeKey, _editSession));
    if (mergeKey.isEmpty())
        endEditStep();
}

void PhotoService::fontFamilyRemoved(const QString& family) {
    const QString fallback = TextStyle().fontFamily;
    for (const ImageDetailInfoPtr& photo : imageList()) {
        if (!photo)
            continue;
        for (const TextWatermarkPtr& text : photo->templateSettingInfo.textWatermarkList) {
            if (text && text->textStyle.fontFamily == family)
                text->textStyle.fontFamily = fallback;
        }
    }
    notifyListeners();
}

// ---- undo and redo

namespace {

// Of the current photo's history and the photo set's, the one whose step is
// the most recent to undo, or the last undone to redo; null: neither has one.
QUndoStack* historyFor(bool undo, const PhotoPtr& photo, QUndoStack* set) {
    QUndoStack* own = photo ? photo->undoStack() : nullptr;
    const auto when = [undo](QUndoStack* stack) -> quint64 {
        const HistoryStep* step = undo ? HistoryStep::toUndo(stack) : HistoryStep::toRedo(stack);
        if (!step)
            return 0;
        return undo ? step->doneAt() : step->undoneAt();
    };
    const quint64 mine = when(own);
    const quint64 theirs = when(set);
    if (mine == 0 && theirs == 0)
        return nullptr;
    return mine >= theirs ? own : set;
}

} // namespace

bool PhotoService::canUndo() const {
    return historyFor(true, getSelectItem(), _photos->undoStack()) != nullptr;
}

bool PhotoService::canRedo() const {
    return historyFor(false, getSelectItem(), _photos->undoStack()) != nullptr;
}

void PhotoService::undo() {
    QUndoStack* stack = historyFor(true, getSelectItem(), _photos->undoStack());
    if (!stack)
        return;
    endEditStep();
    const PhotoPtr current = getSelectItem();
    stack->undo();
    if (stack == _photos->undoStack())
        showCurrentAfterSetChange(current);
}

void PhotoService::redo() {
    QUndoStack* stack = historyFor(false, getSelectItem(), _photos->undoStack());
    if (!stack)
        return;
    endEditStep();
    const PhotoPtr current = getSelectItem();
    stack->redo();
    if (stack == _photos->undoStack())
        showCurrentAfterSetChange(current);
}

// ---- place names

void PhotoService::lookUpPlaceName(const ImageDetailInfoPtr& photo, qint64 id) {
    // Marked before anything can answer: an answer that is already there
    // runs its continuation inside this call.
    if (!photo || _placeNamesAsked.contains(id))
        return;
    _placeNamesAsked.insert(id);
    const CustomText* text = findCustomText(photo, id);
    const QString position = photo->borderSettingInfo.gpsInfo;
    const QStringList pieces = position.split(QLatin1Char(','));
    if (!text || position.isEmpty() || pieces.size() < 2)
        return;
    _placeNamesPending.insert(id, text->text);
    // The latitude keeps the blank after the comma, as the position is written.
    QFuture<QVariantMap> answer = _placeNameLookup ? _placeNameLookup(pieces.at(0), pieces.at(1))
                                                   : GpsService::getGpsInfo(pieces.at(0), pieces.at(1));
    const std::weak_ptr<Photo> captured = photo;
    answer.then(this, [this, captured, id](const QVariantMap& result) {
        applyPlaceName(captured.lock(), id, result);
    });
}

void PhotoService::applyPlaceName(const ImageDetailInfoPtr& photo, qint64 id, const QVariantMap& answer) {
    const auto pending = _placeNamesPending.constFind(id);
    if (pending == _placeNamesPending.cend())
        return;
    const QString asked = pending.value();
    _placeNamesPending.erase(pending);
    const QVariant desc = answer.value(QStringLiteral("data")).toMap().value(QStringLiteral("desc"));
    if (!photo || desc.userType() != QMetaType::QString)
        return;
    const QString place = desc.toString();

    // The place name belongs to the custom text as it was added, also in the
    // photo's history (an undone add brings it back with the name).
    if (QUndoStack* stack = photo->undoStack()) {
        for (int i = 0; i < stack->count(); ++i) {
            if (auto* step = dynamic_cast<FrameEditCommand*>(const_cast<QUndoCommand*>(stack->command(i))))
                step->replaceCustomText(id, asked, place);
        }
    }
    CustomText* text = findCustomText(photo, id);
    if (!text || text->text != asked)
        return;
    text->text = place;
    // The answer belongs to the photo it was asked for, also when another
    // photo is current by now.
    if (const TextWatermarkPtr shown =
            getTextWatermarkListByKey(photo->templateSettingInfo.textWatermarkList, QString::number(id)))
        shown->text = place;
    writeBorderTexts(photo);
}
