#pragma once

#include "common/DialogHost.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>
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

// Runs the event loop until the condition holds or the time is up.
inline bool waitUntil(const std::function<bool()>& condition, int milliseconds = 10000) {
    QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Replaces a field's text the way a user does: select all, then type.
inline void retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

// Runs a test in a fresh, empty working folder that is also the data folder
// (QUORVEL_HOME), so the config/ paths of the custom logos point inside it.
class InTempWorkingDir : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        previousHome = qgetenv("QUORVEL_HOME");
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        qputenv("QUORVEL_HOME", QFile::encodeName(dir.path()));
    }
    void TearDown() override {
        QDir::setCurrent(previous);
        qputenv("QUORVEL_HOME", previousHome);
    }

    QTemporaryDir dir;
    QString previous;
    QByteArray previousHome;
};
