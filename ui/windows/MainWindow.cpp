#include "ui/windows/MainWindow.h"

namespace {

QWidget* window = nullptr;
platform::MessageTarget* target = nullptr;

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
