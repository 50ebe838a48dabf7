/*
 * The page's widget starts hidden, as a child of its module.
 */
#include "module/service/page/TestScreen.h"

#include "module/service/page/ScreenModulTests.h"

TestScreen::TestScreen(ScreenModulTests& module)
    : QWidget(&module)
    , module_(module)
{
    hide();
}
