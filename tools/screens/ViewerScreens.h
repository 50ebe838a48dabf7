#pragma once

#include <functional>

class QWidget;

// The viewer's window without a server, in local mode and in watch-only mode, each handed to save
// with its name once it shows what it polled.
void saveViewerScreens(const std::function<void(QWidget&, const char*)>& save);
