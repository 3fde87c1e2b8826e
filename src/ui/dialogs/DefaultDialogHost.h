/*
 * Backs DialogHost::instance() whenever no other host is installed, so each call here shows a
 * window and waits for the user.
 */
#pragma once

#include "ui/dialogs/DialogHost.h"

// Opens real windows: prompts are BaseDialogs, pickers the Qt file dialogs.
class DefaultDialogHost : public DialogHost {
public:
    Answer prompt(QWidget* parent, const QString& message, PromptIcon icon, int buttonMode) override;
    // Overrides the base fallback, so the action button is shown and its action runs.
    Answer promptWithAction(QWidget* parent, const QString& message, PromptIcon icon,
                            const QString& actionText, const std::function<void()>& action) override;
    QStringList openFiles(QWidget* parent, const QString& title, const QStringList& extensions) override;
    QString pickFolder(QWidget* parent, const QString& title) override;
    int exec(QDialog& dialog) override;
};
