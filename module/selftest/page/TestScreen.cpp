/*
 * Makes each page a child of the module widget, hidden at first.
 */
#include "module/selftest/page/TestScreen.h"

#include "module/selftest/page/ScreenModulTests.h"

TestScreen::TestScreen(ScreenModulTests& module)
    : QWidget(&module)
    , module_(module)
{
    hide();
}
