#pragma once

// One 4-20 mA current-loop output of the online relay board, driven by one measurement's value.

#include <cstdint>
#include <functional>
#include <string>

#include "online/script/OnlineScript.h"

namespace k6200 {

class DataBuffer;

// How a loop is configured: the settings in the shape of the script's range item (enabled, index,
// measurement id, low and high limit, the outputs below, above, on a sensor or speed fault and on
// an overload) and the board's command with one floating-point conversion for the current in mA.
struct OnlineLoopConfig {
    ScriptRangeItem settings;
    std::string format;
};

class OnlineLoop {
public:
    using Send = std::function<bool(const std::string&)>;
    static constexpr double lowestOutput = 3.5;
    static constexpr double highestOutput = 24.0;

    explicit OnlineLoop(OnlineLoopConfig config);

    uint32_t index() const { return config_.settings.word1; }
    uint32_t measurementId() const { return config_.settings.word2; }
    bool enabled() const { return config_.settings.flag != 0; }
    bool hasBuffer() const { return buffer_ != nullptr; }
    void bind(DataBuffer* buffer) { buffer_ = buffer; }

    // The output for the buffer's current result; nothing to send without a result.
    bool output(double& milliamps) const;
    // Sends the output when its command differs from the one the board acknowledged last.
    void update(const Send& send);
    // The board's output is unknown again.
    void forget() { acknowledged_.clear(); }
    double current() const { return current_; }

private:
    OnlineLoopConfig config_;
    DataBuffer* buffer_ = nullptr;
    // Between the limits the value maps linearly onto the outputs below and above them.
    double gain_ = 0.0;
    double offset_ = 0.0;
    std::string acknowledged_;
    double current_ = 0.0;
};

} // namespace k6200
