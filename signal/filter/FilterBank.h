#pragma once

#include "frame/DecodedBlock.h"
#include "signal/filter/ChainBinding.h"
#include "signal/filter/FilterChain.h"
#include "signal/filter/FilterEnvironment.h"
#include "signal/filter/MarkerStreams.h"
#include "signal/filter/SampleCursor.h"
#include "signal/filter/SectionGroups.h"
#include "signal/octave/OctaveBank.h"

#include <array>
#include <deque>
#include <memory>
#include <vector>

namespace k6200 {
struct RecordFormat;
}

// Whether the block held a trigger, and the block's DC values.
struct DcValues {
    uint8_t triggerSeen = 0;
    const double* dc = nullptr;
};

// The filter trees of the four AC channels of one measuring unit. Processors describe the signals
// they need; the bank builds or shares the stages, hands out bindings with aligned trigger and
// tacho marks, filters everything once per block and keeps the raw position that every cursor reads.
// Everything runs on the measuring loop's thread; nothing allocates per block.
class FilterBank {
public:
    FilterBank() = default;
    FilterBank(const FilterBank&) = delete;
    FilterBank& operator=(const FilterBank&) = delete;

    // The measuring stream: its decoded block, whose arrays stay in place for the whole run and are
    // refilled for every block, and from its format the sampling rate and the integration factors.
    void init(const DecodedBlock& block, int32_t sampleRate, const IntegrationFactors& integrationFactors,
        int32_t triggerMode, int32_t triggerParameter, const FilterEnvironment& environment);
    // The unit's stream as it arrives: its format and the head of the current block, which stays
    // in place and is refilled for every block. Set after init; read by processors that store
    // the raw stream.
    void setStream(const k6200::RecordFormat& format, const uint8_t* blockHead);
    // A one-channel (specB null) or two-channel signal. The high-pass limits are applied to the
    // caller's specs. False also for a signal whose block does not divide the raw block (a rate
    // above the raw rate), which no cursor could walk, and for one whose high-pass or low-pass
    // section finds its coefficient file missing or damaged.
    bool request(FilterSpec& specA, FilterSpec* specB, ChainBinding*& binding);
    // The I (first) and Q (second) signals of a zoom band.
    bool requestZoom(FilterSpec& spec, ChainBinding*& binding);
    // A one-channel signal and an octave bank fed by it, shared with requests of the same kind.
    bool requestOctaves(FilterSpec& spec, const OctaveBankParams& params, ChainBinding*& binding, OctaveBank*& bank);

    void processBlock();
    // Advances the raw position; false past the end of the block.
    bool nextSample() { return ++position_ < input_.blockLength; }
    // Advances it by step positions, at most to just past the end of the block.
    bool nextSample(uint32_t step);

    float settlingTime() const;
    int32_t sourceRate() const;
    bool dcValue(const uint8_t* channel, const double*& value, DcValues*& dcValues);
    uint8_t settingWhenUntriggered(const uint8_t* setting) const;
    void clear();

    bool rearmTrigger() const { return rearmTrigger_; }
    bool freeRun() const { return freeRun_; }
    int32_t pretrigger() const { return pretrigger_; }
    bool triggerSeen() const { return triggerSeen_; }
    double blockSpeed() const { return blockSpeed_; }
    uint32_t position() const { return position_; }
    uint32_t blockLength() const { return input_.blockLength; }
    // The unit's own trigger mark at the current raw position (1 = trigger).
    uint8_t rawTriggerMark() const
    {
        return input_.trigger != nullptr && position_ < input_.blockLength ? input_.trigger[position_] : 0;
    }
    // The speed meter saw a tacho pulse (or timed out) in this block.
    bool pulseSeen() const { return input_.pulseSeen != nullptr && *input_.pulseSeen != 0; }
    const MarkerStreams& markers() const { return markers_; }
    // Null until init and setStream.
    const DecodedBlock* decodedBlock() const { return block_; }
    const k6200::RecordFormat* streamFormat() const { return streamFormat_; }
    const uint8_t* blockHead() const { return blockHead_; }

private:
    void applyHighPassLimits(FilterSpec& spec) const;
    FilterChain* chainFor(uint8_t channel);
    // Null when no cursor fits the first stage's block length.
    ChainBinding* bind(const FilterStage& first, const FilterStage* second);
    // The same sections of the four channels run side by side.
    void regroupSections();

    bool rearmTrigger_ = false;
    bool freeRun_ = false;
    int32_t pretrigger_ = 0;
    bool triggerSeen_ = false;
    double blockSpeed_ = 0.0;
    // What the bank reads of the stream.
    struct Source {
        uint32_t blockLength = 0;
        const uint8_t* trigger = nullptr; // 1 = trigger
        const uint8_t* pulses = nullptr; // tacho marks
        const uint8_t* pulseSeen = nullptr;
        const double* speed = nullptr;
        const double* dc = nullptr;
    };
    Source input_;
    const DecodedBlock* block_ = nullptr;
    const k6200::RecordFormat* streamFormat_ = nullptr;
    const uint8_t* blockHead_ = nullptr;
    FilterEnvironment environment_;
    std::deque<SampleCursor> cursors_; // bindings point into it: a deque never moves its items
    std::vector<std::unique_ptr<ChainBinding>> bindings_;
    std::vector<std::unique_ptr<FilterChain>> chains_;
    SectionGroups sectionGroups_;
    std::vector<std::unique_ptr<OctaveBank>> octaveBanks_;
    MarkerStreams markers_;
    std::unique_ptr<DcValues> dcValues_;
    uint32_t position_ = 0;
};
