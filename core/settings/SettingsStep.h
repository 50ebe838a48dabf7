#pragma once

#include <filesystem>

#include "platform/Profile.h"

// One step of the settings store on a file: while it lives, the section readers and writers share
// one copy of the file, whose changes are written in one replacement, so a crash before that leaves
// the file whole. Changes that cannot be written are logged with the file and the reason, once,
// whether the step is committed or simply ends. A step of a file that a step holds already joins it.
class SettingsStep {
public:
    explicit SettingsStep(const std::filesystem::path& file);
    ~SettingsStep();
    SettingsStep(const SettingsStep&) = delete;
    SettingsStep& operator=(const SettingsStep&) = delete;

    // Writes the changes so far: false when they could not be written (they are then dropped).
    // A joined step leaves that to the step it joined.
    bool commit();

private:
    std::filesystem::path file_;
    platform::ProfileSession session_;
};
