#pragma once

class QApplication;

// The program's stock look: Fusion with the dark interface colours and a
// highlight seeded from deep purple. Panels and dialogs paint their own
// palette over it, so it mainly colours stock controls and dialogs.
void applyApplicationTheme(QApplication& app);
