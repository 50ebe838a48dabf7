#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

class COrvDlg;

// Renders the service and diagnostic pages on an emulated unit: the bump test, the fault-source
// expert, lubrication, the stethoscope, ultrasound and the self-tests, each with the settings it
// opens with, idle and measuring; when recordRoot holds the sample record "Sample", the bump test's
// spectrum measured from that record under the record's preview.
void saveServiceScreens(
    COrvDlg& main, const std::function<void(const char*)>& save, const std::filesystem::path& recordRoot);

// Runs the program's events for the time, as a user waiting would let it.
void runEventsFor(std::chrono::milliseconds time);

// The emulated units of the screens sample this many times faster than real time, so that the
// pages reach a run's outcome in a fraction of the time it measures.
constexpr int signalPace = 4;

// Runs the program's events while the units sample the time of signal given.
void runSignalFor(std::chrono::milliseconds signalTime);
