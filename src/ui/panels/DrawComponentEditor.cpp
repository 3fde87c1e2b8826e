/*
 * Builds the style panel for the component selected on the preview. A text watermark gets rows for
 * font, scale, colour, bold, italic and letter spacing, a logo gets one scale row, and a line or
 * no selection hides the whole body. Each refresh runs on every FrameEditing::changed signal: it
 * re-reads the selected component through the service, keeps it in _current and rewrites the
 * controls. The number fields are rewritten only when the subject differs from _lastShown, so a
 * field being typed into is left alone. Every handler checks _current's type and changes the
 * component inside recordFrameEdit, and most of them also call notifyListeners.
 */
#include "ui/panels/DrawComponentEditor.h"

#include "core/fonts/CustomFonts.h"
#include "core/fonts/FontRegistry.h"
#include "core/i18n/S.h"
#include "core/layouts/WatermarkLayout.h"
#include "core/photos/FrameEditing.h"
#include "ui/dialogs/DialogHost.h"
#include "ui/widgets/ColorPickerWidget.h"
#include "ui/widgets/CommonColors.h"
#include "ui/widgets/CommonDropdown.h"
#include "ui/widgets/CommonInputNumberWidget.h"
#include "ui/widgets/CommonTextField.h"
#include "ui/widgets/CommonTwoCellRow.h"
#include "ui/widgets/IconWithHoverEffect.h"
#include "ui/widgets/PreserveInputFormatter.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QVBoxLayout>

// The debug lines of the handlers below go through this category, so they can be switched on or
// off by its name without touching other logging.
Q_LOGGING_CATEGORY(lcDrawComponentEditor, "_DrawComponentEditorState")

namespace {

// Colour of the bold and italic icons while their style is on; when it is off, refresh gives them
// CommonColors::lightText instead.
const QColor activeIcon(0x19, 0xEC, 0xF0);
// Shown by the dropdown when the text's style has no family yet, and the dropdown's value before
// the first refresh fills its list.
const QString defaultFontFamily = QStringLiteral("Aileron");

// Every row keeps 5 of space left and right, 3 above and 2 below.
QWidget* paddedRow(QWidget* row, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(5, 3, 5, 2);
    // Zero spacing is harmless here, since the holder only ever contains the one row.
    layout->setSpacing(0);
    layout->addWidget(row);
    return holder;
}

// With no selected photo this returns null, and refresh treats a null component the same way: the
// whole body is hidden.
std::shared_ptr<DrawComponent> selectedComponent(FrameEditing& service) {
    const ImageDetailInfoPtr photo = service.getSelectItem();
    return photo ? photo->templateSettingInfo.getDrawComponent() : nullptr;
}

} // namespace

// Not a family name any font can have: the list's last entry.
const QString DrawComponentEditor::addFontValue = QStringLiteral("\u0001addFont");

// The list is built afresh on each call, so a font added or removed through CustomFonts and the
// current language of S both show at the next retranslate. Custom families use their name as both
// label and value. Example: with one custom family the list has 12 + 1 + 1 = 14 entries, and the
// add entry is at index 13.
QList<FontFamilyEntity> DrawComponentEditor::fontListOptions() {
    QList<FontFamilyEntity> options = fontFamilyOptions();
    for (const QString& family : CustomFonts::families())
        options.append({family, family});
    options.append({S::current().addFont(), addFontValue});
    return options;
}

// Label first, value second. Only the two Nexa entries have a value that differs from their label,
// and the value is what applyFontFamily stores in TextStyle::fontFamily.
QList<FontFamilyEntity> DrawComponentEditor::fontFamilyOptions() {
    return {
        {QStringLiteral("Sheftira"), QStringLiteral("Sheftira")},
        {QStringLiteral("Aileron"), QStringLiteral("Aileron")},
        {QStringLiteral("SourceHanSans"), QStringLiteral("SourceHanSans")},
        {QStringLiteral("Charlotte"), QStringLiteral("Charlotte")},
        {QStringLiteral("Ralgine"), QStringLiteral("Ralgine")},
        {QStringLiteral("Babysnow"), QStringLiteral("Babysnow")},
        {QStringLiteral("Timeless"), QStringLiteral("Timeless")},
        {QStringLiteral("ov-cotin"), QStringLiteral("ov-cotin")},
        {QStringLiteral("Keynord"), QStringLiteral("Keynord")},
        {QStringLiteral("Helvetica"), QStringLiteral("Helvetica")},
        {QStringLiteral("Nexa Light"), QStringLiteral("NexaLight")},
        {QStringLiteral("Nexa Bold"), QStringLiteral("NexaBold")},
    };
}

DrawComponentEditor::DrawComponentEditor(FrameEditing& service, QWidget* parent)
    : QWidget(parent), _service(service) {
    // One filter serves both scale fields (text and logo) and the other serves the letter-spacing
    // field. Both are children of the editor, so they live as long as it does.
    _sizeFilter = new PreserveInputFormatter(PreserveInputFormatter::sizeFactorPattern, this);
    _spacingFilter = new PreserveInputFormatter(PreserveInputFormatter::letterSpacingPattern, this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // _body holds everything below it, so refresh can hide or show the whole panel with one call.
    _body = new QWidget(this);
    outer->addWidget(_body);
    auto* column = new QVBoxLayout(_body);
    column->setContentsMargins(0, 15, 0, 0);
    column->setSpacing(0);

    auto* line = new QFrame(_body);
    line->setFixedHeight(1);
    // Half a pixel: the line's colour at half strength on the panel.
    QColor half = CommonColors::focusBorder;
    half.setAlphaF(0.5);
    // HexArgb keeps the alpha in the style sheet; the default name() format would drop it and draw
    // the line at full strength.
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(half.name(QColor::HexArgb)));
    column->addWidget(line);

    // ---- text rows
    _textRows = new QWidget(_body);
    auto* textColumn = new QVBoxLayout(_textRows);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(0);

    // Filled (with each family's face) by the first refresh.
    _fontFamily = new CommonDropdown({}, defaultFontFamily, 210);
    // The 60 matches the width that retranslate passes to fitLabelColumn for all four labelled
    // rows.
    _fontFamilyRow = new CommonTwoCellRow(QString(), 60, {_fontFamily});
    // Only visible while the text's family is a custom font, as set in refresh.
    _removeFont =
        new IconWithHoverEffect(CommonIcon::Delete, CommonColors::greyIcon, CommonColors::fieldBorder, 16, 3);
    _removeFont->setCursor(Qt::PointingHandCursor);
    _fontFamilyRow->addSpacing(5);
    _fontFamilyRow->addWidget(_removeFont);
    connect(_removeFont, &IconWithHoverEffect::tapped, this, &DrawComponentEditor::removeCustomFont);
    textColumn->addWidget(paddedRow(_fontFamilyRow, _textRows));
    // Every pick arrives in chooseFontFamily, including the final "Add font…" entry, and that
    // method tells the two apart by value.
    connect(_fontFamily, &CommonDropdown::changed, this, &DrawComponentEditor::chooseFontFamily);

    _textScale = new CommonInputNumberWidget(0.2, 3, 0.02, nullptr, 40);
    _textScale->setValidator(_sizeFilter);
    _scaleCell = new CommonTwoCellRow(QString(), 35, {_textScale});
    // changed carries the raw text. changeTextScale parses it and ignores any text that
    // parseNumber rejects, so a half-typed number changes nothing.
    connect(_textScale, &CommonInputNumberWidget::changed, this, &DrawComponentEditor::changeTextScale);

    // Black matches the colour refresh falls back to when a style has no valid colour.
    _color = new ColorPickerWidget(Qt::black);
    _colorCell = new CommonTwoCellRow(QString(), 30, {_color});
    connect(_color, &ColorPickerWidget::changed, this, &DrawComponentEditor::changeColor);

    _bold =
        new IconWithHoverEffect(CommonIcon::Bold, CommonColors::lightText, CommonColors::fieldBorder, 16, 5);
    _bold->setCursor(Qt::PointingHandCursor);
    connect(_bold, &IconWithHoverEffect::tapped, this, &DrawComponentEditor::toggleBold);
    _italic = new IconWithHoverEffect(CommonIcon::Italic, CommonColors::lightText, CommonColors::fieldBorder,
                                      16, 5);
    _italic->setCursor(Qt::PointingHandCursor);
    connect(_italic, &IconWithHoverEffect::tapped, this, &DrawComponentEditor::toggleItalic);

    // The scale and colour cells sit side by side inside one row under the font-style label,
    // followed by the bold and italic icons.
    _fontStyleRow = new CommonTwoCellRow(QString(), 60, {_scaleCell, _colorCell});
    _fontStyleRow->addSpacing(5);
    _fontStyleRow->addWidget(_bold);
    _fontStyleRow->addSpacing(5);
    _fontStyleRow->addWidget(_italic);
    textColumn->addWidget(paddedRow(_fontStyleRow, _textRows));

    _letterSpacing = new CommonInputNumberWidget(-2, 20, 0.1);
    _letterSpacing->setValidator(_spacingFilter);
    _letterSpacingRow = new CommonTwoCellRow(QString(), 60, {_letterSpacing});
    textColumn->addWidget(paddedRow(_letterSpacingRow, _textRows));
    connect(_letterSpacing, &CommonInputNumberWidget::changed, this,
            &DrawComponentEditor::changeLetterSpacing);
    column->addWidget(_textRows);

    // ---- logo row
    _logoRows = new QWidget(_body);
    auto* logoColumn = new QVBoxLayout(_logoRows);
    logoColumn->setContentsMargins(0, 0, 0, 0);
    logoColumn->setSpacing(0);
    _logoScale = new CommonInputNumberWidget(0.2, 15, 0.02);
    _logoScale->setValidator(_sizeFilter);
    _logoScaleRow = new CommonTwoCellRow(QString(), 60, {_logoScale});
    logoColumn->addWidget(paddedRow(_logoScaleRow, _logoRows));
    connect(_logoScale, &CommonInputNumberWidget::changed, this, &DrawComponentEditor::changeLogoScale);
    column->addWidget(_logoRows);

    // Fresh buffers, as the view starts them.
    _textScale->setText(QStringLiteral("1.0"));
    _letterSpacing->setText(QStringLiteral("0"));
    _logoScale->setText(QStringLiteral("1.0"));

    // Leaving a number field ends its edit: typing there again is a new undo
    // step.
    for (CommonInputNumberWidget* field : {_textScale, _letterSpacing, _logoScale})
        connect(field->field()->lineEdit(), &QLineEdit::editingFinished, this,
                [this] { _service.endEditStep(); });

    // Connected before the first refresh, so the panel follows every later change of the selection
    // or the component. refresh also runs retranslate, so the labels and the font list are
    // rechecked on each change.
    connect(&_service, &FrameEditing::changed, this, &DrawComponentEditor::refresh);
    // Fills the dropdown and sets the initial visibility; with nothing selected the body starts
    // hidden.
    refresh();
}

// isHidden reads the widgets' own hide/show state, not whether they are on screen, so the answer
// holds even while the editor's window is not shown.
bool DrawComponentEditor::showsTextRows() const {
    return !_body->isHidden() && !_textRows->isHidden();
}

bool DrawComponentEditor::showsLogoRow() const {
    return !_body->isHidden() && !_logoRows->isHidden();
}

// Runs at the start of every refresh, not only when the language changes, so the labels and the
// font list are always current.
void DrawComponentEditor::retranslate() {
    const S& s = S::current();
    _fontFamilyRow->setLabel(rowLabel(s.labelFontFamily()));
    _fontStyleRow->setLabel(rowLabel(s.labelFontStyle()));
    _scaleCell->setLabel(rowLabel(s.labelScale()));
    _colorCell->setLabel(rowLabel(s.labelColor()));
    // "Color:" is wider than its 30-pixel cell in some languages; a word
    // cannot wrap, so the cell grows rather than cut it.
    QLabel* colorLabel = _colorCell->labelWidget();
    colorLabel->setFixedWidth(qMax(30, colorLabel->fontMetrics().horizontalAdvance(colorLabel->text()) + 1));
    _letterSpacingRow->setLabel(rowLabel(s.labelLetterSpacing()));
    _logoScaleRow->setLabel(rowLabel(s.labelScale()));
    // Lines up the label column of the four full rows. The inner scale and colour cells are left
    // out and keep their own widths.
    CommonTwoCellRow::fitLabelColumn({_fontFamilyRow, _fontStyleRow, _letterSpacingRow, _logoScaleRow}, 60,
                                     100);
    _removeFont->setToolTip(s.removeFont());

    // Each family shown in its own face, at the list's text size. Only a
    // changed list (a font added or removed, another language) is rebuilt.
    const QList<FontFamilyEntity> fonts = fontListOptions();
    if (fonts == _fontFamily->options())
        return;
    _fontFamily->setOptions(fonts);
    // The view's font is read after setOptions, so the faces are sized from the list's own text.
    const QFont listFont = _fontFamily->view()->font();
    for (int i = 0; i < fonts.size(); ++i) {
        // The add entry keeps the list's plain font, because its value names no family.
        if (fonts.at(i).value == addFontValue)
            continue;
        // The stored value goes through resolveFamily before it is given to QFont, so the face
        // shown is the one the registry resolves for it.
        QFont face(FontRegistry::resolveFamily(fonts.at(i).value));
        // The face is 15% larger than the list's text. When the view's font has no point size
        // (pointSizeF() is -1 for a pixel-sized font), 11 points is used instead. Example: a
        // 10-point list draws each face at 11.5 points.
        face.setPointSizeF(listFont.pointSizeF() > 0 ? listFont.pointSizeF() * 1.15 : 11);
        _fontFamily->setItemData(i, face, Qt::FontRole);
    }
}

void DrawComponentEditor::refresh() {
    retranslate();
    const std::shared_ptr<DrawComponent> component = selectedComponent(_service);
    // With no selection _lastShown is cleared as well, so whatever is selected next counts as a
    // new subject and its fields are reloaded.
    if (!component) {
        _lastShown.reset();
        _current.reset();
        _body->hide();
        return;
    }
    // A line has no style rows. _lastShown is kept, so if the same text or logo is selected again,
    // its number fields stay as they were.
    if (component->type() == WaterMarkerTypeEnum::line) {
        _current.reset();
        _body->hide();
        return;
    }

    // The comparison is by identity through the weak pointer, and a destroyed component locks to
    // null, so it counts as changed. Only on a change are the number fields rewritten. A refresh
    // caused by the user's own typing therefore does not reformat the text under the cursor.
    const bool changedSubject = _lastShown.lock() != component;
    _current = component;
    if (component->type() == WaterMarkerTypeEnum::text) {
        auto* text = static_cast<TextWatermark*>(component.get());
        const TextStyle& style = text->textStyle;
        if (changedSubject) {
            qCDebug(lcDrawComponentEditor) << "drawComponent changed, init value";
            // A style without letterSpacing shows 0, the same as the field's starting text.
            _letterSpacing->setText(style.letterSpacing
                                        ? CommonInputNumberWidget::formatNumber(*style.letterSpacing)
                                        : QStringLiteral("0"));
            _textScale->setText(CommonInputNumberWidget::formatNumber(text->scale));
            _lastShown = component;
        }
        // Unlike the number fields, these controls are set on every refresh.
        _fontFamily->setValue(style.fontFamily.isEmpty() ? defaultFontFamily : style.fontFamily);
        _removeFont->setVisible(CustomFonts::isCustomFamily(style.fontFamily));
        _color->setColor(style.color.isValid() ? style.color : QColor(Qt::black));
        // The toggles flip these saved values, that is, the state the icons were last drawn with.
        _builtBold = style.bold;
        _builtItalic = style.italic;
        _bold->setColor(style.bold ? activeIcon : CommonColors::lightText);
        _italic->setColor(style.italic ? activeIcon : CommonColors::lightText);
        _logoRows->hide();
        _textRows->show();
    } else {
        // Every type other than text and line reaches this branch and is cast to LogoPaintInfo.
        auto* logo = static_cast<LogoPaintInfo*>(component.get());
        if (changedSubject) {
            _logoScale->setText(CommonInputNumberWidget::formatNumber(logo->scale));
            _lastShown = component;
        }
        _textRows->hide();
        _logoRows->show();
    }
    _body->show();
}

void DrawComponentEditor::chooseFontFamily(const QString& value) {
    // The add entry never becomes the text's family. It opens the file dialog instead, and the
    // refresh at the end of addFonts sets the dropdown back to the text's family.
    if (value == addFontValue) {
        addFonts();
        return;
    }
    applyFontFamily(value);
}

void DrawComponentEditor::addFonts() {
    const S& s = S::current();
    // The dialog is limited to TrueType and OpenType files and collections. An empty list (the
    // dialog was cancelled) goes straight to the final refresh.
    const QStringList files = DialogHost::instance().openFiles(
        window(), s.addFont(), {QStringLiteral("ttf"), QStringLiteral("otf"), QStringLiteral("ttc")});
    QString firstFamily;
    for (const QString& file : files) {
        // Each file is handled on its own: a refused file gets a warning and the remaining files
        // are still tried.
        const CustomFonts::AddResult result = CustomFonts::add(file);
        const QString name = QFileInfo(file).fileName();
        // The limits are shown in whole megabytes; integer division rounds down, so a limit of
        // 10.5 MiB reads as 10.
        const int megabytes = 1024 * 1024;
        QString refused;
        switch (result.status) {
        case CustomFonts::AddStatus::added:
            break;
        case CustomFonts::AddStatus::notAFont:
            refused = s.messageFontNotAdded(name);
            break;
        case CustomFonts::AddStatus::notSaved:
            refused = s.messageFontNotSaved(name);
            break;
        case CustomFonts::AddStatus::tooLarge:
            refused = s.messageFontTooLarge(name, int(CustomFonts::maxFontFileSize / megabytes));
            break;
        case CustomFonts::AddStatus::folderFull:
            refused = s.messageFontFolderFull(name, int(CustomFonts::maxFolderSize / megabytes));
            break;
        case CustomFonts::AddStatus::drawsNothing:
            refused = s.messageFontDrawsNothing(name);
            break;
        }
        // Only the added status leaves refused empty; every other status has set a message.
        if (!refused.isEmpty()) {
            DialogHost::instance().prompt(window(), refused, PromptIcon::Warning, 2);
            continue;
        }
        // Only the first family of the first added file that reports any families is applied to
        // the text.
        if (firstFamily.isEmpty() && !result.families.isEmpty())
            firstFamily = result.families.first();
    }
    // Applied through applyFontFamily, so the new family is recorded as a "Font family" edit of
    // the text shown.
    if (!firstFamily.isEmpty())
        applyFontFamily(firstFamily);
    // The list shows the new fonts, and the choice goes back to the text's
    // family when nothing was added.
    refresh();
}

void DrawComponentEditor::removeCustomFont() {
    // Does nothing unless the shown component is a text whose family is a custom font, which is
    // also when the delete icon is visible.
    if (!_current || _current->type() != WaterMarkerTypeEnum::text)
        return;
    const QString family = static_cast<TextWatermark*>(_current.get())->textStyle.fontFamily;
    if (!CustomFonts::isCustomFamily(family))
        return;
    if (!DialogHost::instance().confirm(window(), S::current().messageRemoveFont(family),
                                        PromptIcon::Warning))
        return;
    // The font is removed from CustomFonts before the service is told, so the list rebuilt after
    // the notification no longer contains it.
    CustomFonts::remove(family);
    // Also notifies, which refreshes the list.
    _service.fontFamilyRemoved(family);
}

void DrawComponentEditor::applyFontFamily(const QString& value) {
    // Both a dropdown pick and addFonts come through here. The style is copied, changed and
    // assigned back as a whole inside recordFrameEdit, under the name "Font family".
    if (!_current || _current->type() != WaterMarkerTypeEnum::text)
        return;
    qCDebug(lcDrawComponentEditor).noquote() << QStringLiteral("Select ") + value;
    auto* text = static_cast<TextWatermark*>(_current.get());
    _service.recordFrameEdit(QStringLiteral("Font family"), [&] {
        TextStyle style = text->textStyle;
        style.fontFamily = value;
        text->textStyle = style;
        _service.notifyListeners();
    });
}

void DrawComponentEditor::changeTextScale(const QString& value) {
    if (!_current || _current->type() != WaterMarkerTypeEnum::text)
        return;
    qCDebug(lcDrawComponentEditor).noquote() << QStringLiteral("Try to change value: ") + value;
    // Nothing happens until the text parses, so an unfinished entry neither records an edit nor
    // changes the text.
    const std::optional<double> factor = CommonInputNumberWidget::parseNumber(value);
    if (!factor)
        return;
    qCDebug(lcDrawComponentEditor).noquote()
        << QStringLiteral("message: parseValue: ") + QString::number(*factor);
    auto* text = static_cast<TextWatermark*>(_current.get());
    _service.recordFrameEdit(
        QStringLiteral("Text scale"),
        [&] {
            // Example: with standardFontSize 20, typing 1.5 sets fontSize 30, and typing 0.5
            // afterwards sets 10 rather than 15.
            TextStyle style = text->textStyle;
            // Always from the size at scale 1, so factors never compound.
            style.fontSize = text->standardFontSize * *factor;
            text->textStyle = style;
            // scale keeps the factor itself, which refresh puts into the field when this text
            // becomes the subject again.
            text->scale = *factor;
            _service.notifyListeners();
        },
        QStringLiteral("scale:") + text->key);
    qCDebug(lcDrawComponentEditor).noquote() << QStringLiteral("Changed value: ") + QString::number(*factor);
}

void DrawComponentEditor::changeColor(const QColor& color) {
    if (!_current || _current->type() != WaterMarkerTypeEnum::text)
        return;
    qCDebug(lcDrawComponentEditor).noquote()
        << QStringLiteral("Color changed: ") + color.name(QColor::HexArgb);
    auto* text = static_cast<TextWatermark*>(_current.get());
    // A drag through the picker is one step.
    _service.recordFrameEdit(
        QStringLiteral("Text colour"),
        [&] {
            TextStyle style = text->textStyle;
            style.color = color;
            text->textStyle = style;
        },
        QStringLiteral("color:") + text->key);
    // The swatch is set here directly, because this handler does not call notifyListeners.
    _color->setColor(color);
    // Only the preview's image group redraws; the panels stay as they are.
    _service.increaseRefreshCounter();
}

void DrawComponentEditor::toggleBold() {
    // Flips the state saved at the last refresh, the one the icon shows, rather than reading the
    // style again.
    if (!_current || _current->type() != WaterMarkerTypeEnum::text)
        return;
    qCDebug(lcDrawComponentEditor) << "clicked icon format_bold";
    auto* text = static_cast<TextWatermark*>(_current.get());
    _service.recordFrameEdit(QStringLiteral("Bold"), [&] {
        TextStyle style = text->textStyle;
        style.bold = !_builtBold;
        text->textStyle = style;
        _service.notifyListeners();
    });
}

void DrawComponentEditor::toggleItalic() {
    // The same pattern as toggleBold, recorded under the name "Italic".
    if (!_current || _current->type() != WaterMarkerTypeEnum::text)
        return;
    auto* text = static_cast<TextWatermark*>(_current.get());
    _service.recordFrameEdit(QStringLiteral("Italic"), [&] {
        TextStyle style = text->textStyle;
        style.italic = !_builtItalic;
        text->textStyle = style;
        _service.notifyListeners();
    });
}

void DrawComponentEditor::changeLetterSpacing(const QString& value) {
    if (!_current || _current->type() != WaterMarkerTypeEnum::text)
        return;
    // The parsed number is stored as is in the optional letterSpacing, so after the first edit the
    // style always has a value and refresh no longer falls back to 0.
    const std::optional<double> spacing = CommonInputNumberWidget::parseNumber(value);
    if (!spacing)
        return;
    auto* text = static_cast<TextWatermark*>(_current.get());
    _service.recordFrameEdit(
        QStringLiteral("Letter spacing"),
        [&] {
            TextStyle style = text->textStyle;
            style.letterSpacing = *spacing;
            text->textStyle = style;
            qCDebug(lcDrawComponentEditor).noquote()
                << QStringLiteral("Changed value: ") + QString::number(*spacing);
            _service.notifyListeners();
        },
        QStringLiteral("spacing:") + text->key);
}

void DrawComponentEditor::changeLogoScale(const QString& value) {
    // Acts only on a component of type image.
    if (!_current || _current->type() != WaterMarkerTypeEnum::image)
        return;
    qCDebug(lcDrawComponentEditor).noquote() << QStringLiteral("Try to change value: ") + value;
    const std::optional<double> factor = CommonInputNumberWidget::parseNumber(value);
    if (!factor)
        return;
    // static_pointer_cast shares ownership with _current, and reGenerateLogoInfo is given that
    // shared pointer.
    const LogoPaintInfoPtr logo = std::static_pointer_cast<LogoPaintInfo>(_current);
    _service.recordFrameEdit(
        QStringLiteral("Logo scale"), [&] { logo->scale = *factor; }, QStringLiteral("logoScale"));
    qCDebug(lcDrawComponentEditor).noquote() << QStringLiteral("Changed value: ") + QString::number(*factor);
    // With the editor as context, the continuation runs on the editor's thread once the resized
    // logo is ready, and it calls notifyListeners only then.
    reGenerateLogoInfo(logo).then(this, [this](const LogoPaintInfoPtr& resized) {
        // A logo made smaller while it hangs past an edge must not vanish there.
        QPointF position = resized->position;
        // Example: a logo at x = -120 that shrinks to width 100 ends at -20, fully past the left
        // edge, so x becomes 0. A logo at x = -50 with width 100 still shows and keeps its
        // position.
        if (position.x() + resized->width < 0)
            position.setX(0);
        if (position.y() + resized->height < 0)
            position.setY(0);
        resized->position = position;
        _service.notifyListeners();
    });
}
