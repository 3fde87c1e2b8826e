#pragma once

#include "support/InTempWorkingDir.h"
#include "support/TestPhotos.h"
#include "support/Wait.h"
#include "ui/dialogs/DialogHost.h"

#include <QDialog>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

// Answers every prompt and dialog of the views without a window: records the
// prompts' messages, answers confirmations as told, hands out the files the
// test chose and runs the test's own handler for any other dialog.
class TestDialogHost : public DialogHost {
public:
    TestDialogHost() { DialogHost::setInstance(this); }
    ~TestDialogHost() override { DialogHost::setInstance(nullptr); }

    Answer prompt(QWidget*, const QString& message, PromptIcon, int buttonMode) override {
        prompts << message;
        if (buttonMode == 1)
            return confirmAnswer;
        return Answer::Confirmed;
    }
    QStringList openFiles(QWidget*, const QString&, const QStringList& extensions) override {
        lastExtensions = extensions;
        return files;
    }
    QString pickFolder(QWidget*, const QString&) override { return {}; }
    int exec(QDialog& dialog) override {
        ++dialogsRun;
        return onExec ? onExec(dialog) : QDialog::Rejected;
    }

    QStringList prompts;
    Answer confirmAnswer = Answer::Confirmed;
    QStringList files;
    QStringList lastExtensions;
    std::function<int(QDialog&)> onExec;
    int dialogsRun = 0;
};

// Replaces a field's text the way a user does: select all, then type.
inline void retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}
