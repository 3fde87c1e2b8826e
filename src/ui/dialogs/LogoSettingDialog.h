#pragma once

#include "core/logos/CammeraLogo.h"
#include "core/logos/CustomLogoStore.h"
#include "ui/dialogs/BaseDialog.h"

#include <QList>
#include <QString>

#include <functional>

class CommonButton;
class CommonTextField;
class CommonTwoCellRow;
class QLabel;
class QVBoxLayout;

// Manages the user's own camera logos: lists them, adds one with a PNG image,
// changes its name, display value or image, deletes it. The files are the
// CustomLogoStore's; after every change the photo service reloads the logo
// options, so the border settings offer the changed logos at once.
class LogoSettingDialog : public BaseDialog {
    Q_OBJECT
public:
    // `catalogChanged` runs whenever the list of logos was written (the
    // photo service's reloadLogoOptions: the frames follow the new catalog).
    explicit LogoSettingDialog(std::function<void()> catalogChanged, QWidget* parent = nullptr);

    const QList<CammeraLogo>& logos() const { return _store.logos(); }
    // The index of the entry being modified; -1 in add mode.
    int selectedIndex() const { return _selected; }
    QString imageFile() const { return _imageFile; }
    bool imageChanged() const { return _imageChanged; }

    CommonTextField* nameField() const { return _name; }
    CommonTextField* valueField() const { return _value; }
    CommonButton* saveButton() const { return confirmButton(); }
    CommonButton* addButton() const { return _add; }
    CommonButton* deleteButton() const { return _delete; }
    CommonButton* selectImageButton() const { return _selectImage; }
    QLabel* preview() const { return _preview; }
    QList<QLabel*> rows() const { return _rows; }
    int hoveredRow() const { return _hovered; }

    // The user's actions.
    void selectEntry(int index);
    void startAdding();
    void chooseImage();
    void save();
    void deleteSelected();

    static constexpr int boxWidth = 800;
    static constexpr int boxHeight = 500;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resetContent();
    void refreshContent();
    void refreshList();
    void restyleRows();
    void refreshPreview();
    // Tells the user why a change was not made; true when it was.
    bool report(const LogoStoreResult& result, const QString& value);
    void showPicture(const QImage& image);

    std::function<void()> _catalogChanged;
    CustomLogoStore _store;
    int _selected = -1;
    QString _imageFile;
    bool _imageChanged = false;
    // Counts preview reads: only the newest one is shown.
    quint64 _pictureGeneration = 0;
    int _hovered = -1;

    CommonButton* _add = nullptr;
    CommonButton* _delete = nullptr;
    CommonButton* _selectImage = nullptr;
    QWidget* _listHolder = nullptr;
    QVBoxLayout* _listLayout = nullptr;
    QList<QLabel*> _rows;
    QLabel* _preview = nullptr;
    CommonTwoCellRow* _imageRow = nullptr;
    QLabel* _pngNote = nullptr;
    CommonTwoCellRow* _nameRow = nullptr;
    CommonTwoCellRow* _valueRow = nullptr;
    QLabel* _nameRequired = nullptr;
    QLabel* _valueRequired = nullptr;
    CommonTextField* _name = nullptr;
    CommonTextField* _value = nullptr;
};
