/*
 * Shows a language dropdown in a BaseDialog frame and applies the choice only on Confirm. The
 * constructor maps the current locale to an option value with optionForLocale, and that value
 * seeds both _chosen and the dropdown. chooseLanguage keeps the two in step as the user picks.
 * confirmChoice turns _chosen back into a QLocale with localeForOption, passes it to the apply
 * callback, then accepts.
 */
#include "ui/dialogs/BasicSettingDialog.h"

#include "core/i18n/S.h"
#include "ui/widgets/CommonColors.h"
#include "ui/widgets/CommonDropdown.h"
#include "ui/widgets/CommonTwoCellRow.h"

#include <QFrame>
#include <QLoggingCategory>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcBasicSettingDialog, "BasicSettingDialog")

namespace {

// The body fills the frame between the title bar and the button bar.
constexpr int bodyWidth = BasicSettingDialog::width - 2 * 6 - 2 * 10;
// With the dialog's 600 by 360 size, this gives a body of 600 - 12 - 20 = 568 by 360 - 2 - 30 - 50
// - 20 = 258 pixels.
constexpr int bodyHeight = BasicSettingDialog::height - 2 - 30 - 50 - 2 * 10;

QFrame* makeBody() {
    auto* body = new QFrame;
    body->setObjectName(QStringLiteral("basicSettingBody"));
    body->setFixedSize(bodyWidth, bodyHeight);
    body->setStyleSheet(QStringLiteral("QFrame#basicSettingBody { background: %1; border: 1px solid %2; }")
                            .arg(CommonColors::panel.name(), CommonColors::fieldBorder.name()));
    return body;
}

} // namespace

BasicSettingDialog::BasicSettingDialog(QList<DropdownOption> languages, const QLocale& current,
                                       std::function<void(const QLocale&)> apply, QWidget* parent)
    : BaseDialog(
          makeBody(), S::current().labelSystemSettings(), 1, [this] { confirmChoice(); },
          [this] { reject(); }, parent),
      _apply(std::move(apply)), _options(std::move(languages)) {
    box()->setFixedSize(width, height);
    // Without a parent, the dialog window itself shrinks to the box; with one, only the box is
    // fixed.
    if (!parent)
        setFixedSize(width, height);

    _chosen = optionForLocale(current, _options);

    auto* body = content();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(10, 10, 10, 10);
    _dropdown = new CommonDropdown(_options, _chosen, 320);
    connect(_dropdown, &CommonDropdown::changed, this, &BasicSettingDialog::chooseLanguage);
    auto* row = new CommonTwoCellRow(S::current().labelInterfaceLanguage() + QLatin1Char(':'), 120, {});
    row->addSpacing(10);
    row->addWidget(_dropdown);
    row->addStretch();
    column->addWidget(row);
    column->addStretch(1);
}

QString BasicSettingDialog::optionForLocale(const QLocale& locale, const QList<DropdownOption>& options) {
    const QString language = QLocale::languageToCode(locale.language());
    const QString country = QLocale::territoryToCode(locale.territory());
    QString chosen = QStringLiteral("en");
    QString lastOfLanguage;
    for (const DropdownOption& option : options) {
        const QStringList parts = option.value.split(QLatin1Char('-'));
        // Example: locale zh_HK among "zh-CN" and "zh-TW" has no exact match, so the loop ends
        // with lastOfLanguage "zh-TW". Locale fr_FR among options of other languages falls back to
        // "en", even when "en" is not an option.
        if (parts.size() == 2 && parts[0] == language && parts[1] == country)
            return option.value;
        if (parts.value(0) == language)
            lastOfLanguage = option.value;
    }
    return lastOfLanguage.isEmpty() ? chosen : lastOfLanguage;
}

QLocale BasicSettingDialog::localeForOption(const QString& value) {
    const QStringList parts = value.split(QLatin1Char('-'));
    if (parts.size() == 2)
        return QLocale(parts[0] + QLatin1Char('_') + parts[1]);
    return QLocale(parts.value(0));
}

void BasicSettingDialog::chooseLanguage(const QString& value) {
    _chosen = value;
    _dropdown->setValue(value);
}

void BasicSettingDialog::confirmChoice() {
    const QLocale locale = localeForOption(_chosen);
    _apply(locale);
    accept();
}
