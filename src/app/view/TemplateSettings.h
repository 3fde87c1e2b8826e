#pragma once

class QResizeEvent;

#include <QList>
#include <QWidget>

class CommonButton;
class CommonDropdown;
class CommonTwoCellRow;
class IconWithHoverEffect;
class PhotoService;
class QCheckBox;

// The template settings panel: which frame template the current photo uses,
// the template's display options, and applying them to every other photo.
// It keeps no settings of its own: every refresh reads the current photo.
class TemplateSettings : public QWidget {
    Q_OBJECT
public:
    explicit TemplateSettings(PhotoService& service, QWidget* parent = nullptr);

    CommonDropdown* templateDropdown() const { return _dropdown; }
    IconWithHoverEffect* infoIcon() const { return _infoIcon; }
    CommonTwoCellRow* optionsRow() const { return _optionsRow; }
    QCheckBox* textAndLogoBox() const { return _textAndLogo; }
    QCheckBox* shootingDateBox() const { return _shootingDate; }
    QCheckBox* lensParametersBox() const { return _lensParameters; }
    QCheckBox* shadeBox() const { return _shade; }
    QCheckBox* logoBox() const { return _logo; }
    CommonButton* applyAllButton() const { return _applyAll; }

    static constexpr int labelWidth = 60;
    static constexpr int dropdownWidth = 150;
    static constexpr int buttonWidth = 80;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void chooseTemplate(const QString& value);
    void showChangeTemplateInfo();
    void setShowTextAndLogo(bool checked);
    void setShootDateTime(bool checked);
    void setDisplayLensParameters(bool checked);
    void applyToAll();
    // Places the visible checkboxes left to right, wrapping onto further
    // lines when the row is too narrow.
    void wrapOptions();

    PhotoService& _service;
    CommonTwoCellRow* _templateRow;
    CommonDropdown* _dropdown;
    IconWithHoverEffect* _infoIcon;
    CommonTwoCellRow* _optionsRow;
    CommonTwoCellRow* _applyRow = nullptr;
    QWidget* _options;
    QCheckBox* _textAndLogo;
    QCheckBox* _shootingDate;
    QCheckBox* _lensParameters;
    QCheckBox* _shade;
    QCheckBox* _logo;
    CommonButton* _applyAll;
};
