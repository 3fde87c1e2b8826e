#pragma once

#include "ui/dialogs/DialogHost.h"

#include <QDesktopServices>
#include <QDialog>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>

// Answers every prompt and picker without a window and remembers what was
// asked, so a test sees which prompt a view would have shown.
class TestDialogHost : public DialogHost {
public:
    struct Prompt {
        QString message;
        PromptIcon icon;
        int buttonMode;
    };

    TestDialogHost() { DialogHost::setInstance(this); }
    ~TestDialogHost() override { DialogHost::setInstance(nullptr); }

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
        return onExec ? onExec(dialog) : 0;
    }

    // The answer to every prompt, unless answers holds one for the next.
    Answer answer = Answer::Confirmed;
    QList<Answer> answers;
    QStringList files;
    QString folder;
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
