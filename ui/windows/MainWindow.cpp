/*
 * Keeps the main window, its message target and the ending flag in file-local variables; the raw
 * pointers are only stored, never deleted here.
 */
#include "ui/windows/MainWindow.h"

namespace {

QWidget* window = nullptr;
platform::MessageTarget* target = nullptr;
bool ending = false;

} // namespace

QWidget* mainWindow()
{
    return window;
}

platform::MessageTarget* mainWindowTarget()
{
    return target;
}

void setMainWindow(QWidget* w, platform::MessageTarget* t)
{
    window = w;
    target = t;
}

void beginProgramEnd()
{
    ending = true;
}

bool programEnding()
{
    return ending;
}
