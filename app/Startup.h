#pragma once

#include "app/model/OrvStartup.h"

// The windows of the instrument application: the application object is made only when a window is
// shown, so the windowless analysis runs without a display.
class OrvScreens : public OrvWindows {
public:
    OrvScreens(int& argc, char** argv);
    void refuseSecondInstance() override;
    void runMainWindow() override;

private:
    int& argc_;
    char** argv_;
};
