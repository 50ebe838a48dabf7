#pragma once

// The start of the instrument application with its window: paths, the single instance, the log,
// the settings and the main window, whose run is the program's life. The exit code of the process.
int runOrv(int argc, char** argv);
