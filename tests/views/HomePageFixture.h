#pragma once

#include "ViewsFixture.h"
#include "support/TestDialogHost.h"

#include "ui/app/AppHomePage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// Sends a key press (and its release) as the platform would; returns whether
// the press was taken.
inline bool sendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    bool autoRepeat = false) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(target, &down);
    const bool handled = down.isAccepted();
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(target, &up);
    return handled;
}

// The whole home page in a shown window of the default size.
class HomePageFixture : public ViewsFixture {
protected:
    void SetUp() override {
        ViewsFixture::SetUp();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        page = new AppHomePage(service, window.get());
        layout->addWidget(page);
        window->resize(1270, 950);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        window.reset();
        ViewsFixture::TearDown();
    }

    TestDialogHost host;
    std::unique_ptr<QWidget> window;
    AppHomePage* page = nullptr;
};
