#pragma once

// The newest values of every recorded channel, shared between the record processor, which
// updates them once per block, and the recorder's live display. Every access happens under the
// set's lock.

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "core/units/Unit.h"

namespace k6200 {

class RecordBufferSet {
public:
    struct AcEntry {
        int32_t channel = 0;
        std::vector<double> values;
        int32_t count = 0;
        double minimum = 0.0;
        double maximum = 0.0;
        uint8_t flagA = 0;
        uint8_t flagB = 0;
        bool enabled = false;
        Unit unit;
        const double* valuesSource = nullptr;
        const uint8_t* flagASource = nullptr;
        const uint8_t* flagBSource = nullptr;
    };

    // A DC channel or the tacho: one value per block.
    struct ValueEntry {
        int32_t channel = 0;
        double value = 0.0;
        double offset = 0.0;
        double factor = 1.0;
        uint8_t flagA = 0;
        uint8_t flagB = 0;
        bool enabled = false;
        Unit unit;
        const double* valueSource = nullptr;
        const uint8_t* flagASource = nullptr;
        const uint8_t* flagBSource = nullptr;
    };

    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }

    // Binding allocates; update does not. False for a channel out of range.
    bool setAc(int channel, const Unit& unit, int32_t count, const double* valuesSource, const uint8_t* flagASource,
        const uint8_t* flagBSource);
    bool setDc(int channel, const Unit& unit, double factor, double offset, const double* valueSource,
        const uint8_t* flagSource);
    bool setTacho(int index, const double* valueSource);
    // Takes the newest values from the bound sources.
    void update(bool isTriggered, uint8_t reducerStatus, int64_t recorded, int64_t limit);
    // Unbinds every entry.
    void clear();

    int acCount() const;
    int dcCount() const;
    int tachoCount() const { return tacho.enabled ? 1 : 0; }

    bool valid = false; // at least one update since clear
    bool updated = false; // set by every update; the display clears it
    uint8_t status = 0;
    bool triggered = false;
    int64_t lengthLimit = 0;
    int64_t recordedTime = 0;
    std::array<AcEntry, 4> ac;
    std::array<ValueEntry, 4> dc;
    ValueEntry tacho;

private:
    std::recursive_mutex mutex_;
};

} // namespace k6200
