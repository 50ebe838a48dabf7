#pragma once

// Registers the page of every module that has one with the main window; the program calls it once,
// before the window opens. The pages are named here instead of registering themselves: the linker
// leaves out of a static library the objects that nothing refers to.
void registerModulePages();
