#pragma once

#include "model/CammeraLogo.h"
#include "view/dialog/BaseDialog.h"

#include <QList>
#include <QString>

class CommonButton;
class CommonTextField;
class CommonTwoCellRow;
class PhotoService;
class QLabel;
class QVBoxLayout;

// Manages the user's own camera logos: lists them, adds one with a PNG image,
// changes its name, display value or image, deletes it. Every change is
// written at once to the logo data file (images into the custom logo folder)
// and the photo service reloads the logo options, so the border settings
// offer the changed logos at once.
class LogoSettingDialog : public BaseDialog {
    Q_OBJECT
public:
    explicit LogoSettingDialog(PhotoService& service, QWidget* parent = nullptr);

    const QList<CammeraLogo>& logos() const { return _logos; }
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

    // Writes the list as the logo data file and has the photo service reload
    // the logo options (also after a failed write, from whatever the file
    // holds). False, with the reason in error, when the file was not written.
    bool saveLogoList(const QList<CammeraLogo>& list, QString* error = nullptr);

    // The file name of a logo's image: the display value with every character
    // a file name cannot hold (path separators above all) replaced by "_",
    // then "_", the id and ".png".
    static QString imageFileName(const QString& displayValue, qint64 id);
    // True when the path names a file inside the custom logo folder: only
    // such files are the program's to delete.
    static bool liesInCustomLogoDir(const QString& path);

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
    void showFailure(const QString& error);
    void deleteLogoImage(const QString& path);
    // Defined apart from the interface code: it needs the photo service.
    void reloadLogoOptions();

    PhotoService& _service;
    QList<CammeraLogo> _logos;
    int _selected = -1;
    QString _imageFile;
    bool _imageChanged = false;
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
