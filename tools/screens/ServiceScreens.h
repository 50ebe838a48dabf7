#pragma once

#include <chrono>
#include <functional>

class COrvDlg;

// Renders the service and diagnostic pages on an emulated unit: the bump test, the fault-source
// expert, lubrication, the stethoscope, ultrasound and the self-tests, each with the settings it
// opens with, idle and measuring.
void saveServiceScreens(COrvDlg& main, const std::function<void(const char*)>& save);

// Runs the program's events for the time, as a user waiting would let it.
void runEventsFor(std::chrono::milliseconds time);
