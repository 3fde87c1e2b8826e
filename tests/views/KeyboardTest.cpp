#include "HomePageFixture.h"

#include "core/layouts/WatermarkLayout.h"
#include "ui/app/AppHomePage.h"
#include "ui/panels/BorderSettings.h"
#include "ui/preview/CustomMovedWidget.h"
#include "ui/preview/PhotoEditor.h"
#include "ui/preview/PreviewGeometry.h"
#include "ui/preview/ZoomableImageWidget.h"
#include "ui/widgets/CommonPanel.h"
#include "ui/widgets/CommonTextField.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The whole home page in a window, with a real photo imported and shown.
class KeyboardTest : public HomePageFixture {
protected:
    void SetUp() override {
        HomePageFixture::SetUp();
        if (HasFatalFailure())
            return;
        service.loadSelectedFiles({photo("Canon_40D.jpg")});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !service.processingThumbnail() && service.getSelectItem() && !service.rendering() &&
                       !page->photoEditor()->imageSize().isEmpty();
            },
            60000));
        current = service.getSelectItem();
    }
    // A key press as the platform sends it to the focus widget (the page when
    // none has the focus); whether it was taken.
    bool key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWidget* target = nullptr) {
        return sendKey(target ? target : page, key, modifiers);
    }

    TextWatermarkPtr frameText(const QString& textKey) const {
        return getTextWatermarkListByKey(current->templateSettingInfo.textWatermarkList, textKey);
    }
    void select(const TextWatermarkPtr& text) {
        current->templateSettingInfo.selectDrawComponent(text);
        service.notifyListeners();
    }
    bool settled() const { return !service.rendering(); }

    ImageDetailInfoPtr current;
};

} // namespace

// Shift+arrows move the selected text by one frame pixel, with Control by
// ten; the run of moves is one step that Ctrl+Z takes back and both redo keys
// bring again. Plain arrows keep switching photos.
TEST_F(KeyboardTest, ShiftArrowsNudgeTheSelectedTextAsOneUndoableStep) {
    const TextWatermarkPtr model = frameText(QStringLiteral("cameraModel"));
    ASSERT_TRUE(model);
    select(model);
    const QPointF start = model->position;

    EXPECT_TRUE(key(Qt::Key_Right, Qt::ShiftModifier));
    EXPECT_TRUE(key(Qt::Key_Right, Qt::ShiftModifier));
    EXPECT_TRUE(key(Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier));
    EXPECT_EQ(model->position, start + QPointF(2, -10));
    EXPECT_EQ(page->photoEditor()->itemFor(model.get())->pos(), model->position) << "the preview follows";
    EXPECT_EQ(service.selectFileIndex(), 0) << "no photo switch";

    EXPECT_TRUE(key(Qt::Key_Z, Qt::ControlModifier));
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 30000));
    EXPECT_EQ(frameText(QStringLiteral("cameraModel"))->position, start);
    EXPECT_FALSE(service.canUndo());

    for (const auto& redo : {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z),
                             QKeyCombination(Qt::ControlModifier, Qt::Key_Y)}) {
        EXPECT_TRUE(key(redo.key(), redo.keyboardModifiers()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 30000));
        EXPECT_EQ(frameText(QStringLiteral("cameraModel"))->position, start + QPointF(2, -10));
        key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 30000));
    }

    // Nothing selected: Shift+arrows move nothing and switch no photo.
    select(nullptr);
    EXPECT_TRUE(key(Qt::Key_Right, Qt::ShiftModifier));
    EXPECT_FALSE(service.canUndo());
}

// In a text field the frame's undo takes the whole field edit back and the
// field shows it; Shift+arrows and Delete stay the field's own.
TEST_F(KeyboardTest, UndoInATextFieldTakesTheFieldEditBack) {
    CommonTextField* field = page->borderSettings()->textField(QStringLiteral("cameraModel"));
    ASSERT_TRUE(field);
    const QString before = field->text();
    ASSERT_FALSE(before.isEmpty());
    field->lineEdit()->setFocus();
    field->lineEdit()->end(false);
    QTest::keyClicks(field->lineEdit(), " II");
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 30000));
    ASSERT_EQ(frameText(QStringLiteral("cameraModel"))->text, before + " II");

    key(Qt::Key_Left, Qt::ShiftModifier, field->lineEdit());
    EXPECT_EQ(field->lineEdit()->selectedText(), "I") << "Shift+Left selects in the field";

    EXPECT_TRUE(key(Qt::Key_Z, Qt::ControlModifier, field->lineEdit()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 30000));
    EXPECT_EQ(field->text(), before) << "three keys, one step";
    EXPECT_EQ(frameText(QStringLiteral("cameraModel"))->text, before);
}

// Delete asks before it removes the selected custom text; frame texts of the
// photo's own cannot be deleted. Escape clears the selection.
TEST_F(KeyboardTest, DeleteRemovesASelectedCustomTextAfterConfirmingAndEscapeDeselects) {
    ASSERT_EQ(service.addCustomText(QStringLiteral("common")), PhotoService::AddCustomTextResult::Added);
    const qint64 id = current->borderSettingInfo.customTextList.last().id;
    service.editCustomText(id, QStringLiteral("Morning walk"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled() && frameText(QString::number(id)); }, 30000));

    select(frameText(QStringLiteral("cameraModel")));
    EXPECT_FALSE(key(Qt::Key_Delete));
    EXPECT_TRUE(host.prompts.isEmpty());

    select(frameText(QString::number(id)));
    host.answer = DialogHost::Answer::Cancelled;
    EXPECT_TRUE(key(Qt::Key_Delete));
    ASSERT_EQ(host.prompts.size(), 1);
    EXPECT_EQ(host.prompts.last().message, S::current().messageConfirmDeleteCustomText());
    EXPECT_EQ(current->borderSettingInfo.customTextList.size(), 1);

    host.answer = DialogHost::Answer::Confirmed;
    EXPECT_TRUE(key(Qt::Key_Delete));
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 30000));
    EXPECT_TRUE(current->borderSettingInfo.customTextList.isEmpty());
    EXPECT_FALSE(frameText(QString::number(id)));

    select(frameText(QStringLiteral("cameraBrand")) ? frameText(QStringLiteral("cameraBrand"))
                                                    : frameText(QStringLiteral("cameraModel")));
    ASSERT_TRUE(current->templateSettingInfo.getDrawComponent());
    EXPECT_TRUE(key(Qt::Key_Escape));
    EXPECT_FALSE(current->templateSettingInfo.getDrawComponent());
}

TEST_F(KeyboardTest, ControlKeysZoomFitOpenAndExport) {
    QLabel* zoom = page->photoEditor()->zoomLabel();
    ZoomableImageWidget* view = page->photoEditor()->view();
    // The label counts photo pixels per screen pixel whatever the fit.
    const auto labelled = [&] { return PreviewGeometry::zoomPercentText(view->pixelScale()); };
    const double fitted = view->pixelScale();
    EXPECT_EQ(zoom->text(), labelled());
    EXPECT_TRUE(key(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_NEAR(view->pixelScale(), fitted * 1.1, 1e-9);
    EXPECT_EQ(zoom->text(), labelled());
    EXPECT_TRUE(key(Qt::Key_Equal, Qt::ControlModifier));
    EXPECT_NEAR(view->pixelScale(), fitted * 1.21, 1e-9);
    EXPECT_TRUE(key(Qt::Key_Minus, Qt::ControlModifier));
    EXPECT_NEAR(view->pixelScale(), fitted * 1.089, 1e-9);
    EXPECT_EQ(zoom->text(), labelled());
    // Ctrl+1: one photo pixel on one screen pixel.
    EXPECT_TRUE(key(Qt::Key_1, Qt::ControlModifier));
    EXPECT_NEAR(view->pixelScale(), 1.0, 1e-9);
    EXPECT_EQ(zoom->text(), "100%");
    EXPECT_TRUE(key(Qt::Key_0, Qt::ControlModifier));
    EXPECT_TRUE(view->viewTransform().isIdentity());
    EXPECT_NEAR(view->pixelScale(), fitted, 1e-9);
    EXPECT_EQ(zoom->text(), labelled());

    EXPECT_TRUE(key(Qt::Key_O, Qt::ControlModifier));
    EXPECT_EQ(host.openFilesCalls, 1);
    EXPECT_TRUE(key(Qt::Key_E, Qt::ControlModifier));
    EXPECT_EQ(host.pickFolderCalls, 1) << "an export asks for its folder first";
    EXPECT_TRUE(key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(host.pickFolderCalls, 2) << "so does an export of the selected photo";
}

// Ctrl+Q quits the way the close button does: after the question, and only
// when it is confirmed.
TEST_F(KeyboardTest, ControlQAsksAndQuitsOnlyWhenConfirmed) {
    QStringList steps;
    page->setEnding(
        {[&] { steps << "shutdown"; }, [&](int code) { steps << QStringLiteral("exit %1").arg(code); }});
    host.answer = DialogHost::Answer::Cancelled;
    EXPECT_TRUE(key(Qt::Key_Q, Qt::ControlModifier));
    ASSERT_EQ(host.prompts.size(), 1);
    EXPECT_EQ(host.prompts[0].message, S::current().messageConfirmExit());
    EXPECT_TRUE(steps.isEmpty());
    host.answer = DialogHost::Answer::Confirmed;
    EXPECT_TRUE(key(Qt::Key_Q, Qt::ControlModifier));
    EXPECT_EQ(steps, QStringList({"shutdown", "exit 0"}));
}
