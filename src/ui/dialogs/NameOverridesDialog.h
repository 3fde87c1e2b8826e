#pragma once

#include "core/presets/NameOverride.h"
#include "ui/dialogs/BaseDialog.h"

#include <QList>

#include <functional>

class CommonButton;
class NameOverrides;
class QTableWidget;

// The user's table of camera and lens names: on the left a name as photos
// carry it ("NIKON CORPORATION"), on the right what the frame prints instead
// ("Nikon"). Confirm checks the table, writes name_overrides.json and hands
// the table on (`apply`: the photo service's setNameOverrides), which re-derives the frame texts of every
// imported photo; Cancel and the close icon change nothing.
class NameOverridesDialog : public BaseDialog {
    Q_OBJECT
public:
    explicit NameOverridesDialog(std::function<void(const NameOverrides&)> apply, QWidget* parent = nullptr);

    QTableWidget* table() const { return _table; }
    CommonButton* addButton() const { return _add; }
    CommonButton* removeButton() const { return _remove; }
    CommonButton* defaultsButton() const { return _defaults; }

    // The rows as they stand, blank rows included.
    QList<NameOverride> entries() const;

    // The user's actions.
    void addRow();
    void removeSelected();
    void restoreDefaults();
    // Checks and saves; closes with Accepted only when the table was written.
    void save();

    static constexpr int boxWidth = 640;
    static constexpr int boxHeight = 460;

private:
    void fill(const QList<NameOverride>& entries);

    std::function<void(const NameOverrides&)> _apply;
    QTableWidget* _table = nullptr;
    CommonButton* _add = nullptr;
    CommonButton* _remove = nullptr;
    CommonButton* _defaults = nullptr;
};
