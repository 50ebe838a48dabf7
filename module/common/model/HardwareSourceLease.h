#pragma once

#include <string>

// For a page that measures the measuring unit alone (the recorder, the calibration page): while it
// lives every unit is the measuring hardware; when it goes, the signal source chosen before, a
// replayed record or a demo file, is the source again, also for the settings the next start reads.
class HardwareSourceLease {
public:
    HardwareSourceLease();
    ~HardwareSourceLease();
    HardwareSourceLease(const HardwareSourceLease&) = delete;
    HardwareSourceLease& operator=(const HardwareSourceLease&) = delete;

    // The record replayed before; empty when none was.
    const std::wstring& previousRecord() const { return record_; }

private:
    std::wstring recordFolder_;
    std::wstring record_;
    std::wstring demoFile_;
};
