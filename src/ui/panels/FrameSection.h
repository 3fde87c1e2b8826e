#pragma once

#include "core/frame/FrameStyle.h"
#include "core/layouts/Layout.h"

#include <QList>
#include <QWidget>

#include <functional>

class ColorPickerWidget;
class CommonButton;
class CommonDropdown;
class CommonInputNumberWidget;
class CommonTwoCellRow;
class FrameEditing;
class QCheckBox;
class QListWidget;
class QPushButton;

// The Frame section of the template panel: the current photo's frame as the
// photographer shapes it on top of its layout. The background colour
// (swatches, a picker, "Auto from photo"), the border width, which facts the
// exposure line prints and in which order, and the date's format; each
// change is one undo step (PhotoService::setFrameStyle). "Save as layout…"
// keeps the current frame as a layout of the user's own.
class FrameSection : public QWidget {
    Q_OBJECT
public:
    explicit FrameSection(FrameEditing& service, QWidget* parent = nullptr);

    QList<QPushButton*> swatches() const { return _swatches; }
    ColorPickerWidget* colourPicker() const { return _picker; }
    QCheckBox* autoColourBox() const { return _auto; }
    // The border width in percent of the layout's.
    CommonInputNumberWidget* borderWidth() const { return _width; }
    // Every fact the exposure line can print: checked ones print, in the
    // list's order (drag to reorder).
    QListWidget* factsList() const { return _facts; }
    CommonDropdown* dateFormatDropdown() const { return _dateFormat; }
    CommonButton* saveLayoutButton() const { return _save; }
    QList<CommonTwoCellRow*> rows() const { return _rows; }

    // The colours of the swatches, and the date formats offered.
    static const QList<QColor>& swatchColours();
    static const QStringList& dateFormats();

    // Sets every control from the current photo (or the defaults before the
    // first import); never recreates a control.
    void refresh();
    // "Save as layout…": asks for a name and writes the layout.
    void saveAsLayout();

    static constexpr int labelWidth = 60;

private:
    // The current photo's frame style changed by `change`, as one step.
    void changeStyle(const std::function<void(FrameStyle&)>& change);
    void factsChanged();
    // The layout the current photo uses, with the Frame section's choices
    // and the texts' styles written into it.
    Layout currentFrameAsLayout(const QString& name) const;

    FrameEditing& _service;
    QList<CommonTwoCellRow*> _rows;
    QList<QPushButton*> _swatches;
    ColorPickerWidget* _picker;
    QCheckBox* _auto;
    CommonInputNumberWidget* _width;
    QListWidget* _facts;
    CommonDropdown* _dateFormat;
    CommonButton* _save;
    bool _refreshing = false;
};
