#pragma once

#include "core/util/DropdownOption.h"
#include "ui/dialogs/BaseDialog.h"

#include <QList>
#include <QLocale>
#include <QString>

class CommonDropdown;
class PhotoService;

// The system settings: the interface language. Confirm sets the interface
// locale (every view shows the new language at once); Cancel and the close
// icon change nothing.
class BasicSettingDialog : public BaseDialog {
    Q_OBJECT
public:
    explicit BasicSettingDialog(PhotoService& service, QWidget* parent = nullptr);

    // The option value that stands for a locale among the options: the exact
    // language and country first, else the last option of the language,
    // else "en".
    static QString optionForLocale(const QLocale& locale, const QList<DropdownOption>& options);
    // The locale an option value stands for ("zh-TW" -> zh_TW, "en" -> en).
    static QLocale localeForOption(const QString& value);

    QString chosenLanguage() const { return _chosen; }
    void chooseLanguage(const QString& value);
    CommonDropdown* languageDropdown() const { return _dropdown; }

    static constexpr int width = 600;
    static constexpr int height = 360;

private:
    void confirmChoice();

    PhotoService& _service;
    QList<DropdownOption> _options;
    QString _chosen = QStringLiteral("en");
    CommonDropdown* _dropdown = nullptr;
};
