// The dialog of camera and lens names: what it shows, what it refuses, and
// that a saved table is the one the service and the file hold.
#include "EditingTestSupport.h"

#include "core/photos/PhotoService.h"
#include "core/presets/NameOverrides.h"
#include "ui/dialogs/NameOverridesDialog.h"
#include "ui/panels/BorderSettings.h"
#include "ui/widgets/CommonButton.h"
#include "ui/widgets/IconWithHoverEffect.h"

#include <QFile>
#include <QTableWidget>

namespace {

// Every test starts with no overrides file, which the refusal test relies on when it expects
// fileBytes() to be empty.
class NameOverridesDialogTest : public InTempWorkingDir {
protected:
    // Writes straight into column 0 (from) and column 1 (to), as a user typing would; the row's
    // items must already exist, so addRow comes first.
    static void setRow(NameOverridesDialog& dialog, int row, const QString& from, const QString& to) {
        dialog.table()->item(row, 0)->setText(from);
        dialog.table()->item(row, 1)->setText(to);
    }
    // An unopenable file reads as empty bytes, so "never written" and "empty" compare alike.
    static QByteArray fileBytes() {
        QFile file(NameOverrides::filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // What the border settings hand the dialog: the service takes the table.
    std::function<void(const NameOverrides&)> applyToService() {
        return [this](const NameOverrides& table) { service.setNameOverrides(table); };
    }

    // service receives every saved table through applyToService; host records the messages the
    // dialog shows and can stand in for exec.
    PhotoService service;
    TestDialogHost host;
};

} // namespace

TEST_F(NameOverridesDialogTest, ShowsTheTableSavesAddedRowsAndDropsBlankOnes) {
    NameOverridesDialog dialog(applyToService());
    // With no saved file, the dialog opens with the built-in table.
    EXPECT_EQ(dialog.entries(), NameOverrides::builtIn().entries());

    dialog.addRow();
    const int added = dialog.table()->rowCount() - 1;
    // The spaces around the model are trimmed on save: the expected entry is "ILCE-7M4".
    setRow(dialog, added, " ILCE-7M4 ", "α7 IV");
    dialog.addRow(); // left blank: not an entry
    dialog.save();

    // On failure, prints whatever the dialog said.
    EXPECT_TRUE(host.prompts.isEmpty()) << host.messages().join('\n').toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The added row follows the built-in rows, and both the service and a fresh load from the file
    // must hold exactly this list.
    const QList<NameOverride> expected =
        NameOverrides::builtIn().entries() + QList<NameOverride>{{"ILCE-7M4", "α7 IV"}};
    EXPECT_EQ(service.nameOverrides().entries(), expected);
    EXPECT_EQ(NameOverrides::load().entries(), expected);
}

TEST_F(NameOverridesDialogTest, IncompleteOrRepeatedNamesAreRefusedAndNothingIsWritten) {
    struct Case {
        QString from, to;
        QString message;
    };
    // The lowercased first built-in name repeats it, so the repeat check ignores case.
    const QString nikon = NameOverrides::builtIn().entries().first().from;
    const Case cases[] = {
        {"ILCE-7M4", "", "Every row needs a name on both sides."},
        {"", "α7 IV", "Every row needs a name on both sides."},
        {nikon.toLower(), "Nikon Z", QStringLiteral("\"%1\" is listed more than once.").arg(nikon.toLower())},
    };
    const QList<NameOverride> serviceTable = service.nameOverrides().entries();
    for (const Case& c : cases) {
        // Cleared per case, so messages() holds only this case's refusal.
        host.prompts.clear();
        NameOverridesDialog dialog(applyToService());
        dialog.addRow();
        setRow(dialog, dialog.table()->rowCount() - 1, c.from, c.to);
        dialog.save();
        EXPECT_EQ(host.messages(), QStringList{c.message}) << c.from.toStdString();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        // A refused save writes no file and leaves the service's table unchanged.
        EXPECT_TRUE(fileBytes().isEmpty());
        EXPECT_EQ(service.nameOverrides().entries(), serviceTable);
    }
}

TEST_F(NameOverridesDialogTest, RemovedRowsAndRestoredDefaults) {
    // A saved three-row table, which the dialog then loads instead of the built-in one.
    ASSERT_TRUE(NameOverrides({{"A", "a"}, {"B", "b"}, {"C", "c"}}).save());
    const QByteArray saved = fileBytes();
    NameOverridesDialog dialog(applyToService());
    ASSERT_EQ(dialog.table()->rowCount(), 3);
    dialog.table()->selectRow(1);
    // Row 1 is "B", so A and C remain in order.
    dialog.removeSelected();
    EXPECT_EQ(dialog.entries(), (QList<NameOverride>{{"A", "a"}, {"C", "c"}}));

    dialog.restoreDefaults();
    EXPECT_EQ(dialog.entries(), NameOverrides::builtIn().entries());
    // Until saved, the file keeps its table.
    EXPECT_EQ(fileBytes(), saved);
}

TEST_F(NameOverridesDialogTest, GearsBesideMakerModelAndLensOpenTheDialog) {
    BorderSettings panel(service);
    int opened = 0;
    // onExec stands in for running each dialog: it counts NameOverridesDialog instances and
    // rejects, so nothing is saved.
    host.onExec = [&](QDialog& dialog) {
        opened += qobject_cast<NameOverridesDialog*>(&dialog) != nullptr;
        return QDialog::Rejected;
    };
    for (const QString& key : {FrameKeys::cameraBrand, FrameKeys::cameraModel, FrameKeys::lensModel}) {
        IconWithHoverEffect* gear = panel.nameOverridesIcon(key);
        ASSERT_NE(gear, nullptr) << key.toStdString();
        EXPECT_EQ(gear->toolTip(), "Camera and lens names");
        // Emitting tapped acts as a click on the gear.
        Q_EMIT gear->tapped();
    }
    EXPECT_EQ(opened, 3);
    // Fields other than maker, model and lens get no gear.
    EXPECT_EQ(panel.nameOverridesIcon(FrameKeys::isoSpeed), nullptr);
}
