#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

// The platform's power scheme as far as the display is concerned: the value index of the
// display's power setting on mains and on battery, and making the scheme active. Each call
// returns 0 on success or the platform's error.
class DisplayPowerScheme {
public:
    virtual ~DisplayPowerScheme() = default;
    virtual int32_t writeAcValueIndex(uint32_t value) = 0;
    virtual int32_t writeDcValueIndex(uint32_t value) = 0;
    virtual int32_t setActive() = 0;
};

// The process-wide power settings: the measurement status panel asks for value 0 while a run
// lasts and the main window for 1 when it is idle. Nothing is bound on this platform, so the
// requests have no effect unless a scheme is bound.
class PowerSettings {
public:
    static PowerSettings& instance();

    // Releases a bound scheme and logs the start of power management. Always true.
    bool init();
    // The scheme that later requests address; none unbinds.
    void bind(std::unique_ptr<DisplayPowerScheme> scheme);
    // Writes the value for mains and battery and activates the scheme; each failing step is
    // logged and the next one still tried.
    void setDisplayPowerValue(uint32_t value);
    void forMeasurement() { setDisplayPowerValue(0); }
    void forIdle() { setDisplayPowerValue(1); }

private:
    std::mutex lock_;
    std::unique_ptr<DisplayPowerScheme> scheme_;
};
