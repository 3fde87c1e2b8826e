#pragma once

#include "core/util/DropdownOption.h"
#include "ui/dialogs/BaseDialog.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <functional>

class CommonDropdown;

// The system settings: the interface language, chosen among `languages`
// and starting from `current`. Confirm sets the interface locale (`apply`:
// the photo service's setSystemLocale) (every view shows the new language at once); Cancel and the close
// icon change nothing.
class BasicSettingDialog : public BaseDialog {
    Q_OBJECT
public:
    BasicSettingDialog(QList<DropdownOption> languages, const QLocale& current,
                       std::function<void(const QLocale&)> apply, QWidget* parent = nullptr);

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

    std::function<void(const QLocale&)> _apply;
    QList<DropdownOption> _options;
    QString _chosen = QStringLiteral("en");
    CommonDropdown* _dropdown = nullptr;
};
