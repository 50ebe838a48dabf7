#pragma once

class QWidget;

namespace platform {
class MessageTarget;
}

// The one top-level window of the program, to which pages, notices, message boxes and workers
// post, and on which dialogs open. Null before the main window exists.
QWidget* mainWindow();
platform::MessageTarget* mainWindowTarget();
void setMainWindow(QWidget* window, platform::MessageTarget* target);

// The program is ending (a termination signal): no measurement starts any more and no dialog waits
// for an answer. Once begun, the end is for good.
void beginProgramEnd();
bool programEnding();
