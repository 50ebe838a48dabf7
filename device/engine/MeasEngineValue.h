#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/util/DisplayValue.h"
#include "device/OrvDevice.h"
#include "device/engine/LoopEndNotice.h"
#include "device/engine/RealTimePacer.h"

// Measures the peak of one AC input block by block, for the bump test: the current value, the
// largest since the page last read it and the largest since the start.
class MeasEngineValue : public OrvDevice {
public:
    MeasEngineValue();
    MeasEngineValue(FtdiDriver& driver, const UsbUnitTable& units);
    ~MeasEngineValue() override;

    // globalChannel counts the AC inputs of all units of the inputs' instrument.
    bool prepare(const RunInputs& inputs, uint8_t globalChannel, std::vector<std::wstring>& errors);
    // target (null: none) receives message a second after the loop has ended.
    bool start(platform::MessageTarget* target, uint32_t message);
    void stop();
    void readCurrent(DisplayValue& out) const;
    // The largest value since the last read; the next read starts from the current value.
    void readMax(DisplayValue& out);
    DisplayValue maxSinceStart() const;

protected:
    void onSetup() override;
    void onBlock() override;

private:
    // The values start over in the sensor's factor and unit; under the value lock.
    void showIn(const k6200::SensorAC& sensor);

    mutable std::mutex valueLock_;
    uint8_t channel_ = 0;
    bool stopped_ = false;
    DisplayValue maxSinceRead_;
    DisplayValue current_;
    DisplayValue maxSinceStart_;
    RealTimePacer pacer_;
    LoopEndNotice notice_;
};
