/*
 * Edits the frame style of the photo that FrameEditing reports as selected: the background colour
 * (a swatch, the picker or the automatic choice), the border width as a percent, which exposure
 * facts print and in what order, and the date format. It can also save the whole frame as a user
 * layout. Every control handler goes through changeStyle, which copies the photo's FrameStyle,
 * applies one change and hands the copy back with setFrameStyle. refresh runs at construction and
 * on the service's changed signal, and rewrites every control from the photo's style, falling back
 * to its layout's values. While it runs, the _refreshing flag stops the controls' own signals from
 * writing back.
 */
#include "ui/panels/FrameSection.h"

#include "core/frame/ExposureFields.h"
#include "core/i18n/S.h"
#include "core/layouts/FieldText.h"
#include "core/layouts/LayoutEngine.h"
#include "core/layouts/LayoutLibrary.h"
#include "core/photos/FrameEditing.h"
#include "core/render/TemplateComposer.h"
#include "ui/dialogs/DialogHost.h"
#include "ui/widgets/ColorPickerWidget.h"
#include "ui/widgets/CommonButton.h"
#include "ui/widgets/CommonColors.h"
#include "ui/widgets/CommonDropdown.h"
#include "ui/widgets/CommonInputNumberWidget.h"
#include "ui/widgets/CommonTextField.h"
#include "ui/widgets/CommonTwoCellRow.h"

#include <QCheckBox>
#include <QDateTime>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcFrameSection, "FrameSection")

namespace {

constexpr int kSwatchSize = 18;
constexpr int kFactRowHeight = 20;
// The date every format is shown with in the date format list.
const QString kSampleDate = QStringLiteral("2024-03-02 18:05:09");

// Maps a fact key to its translated label for the facts list. A key it does not know is shown as
// the key itself.
QString factLabel(const QString& fact) {
    const S& s = S::current();
    if (fact == ExposureFields::focal)
        return s.focalLength();
    if (fact == ExposureFields::aperture)
        return s.fNumber();
    if (fact == ExposureFields::shutter)
        return s.exposureTime();
    if (fact == ExposureFields::iso)
        return s.isoSpeed();
    if (fact == ExposureFields::focal35)
        return s.focalLength35();
    if (fact == ExposureFields::ev)
        return s.exposureBias();
    if (fact == ExposureFields::film)
        return s.filmSimulation();
    return fact;
}

// The colour the photo's frame is drawn in (an "auto" one worked out).
QColor frameColourOf(const ImageDetailInfo& photo) {
    // Width and height fall back to 1 and are clamped to at least 1, so a photo with no size, or a
    // zero one, still gets a geometry to read the background from.
    const Layout layout = LayoutLibrary::find(photo.templateSettingInfo._selectValue);
    return LayoutEngine::geometry(layout, std::max(1, photo.basicEntity.width.value_or(1)),
                                  std::max(1, photo.basicEntity.height.value_or(1)), layoutChoices(photo))
        .background;
}

// Whether a text's colour is the one its role gives on some background: a
// colour the user did not choose.
bool isRoleColour(const QString& role, const QColor& colour) {
    // A role that starts with '#' is a literal colour, not a role, so it never counts as a role
    // colour and the user's colour is always written.
    if (role.startsWith(QLatin1Char('#')))
        return false;
    // The colour counts as the role's when it matches what colourFor gives for either value of its
    // second argument. In that case the saved layout keeps the role and not a fixed hex colour.
    return colour == LayoutEngine::colourFor(role, false) || colour == LayoutEngine::colourFor(role, true);
}

QString swatchStyle(const QColor& colour, bool chosen) {
    // A chosen swatch gets a 2px focus-coloured border; every other swatch gets a 1px
    // field-coloured border.
    return QStringLiteral("QPushButton { background: %1; border: %2px solid %3; border-radius: 2px; }")
        .arg(colour.name(), chosen ? QStringLiteral("2") : QStringLiteral("1"),
             chosen ? CommonColors::focusBorder.name() : CommonColors::fieldBorder.name());
}

} // namespace

const QList<QColor>& FrameSection::swatchColours() {
    // White, paper, light grey, mid grey, charcoal, black.
    static const QList<QColor> colours{QColor(0xFF, 0xFF, 0xFF), QColor(0xF3, 0xEE, 0xE4),
                                       QColor(0xD9, 0xD9, 0xD9), QColor(0x80, 0x80, 0x80),
                                       QColor(0x20, 0x20, 0x20), QColor(0x00, 0x00, 0x00)};
    // A function-local static, built once. refresh pairs index i of this list with index i of
    // _swatches, which the constructor filled in this same order.
    return colours;
}

const QStringList& FrameSection::dateFormats() {
    // The empty first entry stands for the date as recorded. refresh shows it as the "-" option,
    // and the dropdown handler turns "-" back into an empty format.
    static const QStringList formats{QString(),
                                     QStringLiteral("yyyy.MM.dd"),
                                     QStringLiteral("yyyy-MM-dd"),
                                     QStringLiteral("yyyy.MM.dd HH:mm"),
                                     QStringLiteral("dd.MM.yyyy"),
                                     QStringLiteral("MM/dd/yyyy"),
                                     QStringLiteral("d MMM yyyy"),
                                     QStringLiteral("MMM d, yyyy"),
                                     QStringLiteral("''yy M d")};
    return formats;
}

FrameSection::FrameSection(FrameEditing& service, QWidget* parent) : QWidget(parent), _service(service) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // Colour: the swatches, the picker, "Auto from photo".
    auto* colourRow = new CommonTwoCellRow({}, labelWidth, {}, this, 4);
    // The colour is captured by value, so each swatch stores its own colour as uppercase #RRGGBB.
    // refresh compares names case-insensitively to mark the chosen swatch.
    for (const QColor& colour : swatchColours()) {
        auto* swatch = new QPushButton(this);
        swatch->setFixedSize(kSwatchSize, kSwatchSize);
        swatch->setCursor(Qt::PointingHandCursor);
        swatch->setToolTip(colour.name().toUpper());
        connect(swatch, &QPushButton::clicked, this, [this, colour] {
            changeStyle([&](FrameStyle& style) { style.background = colour.name().toUpper(); });
        });
        _swatches.append(swatch);
        colourRow->addWidget(swatch);
        colourRow->addSpacing(3);
    }
    _picker = new ColorPickerWidget(QColor(0xFF, 0xFF, 0xFF), this);
    connect(_picker, &ColorPickerWidget::changed, this, [this](const QColor& colour) {
        // QColor(colour.rgb()) drops the picker's alpha, so the stored background is always an
        // opaque uppercase #RRGGBB.
        changeStyle([&](FrameStyle& style) { style.background = QColor(colour.rgb()).name().toUpper(); });
    });
    colourRow->addWidget(_picker);
    colourRow->addStretch();
    _rows.append(colourRow);
    column->addWidget(colourRow);

    auto* autoRow = new CommonTwoCellRow({}, labelWidth, {}, this, 4);
    _auto = new QCheckBox(this);
    _auto->setFont(autoRow->labelWidget()->font());
    _auto->setPalette(autoRow->labelWidget()->palette());
    _auto->setCursor(Qt::PointingHandCursor);
    // clicked() comes from the user only, never from a refresh.
    connect(_auto, &QCheckBox::clicked, this, [this](bool checked) {
        changeStyle([&](FrameStyle& style) {
            // Unchecking does not keep the automatic colour; it clears the photo's choice, so the
            // layout's own background applies again.
            if (checked)
                style.background = QStringLiteral("auto");
            else
                style.background.reset();
        });
    });
    autoRow->addWidget(_auto);
    autoRow->addStretch();
    _rows.append(autoRow);
    column->addWidget(autoRow);

    // Border width, in percent of the layout's.
    auto* widthRow = new CommonTwoCellRow({}, labelWidth, {}, this, 4);
    _width = new CommonInputNumberWidget(25, 400, 10, this, 70);
    connect(_width, &CommonInputNumberWidget::changed, this, [this](const QString& text) {
        // Text that does not parse as a number is ignored. A value the widget emits while refresh
        // writes it is ignored too.
        const std::optional<double> percent = CommonInputNumberWidget::parseNumber(text);
        if (!percent || _refreshing)
            return;
        // The percent is clamped and turned into a factor: "150" gives 1.5 and "1000" gives 4.0.
        // Exactly 100 clears borderScale, so the photo follows its layout's scale and does not pin
        // 1.0.
        const double scale = std::clamp(*percent, 25.0, 400.0) / 100.0;
        changeStyle([&](FrameStyle& style) {
            if (std::abs(scale - 1.0) < 1e-9)
                style.borderScale.reset();
            else
                style.borderScale = scale;
        });
    });
    widthRow->addWidget(_width);
    widthRow->addSpacing(4);
    widthRow->addWidget(new QLabel(QStringLiteral("%"), this));
    widthRow->addStretch();
    _rows.append(widthRow);
    column->addWidget(widthRow);

    // Facts: checked ones print, dragged into the order they print in.
    auto* factsRow = new CommonTwoCellRow({}, labelWidth, {}, this, 4);
    _facts = new QListWidget(this);
    _facts->setDragDropMode(QAbstractItemView::InternalMove);
    _facts->setDefaultDropAction(Qt::MoveAction);
    _facts->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list is sized to show every fact without scrolling: for instance, seven facts give 7 *
    // 20 + 4 = 144 pixels. Each item is 18px high, per the style sheet below.
    _facts->setFixedHeight(kFactRowHeight * static_cast<int>(FieldText::allFacts().size()) + 4);
    _facts->setStyleSheet(
        QStringLiteral("QListWidget { background: %1; color: %2; border: 1px solid %3; }"
                       "QListWidget::item { height: %4px; }")
            .arg(CommonColors::field.name(), CommonColors::lightText.name(), CommonColors::fieldBorder.name())
            .arg(kFactRowHeight - 2));
    connect(_facts, &QListWidget::itemChanged, this, [this] { factsChanged(); });
    // Dragging items moves rows without changing any check state, so reordering needs rowsMoved as
    // well as itemChanged.
    connect(_facts->model(), &QAbstractItemModel::rowsMoved, this, [this] { factsChanged(); });
    factsRow->addWidget(_facts);
    _rows.append(factsRow);
    column->addWidget(factsRow);

    // The date's format, each shown with an example.
    auto* dateRow = new CommonTwoCellRow({}, labelWidth, {}, this, 4);
    _dateFormat = new CommonDropdown({}, {}, 150, this);
    connect(_dateFormat, &CommonDropdown::changed, this, [this](const QString& format) {
        changeStyle([&](FrameStyle& style) {
            // The date as read is what a frame shows without a choice.
            style.dateFormat = format == QStringLiteral("-") ? QString() : format;
        });
    });
    dateRow->addWidget(_dateFormat);
    dateRow->addStretch();
    _rows.append(dateRow);
    column->addWidget(dateRow);

    auto* saveRow = new CommonTwoCellRow({}, labelWidth, {}, this, 4);
    _save = new CommonButton({}, 120, this);
    connect(_save, &QPushButton::clicked, this, &FrameSection::saveAsLayout);
    saveRow->addWidget(_save);
    saveRow->addStretch();
    _rows.append(saveRow);
    column->addWidget(saveRow);

    // Every change the service reports, including the ones this panel makes through changeStyle,
    // rebuilds the controls.
    connect(&_service, &FrameEditing::changed, this, &FrameSection::refresh);
    refresh();
}

void FrameSection::refresh() {
    _refreshing = true;
    const S& s = S::current();
    const ImageDetailInfoPtr photo = _service.getSelectItem();
    // The indices follow the order the constructor appended the rows in: colour, auto, width,
    // facts, date, save. Adding a row means updating these indices.
    _rows.at(0)->setLabel(rowLabel(s.frameColour()));
    _rows.at(1)->setLabel(QString());
    _rows.at(2)->setLabel(rowLabel(s.borderWidth()));
    _rows.at(3)->setLabel(rowLabel(s.frameFacts()));
    _rows.at(4)->setLabel(rowLabel(s.dateFormat()));
    _rows.at(5)->setLabel(QString());
    _auto->setText(s.frameAutoColour());
    _save->setText(s.saveAsLayout());
    // With no photo selected the whole panel is disabled. It still shows the default layout's
    // values.
    setEnabled(photo != nullptr);

    const QString layoutId = photo ? photo->templateSettingInfo._selectValue : LayoutLibrary::defaultId();
    const Layout layout = LayoutLibrary::find(layoutId);
    const FrameStyle style = photo ? photo->templateSettingInfo.frameStyle : FrameStyle{};

    // The colour the frame has now: the photo's choice, else its layout's.
    const QString background = style.background.value_or(layout.background);
    const bool automatic = background == QStringLiteral("auto");
    QColor shown = QColor::fromString(background);
    // For "auto" the picker shows the colour the layout engine actually works out for this photo.
    // Any text QColor cannot parse, or "auto" with no photo, falls back to white.
    if (automatic && photo)
        shown = frameColourOf(*photo);
    if (!shown.isValid())
        shown = QColor(0xFF, 0xFF, 0xFF);
    _auto->setChecked(automatic);
    _picker->setColor(shown);
    for (qsizetype i = 0; i < _swatches.size(); ++i) {
        const QColor colour = swatchColours().at(i);
        // No swatch is marked while the automatic colour is on, even when the worked-out colour
        // equals one of them.
        const bool chosen = !automatic && background.compare(colour.name(), Qt::CaseInsensitive) == 0;
        _swatches.at(i)->setStyleSheet(swatchStyle(colour, chosen));
    }

    const double scale = style.borderScale.value_or(layout.borderScale);
    // The factor goes back to a rounded percent: a scale of 1.25 shows as "125".
    _width->setText(QString::number(std::lround(scale * 100)));

    // The chosen facts in their order, then the others.
    const QStringList chosenFacts =
        style.facts.value_or(layout.facts.isEmpty() ? FieldText::classicFacts() : layout.facts);
    QStringList order = chosenFacts;
    for (const QString& fact : FieldText::allFacts()) {
        if (!order.contains(fact))
            order.append(fact);
    }
    // Both blockers keep clear() and the new items from firing factsChanged, as well as
    // _refreshing does, so rebuilding the list never writes a style.
    const QSignalBlocker blockFacts(_facts);
    const QSignalBlocker blockModel(_facts->model());
    _facts->clear();
    for (const QString& fact : std::as_const(order)) {
        auto* item = new QListWidgetItem(factLabel(fact), _facts);
        item->setData(Qt::UserRole, fact);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                       Qt::ItemIsDragEnabled);
        item->setCheckState(chosenFacts.contains(fact) ? Qt::Checked : Qt::Unchecked);
    }

    // The formats with the photo's date (or a sample) written in each.
    const QString date = photo && !photo->borderSettingInfo.shootDateTime.isEmpty()
                             ? photo->borderSettingInfo.shootDateTime
                             : kSampleDate;
    QList<DropdownOption> formats;
    for (const QString& format : dateFormats()) {
        const QString example = FieldText::formatDate(date, format);
        formats.append(format.isEmpty() ? DropdownOption(s.dateAsRecorded(), QStringLiteral("-"))
                                        : DropdownOption(example, format));
    }
    const QString chosenFormat = style.dateFormat.value_or(layout.dateFormat);
    // A format the photo or layout uses that is not among the built-in ones is added as an extra
    // option, so setValue below can still select it.
    if (!chosenFormat.isEmpty() && !dateFormats().contains(chosenFormat))
        formats.append(DropdownOption(FieldText::formatDate(date, chosenFormat), chosenFormat));
    _dateFormat->setOptions(formats);
    _dateFormat->setValue(chosenFormat.isEmpty() ? QStringLiteral("-") : chosenFormat);
    CommonTwoCellRow::fitLabelColumn(_rows, labelWidth, 100);
    _refreshing = false;
}

void FrameSection::changeStyle(const std::function<void(FrameStyle&)>& change) {
    const ImageDetailInfoPtr photo = _service.getSelectItem();
    // Nothing is written without a photo, or while refresh is setting controls whose signals call
    // back into here.
    if (!photo || _refreshing)
        return;
    FrameStyle style = photo->templateSettingInfo.frameStyle;
    change(style);
    _service.setFrameStyle(style);
}

void FrameSection::factsChanged() {
    if (_refreshing)
        return;
    QStringList facts;
    // Collects the checked facts in the list's visual order, which is the order they print in.
    // Unchecking every fact stores an empty list, not the layout's.
    for (int i = 0; i < _facts->count(); ++i) {
        const QListWidgetItem* item = _facts->item(i);
        if (item->checkState() == Qt::Checked)
            facts.append(item->data(Qt::UserRole).toString());
    }
    changeStyle([&](FrameStyle& style) { style.facts = facts; });
}

Layout FrameSection::currentFrameAsLayout(const QString& name) const {
    const ImageDetailInfoPtr photo = _service.getSelectItem();
    // With no photo the default is found through an empty id. The returned copy carries only the
    // new name; the source layout's names and descriptions are cleared.
    Layout layout = LayoutLibrary::find(photo ? photo->templateSettingInfo._selectValue : QString());
    layout.name = name;
    layout.names.clear();
    layout.description.clear();
    layout.descriptions.clear();
    if (!photo)
        return layout;
    const TemplateSettingInfo& frame = photo->templateSettingInfo;
    const FrameStyle& style = frame.frameStyle;
    if (style.background)
        layout.background = *style.background;
    if (style.borderScale)
        layout.borderScale = *style.borderScale;
    if (style.facts)
        layout.facts = *style.facts;
    if (style.dateFormat)
        layout.dateFormat = *style.dateFormat;
    for (LayoutOption& option : layout.options)
        option.defaultValue = frame.option(option.id);
    // The texts as the user styled them: face, colour, weight, slant and
    // size (the layout's size times the factor the user gave it).
    std::function<void(QList<LayoutItem>&)> restyle = [&](QList<LayoutItem>& items) {
        for (LayoutItem& item : items) {
            // Children are restyled before the item itself, so nested texts inside groups are
            // reached too.
            restyle(item.items);
            if (item.kind != LayoutItem::Kind::text)
                continue;
            const QString key = LayoutEngine::textKeyOf(item);
            for (const TextWatermarkPtr& text : frame.textWatermarkList) {
                // Only the first watermark whose key matches the item is applied, because of the
                // break below.
                if (!text || text->key != key)
                    continue;
                item.style.font = text->textStyle.fontFamily;
                item.style.bold = text->textStyle.bold;
                item.style.italic = text->textStyle.italic;
                // An opaque colour is written as #RRGGBB. Any other alpha gives #AARRGGBB; alpha
                // 128, for example, becomes "#80" followed by the RGB digits.
                if (!isRoleColour(item.style.color.value_or(QString()), text->textStyle.color))
                    item.style.color =
                        text->textStyle.color
                            .name(text->textStyle.color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb)
                            .toUpper();
                if (text->scale != 1.0)
                    item.style.size = item.style.size.value_or(1.0) * text->scale;
                item.style.letterSpacing = text->textStyle.letterSpacing;
                break;
            }
        }
    };
    for (LayoutBand& band : layout.bands)
        restyle(band.items);
    return layout;
}

void FrameSection::saveAsLayout() {
    const ImageDetailInfoPtr photo = _service.getSelectItem();
    if (!photo)
        return;
    const S& s = S::current();
    QInputDialog dialog(window());
    dialog.setWindowTitle(s.saveAsLayout());
    dialog.setLabelText(s.layoutName());
    dialog.setOkButtonText(s.confirm());
    dialog.setCancelButtonText(s.cancel());
    if (DialogHost::instance().exec(dialog) != QDialog::Accepted)
        return;
    const QString name = dialog.textValue().trimmed();
    // A name that is blank after trimming saves nothing, without a message.
    if (name.isEmpty())
        return;
    // Names are how layouts are told apart in the lists and on the command
    // line; a user layout of that very name is replaced.
    const QString id = LayoutLibrary::userIdFor(name);
    for (const Layout& other : *LayoutLibrary::all()) {
        const bool sameName = other.name.compare(name, Qt::CaseInsensitive) == 0;
        // The comparison ignores case, so "Film" clashes with an existing "film". It is refused
        // when the other layout has a different id; one with the same id is overwritten by the
        // save below.
        if (sameName && other.id != id) {
            DialogHost::instance().prompt(window(), s.messageLayoutNameTaken(name), PromptIcon::Warning, 2);
            return;
        }
    }
    QString error;
    // On failure the error text LayoutLibrary filled in is shown in the warning, and nothing is
    // logged or announced.
    if (!LayoutLibrary::saveUserLayout(currentFrameAsLayout(name), &error)) {
        DialogHost::instance().prompt(window(), s.messageLayoutNotSaved(error), PromptIcon::Warning, 2);
        return;
    }
    qCDebug(lcFrameSection).noquote() << QStringLiteral("Saved the layout %1.").arg(name);
    // The template list shows it at once.
    _service.notifyListeners();
}
