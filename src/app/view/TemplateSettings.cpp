/*
 * Builds and keeps up the template settings panel: a template dropdown with an info icon, a block
 * of option checkboxes and an apply-to-all button, stacked as label-and-control rows in one
 * column. Each user action goes straight to the photo service. The service's changed signal and
 * each resize of the panel both call refresh, which rereads the selected photo and sets the texts,
 * choices, widths and visibility. The checkboxes have no layout: wrapOptions places them by hand
 * after each refresh and whenever their holder is resized, which the event filter watches.
 */
#include "view/TemplateSettings.h"

#include "common/CommonButton.h"
#include "common/CommonColors.h"
#include "common/CommonDropdown.h"
#include "common/CommonTwoCellRow.h"
#include "common/IconWithHoverEffect.h"
#include "generated/S.h"
#include "model/FrameKeys.h"
#include "model/TemplateSettingInfo.h"
#include "service/PhotoService.h"
#include "view/dialog/DialogHost.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QVBoxLayout>
#include <algorithm>

Q_LOGGING_CATEGORY(lcTemplateSettings, "TemplateSettings")

namespace {
// Gap between rows, and also the column's top, right and bottom margin; the left margin is 0.
constexpr int rowSpacing = 10;
// Horizontal gap between two checkboxes on the same wrapped line; the next value is the vertical
// gap between lines.
constexpr int optionSpacingX = 12;
constexpr int optionSpacingY = 6;
// The label cell lines its text up with a 22-high control beside it.
constexpr int labelTopInset = 5;
// Offset of the first checkbox line from the holder's top; it is counted in the holder's height in
// wrapOptions.
constexpr int optionsTopInset = 3;

// The checkbox captions take the look of the row labels (the button text
// style); the interface text style cannot be named beside the model's frame
// text style of the same name.
QCheckBox* makeOptionBox(QWidget* parent, const QLabel* styleSource) {
    // The box is parented to the holder but put in no layout, so only wrapOptions gives it a
    // position and size.
    auto* box = new QCheckBox(parent);
    box->setFont(styleSource->font());
    box->setPalette(styleSource->palette());
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

QString withColon(const QString& label) {
    return label + QLatin1Char(':');
}
} // namespace

TemplateSettings::TemplateSettings(PhotoService& service, QWidget* parent)
    : QWidget(parent), _service(service) {
    auto* column = new QVBoxLayout(this);
    // The left margin is 0, so the label cells start at the panel's edge.
    column->setContentsMargins(0, rowSpacing, rowSpacing, rowSpacing);
    column->setSpacing(rowSpacing);

    // Created without options or a value; refresh fills both.
    _dropdown = new CommonDropdown({}, {}, dropdownWidth, this);
    _infoIcon = new IconWithHoverEffect(CommonIcon::Info, CommonColors::greyIcon, CommonColors::fieldBorder,
                                        16, 3, this);
    _infoIcon->setCursor(Qt::PointingHandCursor);
    // The label text starts empty; refresh sets it in the current interface language each time.
    _templateRow = new CommonTwoCellRow({}, labelWidth, {}, this, labelTopInset);
    _templateRow->addWidget(_dropdown);
    _templateRow->addSpacing(5);
    _templateRow->addWidget(_infoIcon);
    column->addWidget(_templateRow);

    _optionsRow = new CommonTwoCellRow({}, labelWidth, {}, this, labelTopInset);
    _options = new QWidget(this);
    // Lets this panel see the holder's Resize events, so the checkboxes rewrap whenever the
    // holder's width changes.
    _options->installEventFilter(this);
    // All five boxes copy the font and palette of the options row's label.
    _textAndLogo = makeOptionBox(_options, _optionsRow->labelWidget());
    _shootingDate = makeOptionBox(_options, _optionsRow->labelWidget());
    _lensParameters = makeOptionBox(_options, _optionsRow->labelWidget());
    _shade = makeOptionBox(_options, _optionsRow->labelWidget());
    _logo = makeOptionBox(_options, _optionsRow->labelWidget());
    _optionsRow->addSpacing(5);
    _optionsRow->addWidget(_options);
    // The checkboxes take all the width of the row and wrap inside it.
    if (auto* rowLayout = qobject_cast<QBoxLayout*>(_optionsRow->layout()))
        rowLayout->setStretchFactor(_options, 1000);
    column->addWidget(_optionsRow);

    _applyAll = new CommonButton({}, buttonWidth, this);
    _applyRow = new CommonTwoCellRow({}, labelWidth, {}, this, labelTopInset);
    _applyRow->addSpacing(5);
    _applyRow->addWidget(_applyAll);
    column->addWidget(_applyRow);
    // The stretch keeps the rows at the top when the panel is taller than they are.
    column->addStretch(1);

    connect(_dropdown, &CommonDropdown::changed, this, &TemplateSettings::chooseTemplate);
    connect(_infoIcon, &IconWithHoverEffect::tapped, this, &TemplateSettings::showChangeTemplateInfo);
    // clicked() comes from the user only, never from a refresh setting the state.
    connect(_textAndLogo, &QCheckBox::clicked, this, &TemplateSettings::setShowTextAndLogo);
    connect(_shootingDate, &QCheckBox::clicked, this, &TemplateSettings::setShootDateTime);
    connect(_lensParameters, &QCheckBox::clicked, this, &TemplateSettings::setDisplayLensParameters);
    // Shade and logo need no panel slot: their clicks go straight to the service setters.
    connect(_shade, &QCheckBox::clicked, &_service, &PhotoService::setOverlayOptionShowShade);
    connect(_logo, &QCheckBox::clicked, &_service, &PhotoService::setInstantOptionShowLogo);
    connect(_applyAll, &QPushButton::clicked, this, &TemplateSettings::applyToAll);
    // Any service change rereads the current photo, so the panel never holds stale state.
    connect(&_service, &PhotoService::changed, this, &TemplateSettings::refresh);

    // Fills texts and state once before the first change signal arrives.
    refresh();
}

// Sets texts, choices and visibility from the current photo; the controls
// themselves stay, so an open dropdown or a focused checkbox is not lost.
void TemplateSettings::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Also refreshes on resize, because the dropdown's width in refresh depends on the panel's
    // width.
    refresh();
}

void TemplateSettings::refresh() {
    const S& s = S::current();
    // Null when no photo is selected.
    const ImageDetailInfoPtr photo = _service.selectItem;

    _templateRow->setLabel(withColon(s.labelTemplte()));
    const QList<TemplateOption> templates = TemplateSettingInfo::getTemplateOptions();
    _dropdown->setOptions(templates);
    // Before the first import the panel is greyed and shows the template a
    // new photo gets.
    const bool empty = !photo && _service.imageList.isEmpty();
    setEnabled(!empty);
    const TemplateSettingInfo defaults;
    // With photos but none selected, the dropdown gets an empty value.
    _dropdown->setValue(photo ? photo->templateSettingInfo._selectValue
                              : (empty ? defaults._selectValue : QString()));
    // What each template looks like, on its entry and on the closed dropdown.
    for (int i = 0; i < templates.size(); ++i)
        _dropdown->setItemData(i, TemplateSettingInfo::templateInfo(templates.at(i).value), Qt::ToolTipRole);
    _dropdown->setToolTip(TemplateSettingInfo::templateInfo(_dropdown->value()));

    _optionsRow->setLabel(withColon(s.labelTemplateSettings()));
    // Runs after both row labels have received their texts, so the shared label column is fitted
    // to the current language.
    CommonTwoCellRow::fitLabelColumn({_templateRow, _optionsRow, _applyRow}, labelWidth, 100);
    // The closed box shows the whole template name while the row has room.
    const int room = width() - _templateRow->labelWidget()->width() - 5 - 14 - 30;
    // The width never drops below 150 and grows no wider than the longest label or the room left.
    // For example, with a longest label of 220 and room 180: min(220, max(180, 150)) = 180, then
    // max(150, 180) = 180. With room 100 the result is min(220, 150) = 150.
    _dropdown->setFixedWidth(
        std::max(dropdownWidth, std::min(_dropdown->widthForLongestLabel(), std::max(room, dropdownWidth))));
    // Hidden when photos exist but none is selected; in that case the checkboxes below keep their
    // earlier states.
    _optionsRow->setVisible(photo != nullptr || empty);
    _textAndLogo->setText(s.labelShowTextAndLogo());
    _shootingDate->setText(s.labelShowShootingDate());
    _lensParameters->setText(s.labelShowLensParameters());
    _shade->setText(s.labelShowShade());
    _logo->setText(s.labelShowLogo());
    // Before any import only the text-and-logo box shows, checked as a fresh TemplateSettingInfo
    // would have it.
    if (empty) {
        _textAndLogo->setChecked(defaults.showTemplateTextAndLogo);
        _shootingDate->setVisible(false);
        _lensParameters->setVisible(false);
        _shade->setVisible(false);
        _logo->setVisible(false);
    } else if (photo) {
        const TemplateSettingInfo& settings = photo->templateSettingInfo;
        // The shooting date and lens boxes show only for the Gaussian blur template; shade shows
        // only for overlay and logo only for instant.
        const bool blur = settings._selectValue == FrameKeys::templateGaussianBlur;
        _textAndLogo->setChecked(settings.showTemplateTextAndLogo);
        _shootingDate->setChecked(settings.gaussOptionIsShootDateTime);
        _lensParameters->setChecked(settings.gaussOptionIsDisplayLensParameters);
        _shootingDate->setVisible(blur);
        _lensParameters->setVisible(blur);
        _shade->setChecked(settings.overlayOptionShowShade);
        _shade->setVisible(settings._selectValue == FrameKeys::templateOverlay);
        _logo->setChecked(settings.instantOptionShowLogo);
        _logo->setVisible(settings._selectValue == FrameKeys::templateInstant);
    }
    // Box visibility may have changed without the holder being resized, so the boxes are placed
    // again here.
    wrapOptions();

    _applyAll->setText(s.applyAll());
}

void TemplateSettings::chooseTemplate(const QString& value) {
    // An empty choice falls back to the bottom-normal template.
    const QString key = value.isEmpty() ? FrameKeys::templateBottomNormal : value;
    const ImageDetailInfoPtr photo = _service.selectItem;
    // Picking the template the photo already has does nothing, so the service gets no change call
    // for it.
    if (photo && photo->templateSettingInfo._selectValue == key)
        return;
    _service.changeTemplate(key);
    qCDebug(lcTemplateSettings).noquote() << QStringLiteral("Selected %1 template.").arg(key);
    // The blur options appear or go at once, not only when the render ends.
    refresh();
}

void TemplateSettings::showChangeTemplateInfo() {
    DialogHost::instance().prompt(window(), S::current().messageChangeTemplateInfo(), PromptIcon::None, 2);
}

void TemplateSettings::setShowTextAndLogo(bool checked) {
    qCDebug(lcTemplateSettings).noquote() << QStringLiteral("设置showTemplateTextAndLogo为") +
                                                 (checked ? QStringLiteral("true") : QStringLiteral("false"));
    _service.setShowTemplateTextAndLogo(checked);
}

void TemplateSettings::setShootDateTime(bool checked) {
    _service.setGaussOptionIsShootDateTime(checked);
}

void TemplateSettings::setDisplayLensParameters(bool checked) {
    _service.setGaussOptionIsDisplayLensParameters(checked);
}

void TemplateSettings::applyToAll() {
    const DialogHost::Answer answer =
        DialogHost::instance().prompt(window(), S::current().messageApplyToAll(), PromptIcon::None, 1);
    // Any answer other than a confirmation leaves every photo as it is.
    if (answer != DialogHost::Answer::Confirmed)
        return;
    _service.applyTemplateToAll();
}

bool TemplateSettings::eventFilter(QObject* watched, QEvent* event) {
    // Reacts only to the holder's resizes; every event is still passed on to the base class below.
    if (watched == _options && event->type() == QEvent::Resize)
        wrapOptions();
    return QWidget::eventFilter(watched, event);
}

// Worked example: holder width 200 and box widths 90, 80 and 70, each 20 high. The first box goes
// to (0,3) and x becomes 102. The second fits, since 102+80 ≤ 200, and x becomes 194. The third
// would reach 264, so it moves to a new line at (0, 3+20+6 = 29). The final height is 29+20 = 49.
void TemplateSettings::wrapOptions() {
    const int width = _options->width();
    int x = 0;
    int y = optionsTopInset;
    int lineHeight = 0;
    for (QCheckBox* box : {_textAndLogo, _shootingDate, _lensParameters, _shade, _logo}) {
        // Hidden boxes take no place, so the visible ones close up.
        if (box->isHidden())
            continue;
        const QSize size = box->sizeHint();
        // The x > 0 check puts a box wider than the whole row alone on its line, never after an
        // empty line.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += lineHeight + optionSpacingY;
            lineHeight = 0;
        }
        box->setGeometry(x, y, size.width(), size.height());
        x += size.width() + optionSpacingX;
        lineHeight = qMax(lineHeight, size.height());
    }
    const int height = y + lineHeight;
    // Only a changed height is set; setFixedHeight fixes both the minimum and the maximum, and
    // comparing with the minimum detects a change.
    if (_options->minimumHeight() != height)
        _options->setFixedHeight(height);
}
