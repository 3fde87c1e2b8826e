#pragma once

#include "support/InTempWorkingDir.h"
#include "support/TestDialogHost.h"
#include "support/TestPhotos.h"
#include "support/Wait.h"
#include "ui/dialogs/DialogHost.h"

#include <QDialog>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

// Replaces a field's text the way a user does: select all, then type.
inline void retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}
