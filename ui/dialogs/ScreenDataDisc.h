#pragma once

#include "ui/model/DataDiscAccess.h"

class UserPrompts;

// The questions, notices and long operations of work outside the screens, shown with the screen's
// dialogs.
UserPrompts& screenPrompts();

// The data disc as the screens reach it: its questions, notices and progress through the screen's
// dialogs. One per process, so every page and the start-up find the disc the same way.
DataDiscAccess& screenDataDisc();
// Where the disc is found from now on; empty: the labelled volume or the substitute folder.
void setScreenDataDiscFinder(DataDiscAccess::Finder finder);
