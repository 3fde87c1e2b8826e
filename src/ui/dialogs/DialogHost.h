#pragma once

#include "ui/widgets/PromptIcon.h"

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

// The one way views open prompts, dialogs and file pickers. Tests install
// their own host with setInstance() and answer without a real window.
class DialogHost {
public:
    // How a prompt was closed: "Confirm", "Cancel", or the close icon, a click
    // outside or Escape.
    enum class Answer {
        Confirmed,
        Cancelled,
        Dismissed,
    };

    virtual ~DialogHost() = default;

    // A modal prompt titled "Prompt" with a centred message. buttonMode 1
    // shows "Confirm" and "Cancel", 2 only "Confirm", other values no button.
    // Each button closes the prompt with its answer.
    virtual Answer prompt(QWidget* parent, const QString& message, PromptIcon icon = PromptIcon::None,
                          int buttonMode = 2) = 0;
    // A prompt with "Confirm" and a second button labelled actionText, which
    // runs `action` and closes the prompt as confirmed ("Show in folder").
    // A host without a window of its own answers it as a prompt with
    // "Confirm" alone and never runs the action.
    virtual Answer promptWithAction(QWidget* parent, const QString& message, PromptIcon icon,
                                    const QString& actionText, const std::function<void()>& action);
    // "Confirm" and "Cancel": true only when "Confirm" was pressed.
    bool confirm(QWidget* parent, const QString& message, PromptIcon icon = PromptIcon::None);
    // A file-open dialog for several files of the given extensions (without
    // dots, any letter case matches); empty when cancelled.
    virtual QStringList openFiles(QWidget* parent, const QString& title, const QStringList& extensions) = 0;
    // A folder picker; empty when cancelled.
    virtual QString pickFolder(QWidget* parent, const QString& title) = 0;
    // Runs any other dialog of the program modally and returns its result code.
    virtual int exec(QDialog& dialog) = 0;

    // The installed host, or the default one that opens real windows.
    static DialogHost& instance();
    // Installs a host (not owned); nullptr restores the default.
    static void setInstance(DialogHost* host);
};
