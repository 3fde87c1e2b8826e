/*
 * Entry point for the layout tests, using the shared GUI test main.
 */
#include "support/TestMain.h"

QUORVEL_TEST_MAIN_GUI()
