#pragma once

#include "ui/pages/GlobalMenu.h"
#include "ui/pages/SensorsMenu.h"
#include "ui/pages/SourceLists.h"

// The menus and lists that every page offers, owned by the main window: the page opens them with
// its keys, and they ask the page through its gates what it offers.
struct PageMenus {
    SensorsMenu sensors;
    SourceLists sources;
    GlobalMenu global { sources };
};
