#pragma once

// One main() per kind of test program; a test folder's main.cpp is the one
// line naming its kind:
//   QUORVEL_TEST_MAIN_CORE()     models, catalog, image library: a QCoreApplication
//   QUORVEL_TEST_MAIN_GUI()      layout, rendering, import and export: a
//                                QGuiApplication (offscreen) with the frame fonts
//                                and the program's log handler
//   QUORVEL_TEST_MAIN_WIDGETS()  views and controls: a QApplication (offscreen
//                                unless QT_QPA_PLATFORM says otherwise) with the
//                                interface and frame fonts; links
//                                quorvel_test_support_widgets

namespace quorvel::test {
// Sets QT_QPA_PLATFORM to offscreen when the environment names no platform.
void useOffscreenUnlessTold();
// Points the user's files (data folder, settings) at a folder of the test
// program's own, so no test reads or changes the developer's.
void isolateUserFiles();
int runCoreTests(int argc, char** argv);
int runGuiTests(int argc, char** argv);
int runWidgetTests(int argc, char** argv);
} // namespace quorvel::test

#define QUORVEL_TEST_MAIN_CORE()                                                                             \
    int main(int argc, char** argv) {                                                                        \
        return quorvel::test::runCoreTests(argc, argv);                                                      \
    }
#define QUORVEL_TEST_MAIN_GUI()                                                                              \
    int main(int argc, char** argv) {                                                                        \
        return quorvel::test::runGuiTests(argc, argv);                                                       \
    }
#define QUORVEL_TEST_MAIN_WIDGETS()                                                                          \
    int main(int argc, char** argv) {                                                                        \
        return quorvel::test::runWidgetTests(argc, argv);                                                    \
    }
