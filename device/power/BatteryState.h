#pragma once

// What the battery symbol shows, and the low-battery warning it raises.
struct BatteryState {
    int percent = -1; // -1 before the first reading
    bool charging = false;
    bool lowBattery = false; // the warning blinks
    bool blinkOff = false; // the hidden phase of blinking
    int alertPercent = 30;
    int dangerPercent = 10;

    enum class Level { Good, Alert, Danger };
    Level level() const;

    // A reading of the power status; a charge above 100 counts as 100. The warning starts when the
    // charge falls to 6 % while not charging, and ends above 6 % or when charging begins.
    enum class Change { None, Redraw, WarningStarted };
    Change applyReading(int newPercent, bool newCharging);
    static constexpr int lowPercent = 6;
};
