/*
 * Copies the newest samples, values and flags from memory the set does not own into its own
 * entries. The three binding methods store bare source pointers, and update reads through them on
 * every call, so the sources must stay valid until clear or a new binding replaces them. None of
 * these methods takes the lock; the caller holds it around them.
 */
#include "core/records/RecordBufferSet.h"

#include <algorithm>

namespace k6200 {

namespace {

uint8_t readFlag(const uint8_t* source)
{
    return source != nullptr ? *source : 0;
}

void updateValue(RecordBufferSet::ValueEntry& entry)
{
    if (entry.enabled) {
        // The value is kept as read, without factor and offset. An enabled entry with no source
        // reads 0.
        entry.value = entry.valueSource != nullptr ? *entry.valueSource : 0.0;
        entry.flagA = readFlag(entry.flagASource);
        entry.flagB = readFlag(entry.flagBSource);
    }
}

} // namespace

bool RecordBufferSet::setAc(int channel, const Unit& unit, int32_t count, const double* valuesSource,
    const uint8_t* flagASource, const uint8_t* flagBSource)
{
    if (channel < 0 || channel >= static_cast<int>(ac.size())) {
        return false;
    }
    AcEntry& entry = ac[channel];
    entry.channel = channel;
    entry.unit = unit;
    entry.count = std::max(count, 0);
    // Sized here so that update can copy into it without allocating. A negative count has become
    // 0, which gives an empty buffer that update skips.
    entry.values.assign(static_cast<size_t>(entry.count), 0.0);
    entry.minimum = 0.0;
    entry.maximum = 0.0;
    entry.valuesSource = valuesSource;
    entry.flagASource = flagASource;
    entry.flagBSource = flagBSource;
    entry.enabled = true;
    return true;
}

bool RecordBufferSet::setDc(
    int channel, const Unit& unit, double factor, double offset, const double* valueSource, const uint8_t* flagSource)
{
    if (channel < 0 || channel >= static_cast<int>(dc.size())) {
        return false;
    }
    ValueEntry& entry = dc[channel];
    // Resets what this binding does not set, so that no value or flag of an earlier one remains.
    entry = ValueEntry {};
    entry.channel = channel;
    entry.unit = unit;
    entry.factor = factor;
    entry.offset = offset;
    entry.valueSource = valueSource;
    entry.flagASource = flagSource;
    entry.enabled = true;
    return true;
}

bool RecordBufferSet::setTacho(int index, const double* valueSource)
{
    if (index != 0) {
        return false;
    }
    tacho = ValueEntry {};
    tacho.valueSource = valueSource;
    tacho.enabled = true;
    return true;
}

void RecordBufferSet::update(bool isTriggered, uint8_t reducerStatus, int64_t recorded, int64_t limit)
{
    for (AcEntry& entry : ac) {
        if (!entry.enabled) {
            continue;
        }
        if (entry.valuesSource != nullptr && entry.count > 0) {
            std::copy_n(entry.valuesSource, entry.count, entry.values.begin());
            // The count is above 0 here, so both iterators point at an element: samples 1, -3, 2
            // give minimum -3 and maximum 2.
            auto [low, high] = std::minmax_element(entry.values.begin(), entry.values.end());
            entry.minimum = *low;
            entry.maximum = *high;
        }
        entry.flagA = readFlag(entry.flagASource);
        entry.flagB = readFlag(entry.flagBSource);
    }
    for (ValueEntry& entry : dc) {
        updateValue(entry);
    }
    updateValue(tacho);
    triggered = isTriggered;
    status = reducerStatus;
    recordedTime = recorded;
    lengthLimit = limit;
    valid = true;
    updated = true;
}

void RecordBufferSet::clear()
{
    for (size_t i = 0; i < ac.size(); ++i) {
        ac[i] = AcEntry {};
        // The reset has set the channel number to 0, so each entry gets its own index back.
        ac[i].channel = static_cast<int32_t>(i);
    }
    for (size_t i = 0; i < dc.size(); ++i) {
        dc[i] = ValueEntry {};
        dc[i].channel = static_cast<int32_t>(i);
    }
    tacho = ValueEntry {};
    valid = false;
    updated = false;
    status = 0;
    triggered = false;
    lengthLimit = 0;
    recordedTime = 0;
}

int RecordBufferSet::acCount() const
{
    return static_cast<int>(std::count_if(ac.begin(), ac.end(), [](const AcEntry& e) { return e.enabled; }));
}

int RecordBufferSet::dcCount() const
{
    return static_cast<int>(std::count_if(dc.begin(), dc.end(), [](const ValueEntry& e) { return e.enabled; }));
}

} // namespace k6200
