#pragma once

#include <QWidget>

#include "ui/windows/MainWindow.h"

// The main window's first child window of the kind; null when there is none.
template <class T>
T* mainWindowChild()
{
    if (QWidget* main = mainWindow()) {
        for (QWidget* child : main->findChildren<QWidget*>()) {
            if (auto* found = dynamic_cast<T*>(child)) {
                return found;
            }
        }
    }
    return nullptr;
}
