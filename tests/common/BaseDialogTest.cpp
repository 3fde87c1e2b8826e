/*
 * Tests a prompt dialog and the hosts that show it. Each dialog test builds a BaseDialog from
 * content, a title, a button mode and confirm and cancel actions, sometimes over a window, then
 * checks which buttons exist, that the buttons only run actions while the close icon and clicks
 * beside the box dismiss with neither, and how the box grows for long messages. The DialogHost
 * tests go through the process-wide instance: the default one runs a real dialog and maps how it
 * was closed to an Answer, and an installed TestDialogHost answers and records prompts while it
 * lives.
 */
#include "ui/dialogs/BaseDialog.h"
#include "support/TestDialogHost.h"
#include "ui/dialogs/DialogHost.h"
#include "ui/widgets/CommonButton.h"
#include "ui/widgets/IconWithHoverEffect.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Counts how often each action ran, so a test can tell a button press from a dismissal that runs
// neither action.
struct Calls {
    int confirm = 0;
    int cancel = 0;
};

TEST(BaseDialog, ButtonModesChooseTheButtons) {
    // The dialog's button mode, and whether that mode should create a confirm and a cancel button.
    struct Case {
        int mode;
        bool confirm;
        bool cancel;
    };
    // As expected here, mode 1 gives both buttons and mode 2 only confirm, while modes 3 and 0
    // give neither.
    for (const Case& c :
         {Case{1, true, true}, Case{2, true, false}, Case{3, false, false}, Case{0, false, false}}) {
        BaseDialog dialog(
            BaseDialog::messageContent(QStringLiteral("m")), QStringLiteral("Prompt"), c.mode, [] {}, [] {});
        EXPECT_EQ(dialog.confirmButton() != nullptr, c.confirm) << c.mode;
        EXPECT_EQ(dialog.cancelButton() != nullptr, c.cancel) << c.mode;
        // Labels are checked only for the buttons the mode created, since the missing ones are
        // null.
        if (dialog.confirmButton()) {
            EXPECT_EQ(dialog.confirmButton()->text(), QStringLiteral("Confirm"));
        }
        if (dialog.cancelButton()) {
            EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("Cancel"));
        }
    }
}

TEST(BaseDialog, CancelWithoutActionIsDisabled) {
    // Mode 1 with only a confirm action: the cancel button is still created but disabled, as there
    // is nothing for it to run.
    BaseDialog dialog(nullptr, QStringLiteral("Prompt"), 1, [] {});
    ASSERT_NE(dialog.cancelButton(), nullptr);
    EXPECT_FALSE(dialog.cancelButton()->isEnabled());
    EXPECT_TRUE(dialog.confirmButton()->isEnabled());
}

// The buttons only call their actions: the dialog stays open until an action closes it.
TEST(BaseDialog, ButtonsCallActionsAndNeverCloseByThemselves) {
    Calls calls;
    BaseDialog dialog(
        BaseDialog::messageContent(QStringLiteral("Sure?")), QStringLiteral("Prompt"), 1,
        [&] { ++calls.confirm; }, [&] { ++calls.cancel; });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(calls.confirm, 1);
    EXPECT_EQ(calls.cancel, 1);
    // Both actions ran once and the dialog is still shown, since these actions only count and do
    // not close it.
    EXPECT_TRUE(dialog.isVisible());
}

TEST(BaseDialog, CloseIconClosesWithoutCallingEitherAction) {
    Calls calls;
    BaseDialog dialog(
        nullptr, QStringLiteral("Prompt"), 1, [&] { ++calls.confirm; }, [&] { ++calls.cancel; });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.closeIcon(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // The close icon rejects the dialog, so result() is Rejected even though no action ran.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(calls.confirm + calls.cancel, 0);
}

// Over a window the dialog is an overlay: a click beside the box dismisses it.
TEST(BaseDialog, ClickOutsideTheBoxDismisses) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Calls calls;
    BaseDialog dialog(
        nullptr, QStringLiteral("Prompt"), 1, [&] { ++calls.confirm; }, [&] { ++calls.cancel; }, &window);
    dialog.show();
    // Processing events lets the dialog lay itself out over the window before its geometry is
    // read.
    QCoreApplication::processEvents();
    // The overlay covers the whole 800 x 600 window and centres its 350 x 150 box, so the point
    // (10, 10) used below lies outside the box.
    EXPECT_EQ(dialog.geometry(), window.rect());
    EXPECT_EQ(dialog.box()->size(), QSize(350, 150));
    EXPECT_EQ(dialog.box()->geometry().center(), window.rect().center());

    // The box geometry is relative to the dialog, so its centre is a valid click position in the
    // dialog's own coordinates.
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, dialog.box()->geometry().center()); // inside: stays
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(calls.confirm + calls.cancel, 0);
}

TEST(BaseDialog, MessageContentCarriesIconAndText) {
    // The contents have no parent, so unique_ptr deletes them at the end of the test.
    std::unique_ptr<QWidget> plain(BaseDialog::messageContent(QStringLiteral("Hello")));
    std::unique_ptr<QWidget> warned(BaseDialog::messageContent(QStringLiteral("Hello"), PromptIcon::Warning));
    // Without an icon the content holds only the message label; PromptIcon::Warning adds a second
    // label.
    EXPECT_EQ(plain->findChildren<QLabel*>().size(), 1);
    EXPECT_EQ(warned->findChildren<QLabel*>().size(), 2);
    EXPECT_EQ(plain->findChild<QLabel*>(QStringLiteral("message"))->text(), QStringLiteral("Hello"));
}

// A prompt grows in height to show its whole message, keeping its width, up
// to 60 % of its window; beyond that the message scrolls.
TEST(BaseDialog, LongMessagesGrowTheBoxThenScroll) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A header line, then the names IMG_0000.JPG, IMG_0001.JPG and so on. Eight names fit under
    // the cap of 60 % of 600, which is 360 px, and 120 names do not.
    const auto fileList = [](int count) {
        QStringList lines{QStringLiteral("Process Failed!")};
        for (int i = 0; i < count; ++i)
            lines << QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
        return lines.join(QLatin1Char('\n'));
    };
    struct Case {
        const char* name;
        QString message;
        bool grows;
        bool scrolls;
    };
    const Case cases[] = {
        {"short", QStringLiteral("Export completed!"), false, false},
        {"a few files", fileList(8), true, false},
        {"many files", fileList(120), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseDialog dialog(
            BaseDialog::messageContent(c.message, PromptIcon::Warning), QStringLiteral("Prompt"), 2, [] {},
            {}, &window);
        // Only with fit-to-content does the box grow past dialogHeight for a long message.
        dialog.setFitToContent(true);
        dialog.show();
        QCoreApplication::processEvents();
        const QRect box = dialog.box()->geometry();
        EXPECT_EQ(box.width(), BaseDialog::dialogWidth);
        EXPECT_EQ(box.height() > BaseDialog::dialogHeight, c.grows);
        EXPECT_LE(box.height(), int(600 * BaseDialog::maxHeightShare));
        // A scroll area is created only when the message would overflow the height cap.
        EXPECT_EQ(dialog.scrollArea() != nullptr, c.scrolls);
        auto* text = dialog.findChild<QLabel*>(QStringLiteral("message"));
        ASSERT_NE(text, nullptr);
        if (!c.scrolls) {
            // The whole message lies inside the box.
            const QRect shown(text->mapTo(dialog.box(), QPoint(0, 0)), text->size());
            EXPECT_TRUE(QRect(QPoint(0, 0), box.size()).contains(shown));
            // The label is at least as tall as its width needs, so no wrapped line is cut off.
            EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        } else {
            EXPECT_GT(dialog.scrollArea()->verticalScrollBar()->maximum(), 0);
            // The width stays fixed at dialogWidth, so only the vertical bar has a range.
            EXPECT_EQ(dialog.scrollArea()->horizontalScrollBar()->maximum(), 0);
        }
        // Each dialog is closed before the next case builds another one over the same window.
        dialog.reject();
    }
}

// The default host runs a real BaseDialog and maps the way it was closed.
TEST(DefaultDialogHost, PromptAnswersFollowTheButtonPressed) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // prompt() returns only once the dialog is answered, so the press is queued with a zero-delay
    // timer. The timer runs inside the dialog's event loop, finds the dialog among the window's
    // children and presses one of its controls.
    auto answerWith = [&](auto press) {
        QTimer::singleShot(0, [&, press] {
            auto* dialog = window.findChild<BaseDialog*>();
            ASSERT_NE(dialog, nullptr);
            press(dialog);
        });
        // Mode 1, so both a confirm and a cancel button exist to press.
        return DialogHost::instance().prompt(&window, QStringLiteral("Sure?"), PromptIcon::Info, 1);
    };
    EXPECT_EQ(answerWith([](BaseDialog* d) { QTest::mouseClick(d->confirmButton(), Qt::LeftButton); }),
              DialogHost::Answer::Confirmed);
    EXPECT_EQ(answerWith([](BaseDialog* d) { QTest::mouseClick(d->cancelButton(), Qt::LeftButton); }),
              DialogHost::Answer::Cancelled);
    EXPECT_EQ(answerWith([](BaseDialog* d) { QTest::mouseClick(d->closeIcon(), Qt::LeftButton); }),
              DialogHost::Answer::Dismissed);
    // Each prompt is gone once answered.
    EXPECT_EQ(window.findChild<BaseDialog*>(), nullptr);
}

TEST(DialogHost, InstalledHostAnswersAndDefaultReturns) {
    // The host's address is kept so the test can check, after the host is gone, that the instance
    // no longer points to it.
    const DialogHost* installed = nullptr;
    {
        // While it exists this host is the instance: confirm returns true and each message and
        // mode is recorded.
        TestDialogHost host;
        installed = &host;
        EXPECT_TRUE(DialogHost::instance().confirm(nullptr, QStringLiteral("Exit?")));
        EXPECT_EQ(host.messages(), QStringList{QStringLiteral("Exit?")});
        EXPECT_EQ(host.modes(), QList<int>{1});
    }
    // Once the test host is destroyed, the instance is another host.
    EXPECT_NE(&DialogHost::instance(), installed);
}

} // namespace
