#pragma once

#include "core/util/DropdownOption.h"

#include <QList>
#include <QWidget>

#include <memory>

class ColorPickerWidget;
class CommonDropdown;
class CommonInputNumberWidget;
class CommonTwoCellRow;
class DrawComponent;
class IconWithHoverEffect;
class FrameEditing;
class PreserveInputFormatter;

// A font of the style editor's list: label shown, value the family name.
using FontFamilyEntity = DropdownOption;

// The style editor of the item selected on the preview: font, size factor,
// colour, weight, slant and letter spacing of a text, or the size factor of
// the logo. It finds its subject through the photo service (the selected
// component of the current photo) and writes every change straight into that
// component.
class DrawComponentEditor : public QWidget {
    Q_OBJECT
public:
    explicit DrawComponentEditor(FrameEditing& service, QWidget* parent = nullptr);

    // The twelve frame fonts in their fixed order.
    static QList<FontFamilyEntity> fontFamilyOptions();
    // The font list as shown: the twelve, the user's own fonts, then "Add
    // font…" (value addFontValue).
    static QList<FontFamilyEntity> fontListOptions();
    static const QString addFontValue;

    // Brings the editor in line with the current photo's selection.
    void refresh();

    // For tests and the look: the controls of the text and logo rows.
    CommonDropdown* fontFamilyDropdown() const { return _fontFamily; }
    CommonInputNumberWidget* textScaleField() const { return _textScale; }
    ColorPickerWidget* colorSwatch() const { return _color; }
    IconWithHoverEffect* boldIcon() const { return _bold; }
    IconWithHoverEffect* italicIcon() const { return _italic; }
    CommonInputNumberWidget* letterSpacingField() const { return _letterSpacing; }
    CommonInputNumberWidget* logoScaleField() const { return _logoScale; }
    IconWithHoverEffect* removeFontIcon() const { return _removeFont; }
    bool showsTextRows() const;
    bool showsLogoRow() const;

    // The change handlers, each acting on the component shown at the last refresh.
    void chooseFontFamily(const QString& value);
    void changeTextScale(const QString& text);
    void changeColor(const QColor& color);
    void toggleBold();
    void toggleItalic();
    void changeLetterSpacing(const QString& text);
    void changeLogoScale(const QString& text);
    // "Add font…": font files chosen in a file dialog are copied into the
    // font folder and listed; the text shown takes the first new family.
    void addFonts();
    // Removes the custom font of the text shown, after a confirmation.
    void removeCustomFont();

private:
    void retranslate();
    void applyFontFamily(const QString& value);

    FrameEditing& _service;
    // The component whose values were last put into the fields.
    std::weak_ptr<DrawComponent> _lastShown;
    // The component the controls show now, and its weight and slant then.
    std::shared_ptr<DrawComponent> _current;
    bool _builtBold = false;
    bool _builtItalic = false;

    PreserveInputFormatter* _sizeFilter;
    PreserveInputFormatter* _spacingFilter;

    QWidget* _body;
    QWidget* _textRows;
    QWidget* _logoRows;
    CommonTwoCellRow* _fontFamilyRow;
    CommonTwoCellRow* _fontStyleRow;
    CommonTwoCellRow* _scaleCell;
    CommonTwoCellRow* _colorCell;
    CommonTwoCellRow* _letterSpacingRow;
    CommonTwoCellRow* _logoScaleRow;
    CommonDropdown* _fontFamily;
    CommonInputNumberWidget* _textScale;
    ColorPickerWidget* _color;
    IconWithHoverEffect* _bold;
    IconWithHoverEffect* _italic;
    IconWithHoverEffect* _removeFont;
    CommonInputNumberWidget* _letterSpacing;
    CommonInputNumberWidget* _logoScale;
};
