/*
 * Implements the host calls with real modal windows. Prompts are BaseDialogs whose button
 * callbacks close the dialog with private result codes, and the result of exec() is then mapped to
 * an Answer. The file pickers are the static QFileDialog calls, starting in the folders
 * AppSettings remembers.
 */
#include "ui/dialogs/DefaultDialogHost.h"

#include "core/settings/AppSettings.h"

#include "core/files/FilePath.h"
#include "core/i18n/S.h"
#include "ui/dialogs/BaseDialog.h"
#include "ui/widgets/CommonButton.h"

#include <QFileDialog>
#include <QUrl>

#include <algorithm>

namespace {
constexpr int confirmedCode = 1;
constexpr int cancelledCode = 2;
} // namespace

DialogHost::Answer DefaultDialogHost::prompt(QWidget* parent, const QString& message, PromptIcon icon,
                                             int buttonMode) {
    // The button lambdas capture this pointer by reference. It is filled in once the box exists,
    // because the lambdas have to be handed to the box's own constructor.
    BaseDialog* dialog = nullptr;
    auto content = BaseDialog::messageContent(message, icon);
    BaseDialog box(
        content, S::current().prompt(), buttonMode, [&] { dialog->done(confirmedCode); },
        [&] { dialog->done(cancelledCode); }, parent);
    dialog = &box;
    // A long message (the files an export could not write) is shown whole.
    box.setFitToContent(true);
    switch (box.exec()) {
    case confirmedCode:
        return Answer::Confirmed;
    case cancelledCode:
        return Answer::Cancelled;
    // Any other code, such as QDialog::Rejected (0) from reject(), counts as Dismissed.
    default:
        return Answer::Dismissed;
    }
}

DialogHost::Answer DefaultDialogHost::promptWithAction(QWidget* parent, const QString& message,
                                                       PromptIcon icon, const QString& actionText,
                                                       const std::function<void()>& action) {
    BaseDialog* dialog = nullptr;
    // The second button of a two-button prompt becomes the action.
    BaseDialog box(
        BaseDialog::messageContent(message, icon), S::current().prompt(), 1,
        [&] { dialog->done(confirmedCode); },
        [&] {
            if (action)
                action();
            dialog->done(confirmedCode);
        },
        parent);
    dialog = &box;
    CommonButton* button = box.cancelButton();
    button->setText(actionText);
    // Widens the button for a long label but never narrows it: at width 90 with a size hint of
    // 120, it becomes 136.
    button->setFixedWidth(std::max(button->width(), button->sizeHint().width() + 16));
    box.setFitToContent(true);
    // Both buttons close with confirmedCode, so the answer can only be Confirmed or Dismissed.
    return box.exec() == confirmedCode ? Answer::Confirmed : Answer::Dismissed;
}

QStringList DefaultDialogHost::openFiles(QWidget* parent, const QString& title,
                                         const QStringList& extensions) {
    QStringList patterns;
    for (const QString& extension : extensions) {
        // Extension "png" gives the filter "(*.png *.PNG)"; no extensions give an empty filter,
        // which lists every file.
        patterns << QStringLiteral("*.") + extension.toLower();
        patterns << QStringLiteral("*.") + extension.toUpper();
    }
    const QString filter =
        patterns.isEmpty() ? QString() : QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' ')));
    const QString folder = AppSettings::photoFolder();
    const QUrl startFolder = folder.isEmpty() ? QUrl() : QUrl::fromLocalFile(folder);
    // As addresses: a native dialog hands the bytes of names that are not
    // UTF-8 through them unchanged.
    QStringList paths;
    for (const QUrl& url : QFileDialog::getOpenFileUrls(parent, title, startFolder, filter))
        paths << (url.isLocalFile() ? FilePath::fromUrl(url) : url.toString());
    return paths;
}

QString DefaultDialogHost::pickFolder(QWidget* parent, const QString& title) {
    return QFileDialog::getExistingDirectory(parent, title, AppSettings::saveFolder());
}

int DefaultDialogHost::exec(QDialog& dialog) {
    return dialog.exec();
}
