/*
 * Keeps the installed host pointer and a lazily built default host, and gives the base class's two
 * non-pure calls, each of which goes through prompt().
 */
#include "ui/dialogs/DialogHost.h"

#include "ui/dialogs/DefaultDialogHost.h"

namespace {
DialogHost* installedHost = nullptr;
}

DialogHost::Answer DialogHost::promptWithAction(QWidget* parent, const QString& message, PromptIcon icon,
                                                const QString&, const std::function<void()>&) {
    // Button mode 2 shows Confirm alone; actionText and action go unused.
    return prompt(parent, message, icon, 2);
}

bool DialogHost::confirm(QWidget* parent, const QString& message, PromptIcon icon) {
    return prompt(parent, message, icon, 1) == Answer::Confirmed;
}

DialogHost& DialogHost::instance() {
    static DefaultDialogHost defaultHost;
    return installedHost ? *installedHost : defaultHost;
}

void DialogHost::setInstance(DialogHost* host) {
    installedHost = host;
}
