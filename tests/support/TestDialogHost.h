#pragma once

#include "ui/dialogs/DialogHost.h"

#include <QDesktopServices>
#include <QDialog>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>

// Answers every prompt, picker and dialog of the views without a window while
// it lives, and remembers what was asked, so a test sees which prompt a view
// would have shown. For the test programs that link the interface library.
class TestDialogHost : public DialogHost {
public:
    struct Prompt {
        QString message;
        PromptIcon icon;
        int buttonMode;
    };

    TestDialogHost() { DialogHost::setInstance(this); }
    ~TestDialogHost() override { DialogHost::setInstance(nullptr); }
    TestDialogHost(const TestDialogHost&) = delete;
    TestDialogHost& operator=(const TestDialogHost&) = delete;

    Answer prompt(QWidget*, const QString& message, PromptIcon icon, int buttonMode) override {
        prompts.append({message, icon, buttonMode});
        return answers.isEmpty() ? answer : answers.takeFirst();
    }
    // Recorded as a prompt; the action runs when runAction is set.
    Answer promptWithAction(QWidget* parent, const QString& message, PromptIcon icon,
                            const QString& actionText, const std::function<void()>& action) override {
        actionTexts.append(actionText);
        if (runAction && action)
            action();
        return prompt(parent, message, icon, 2);
    }
    QStringList openFiles(QWidget*, const QString&, const QStringList& extensions) override {
        ++openFilesCalls;
        openFilesExtensions = extensions;
        return files;
    }
    QString pickFolder(QWidget*, const QString&) override {
        ++pickFolderCalls;
        return folder;
    }
    int exec(QDialog& dialog) override {
        ++execCalls;
        return onExec ? onExec(dialog) : QDialog::Rejected;
    }

    // The prompts' messages and button modes, in the order they were shown.
    QStringList messages() const {
        QStringList texts;
        for (const Prompt& shown : prompts)
            texts << shown.message;
        return texts;
    }
    QList<int> modes() const {
        QList<int> shownModes;
        for (const Prompt& shown : prompts)
            shownModes << shown.buttonMode;
        return shownModes;
    }

    // The answer to every prompt, unless answers holds one for the next.
    Answer answer = Answer::Confirmed;
    QList<Answer> answers;
    // What the file dialog and the folder picker hand out (empty: cancelled).
    QStringList files;
    QString folder;
    // Runs any other dialog; none: the dialog is rejected.
    std::function<int(QDialog&)> onExec;

    bool runAction = false;

    QList<Prompt> prompts;
    QStringList actionTexts;
    int openFilesCalls = 0;
    QStringList openFilesExtensions;
    int pickFolderCalls = 0;
    int execCalls = 0;
};

// Takes the file addresses the program hands to the desktop (QDesktopServices)
// instead of opening them, while it lives.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }
};
