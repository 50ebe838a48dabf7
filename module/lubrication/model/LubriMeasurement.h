#pragma once

// What the lubrication page measures and decides, apart from its windows: the high-frequency
// acceleration level of one channel with a spectrum beside it, the first level of a run as the
// reference, and whether the user should keep greasing.

#include <memory>
#include <vector>

#include "core/project/TreeNode.h"
#include "core/util/FileTime.h"

namespace k6200 {
class DataBuffer;
class DataBufferStatic;
class DataBufferSpec;
} // namespace k6200

namespace lubri {

// Below this level (g) the bearing counts as greased whatever the reference.
inline constexpr double lowLevelG = 0.24;

enum State : int { NoValue = 0, Refreshed = 1, Greased = 2, Grease = 3, GreaseFast = 4 };

// The level in percent of the reference; 0 without a value or a positive reference.
double ratio(bool hasValue, double level, double reference);
// The state to show; a refresh of everything first shows state 1, which keeps text and picture.
State decideState(bool refreshAll, bool hasValue, double level, double reference);
// The blink period of a state's dots and picture in ms; 0: no blinking.
int blinkPeriodMs(State state);

} // namespace lubri

class LubriMeasurement {
public:
    LubriMeasurement();
    ~LubriMeasurement();

    // New nodes and empty buffers for the channel; the run starts over.
    void setup(uint8_t channel);
    // A new run: no reference, level or value, empty buffers.
    void restart();
    // Takes a level result newer than the last one taken.
    void poll();
    // The level buffer, then the spectrum buffer.
    std::vector<k6200::DataBuffer*> buffers() const;

    k6200::DataBufferStatic& levelBuffer() const { return *level_; }
    k6200::DataBufferSpec& spectrumBuffer() const { return *spectrum_; }
    const k6200::TreeNode& levelNode() const { return levelNode_; }

    uint8_t channel() const { return channel_; }
    bool hasValue() const { return hasValue_; }
    double level() const { return levelValue_; }
    double reference() const { return reference_; }
    double ratio() const { return lubri::ratio(hasValue_, levelValue_, reference_); }
    // A level was taken and not yet shown.
    bool newResult() const { return newResult_; }
    void clearNewResult() { newResult_ = false; }

private:
    void update();

    uint8_t channel_ = 0;
    k6200::TreeNode levelNode_;
    k6200::TreeNode spectrumNode_;
    std::unique_ptr<k6200::DataBufferStatic> level_;
    std::unique_ptr<k6200::DataBufferSpec> spectrum_;
    FILETIME lastResult_ {};
    bool newResult_ = false;
    bool hasValue_ = false;
    double reference_ = 0.0;
    double levelValue_ = 0.0;
};
