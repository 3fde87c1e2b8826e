#pragma once

#include "core/frame/FrameKeys.h"
#include "core/logos/CammeraLogo.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class CommonButton;
class CommonDropdown;
class CommonTextField;
class CommonTwoCellRow;
class DrawComponentEditor;
class IconWithHoverEffect;
class FrameEditing;
class QLabel;
class QVBoxLayout;

// The border settings panel: the current photo's logo, its eight frame texts
// and its custom texts, with the style editor below them. Every edit is
// written back at once and the frame is laid out again. The panel refreshes
// in place on every notification of the photo service; its fields are never
// made anew, so a field being typed in keeps the focus and the cursor.
class BorderSettings : public QWidget {
    Q_OBJECT
public:
    explicit BorderSettings(FrameEditing& service, QWidget* parent = nullptr);
    // A field that has the focus loses it while the children are destroyed
    // and says its edit ended: that must not reach a panel half gone.
    ~BorderSettings() override;

    // Brings the panel in line with the current photo.
    void refresh();

    // The user's actions.
    void chooseLogo(const QString& value);
    void openLogoSettings();
    // The table of camera and lens names the frame prints instead of the photo's.
    void openNameOverrides();
    void addCustomText();
    void deleteCustomText(qint64 id);
    void revert();

    // The eight frame text fields, by row key: "cameraBrand", "cameraModel",
    // "focalLength", "lensModel", "isoSpeed", "exposureTime", "fNumber",
    // "shootDateTime".
    CommonTextField* textField(const QString& key) const;
    // The gear beside a row that opens the name table (maker, model and lens
    // rows); null for the other rows.
    IconWithHoverEffect* nameOverridesIcon(const QString& key) const;
    // The field of a custom text, once it has been shown; null otherwise.
    CommonTextField* customTextField(qint64 id) const;
    // Custom text rows shown now, in order.
    QList<CommonTwoCellRow*> visibleCustomRows() const;
    CommonDropdown* logoDropdown() const { return _logoDropdown; }
    QLabel* logoPreview() const { return _logoPreview; }
    DrawComponentEditor* styleEditor() const { return _editor; }
    CommonButton* addCustomTextButton() const { return _addButton; }
    CommonButton* revertButton() const { return _revertButton; }
    QString chosenLogo() const { return _chosenLogo; }
    bool showsContent() const;

private:
    struct TextRow {
        QString key;
        CommonTwoCellRow* row = nullptr;
        CommonTextField* field = nullptr;
        // The way to the name table, on the maker, model and lens rows.
        IconWithHoverEffect* names = nullptr;
    };
    struct CustomRow {
        CommonTwoCellRow* row = nullptr;
        CommonTextField* field = nullptr;
        IconWithHoverEffect* remove = nullptr;
    };

    void retranslate();
    void setDefaultData();
    void refreshLogoPreview();
    void refreshCustomRows();
    CustomRow createCustomRow(qint64 id);

    FrameEditing& _service;
    QString _chosenLogo = FrameKeys::othersLogo;
    std::optional<CammeraLogo> _chosenEntry;
    int _logoPreviewCounter = 0;
    QString _shownLogoKey;

    QWidget* _content;
    QLabel* _logoPreview;
    CommonTwoCellRow* _logoRow;
    CommonDropdown* _logoDropdown;
    IconWithHoverEffect* _logoSettings;
    QList<TextRow> _textRows;
    QWidget* _customHolder;
    QVBoxLayout* _customLayout;
    // One field per custom text, by the decimal text of its id; kept across
    // photo switches.
    QHash<QString, CustomRow> _customRows;
    DrawComponentEditor* _editor;
    CommonButton* _addButton;
    CommonButton* _revertButton;
};
