/*
 * Takes a picture of the record buffer set for the live view and words its speed, DC values and
 * overloads. liveRecordOf copies the plain values but only points at the AC samples, which stay in
 * the set. The text functions work from the copied values alone and do not touch the samples.
 */
#include "graph/model/RecorderLive.h"

#include <algorithm>

#include "core/records/RecordBufferSet.h"
#include "core/units/DisplayUnits.h"
#include "text/format/NumberText.h"
#include "text/sections/ErrorTexts.h"

LiveRecord liveRecordOf(const k6200::RecordBufferSet& set)
{
    LiveRecord record;
    record.recording = set.valid;
    // The speed itself is copied either way, so a reader has to check this flag before relying on
    // it.
    record.speedValid = set.tacho.enabled && set.tacho.value > 0.0;
    record.speed = set.tacho.value;
    for (size_t i = 0; i < record.ac.size(); ++i) {
        const k6200::RecordBufferSet::AcEntry& from = set.ac[i];
        LiveAcChannel& to = record.ac[i];
        // An enabled channel without any samples yet counts as not valid, so a valid one has a
        // block to point at.
        to.valid = from.enabled && !from.values.empty();
        to.overload = from.flagA != 0;
        to.icpError = from.flagB != 0;
        to.samples = from.values.data();
        // The entry's own count may exceed what the vector holds; the smaller number keeps readers
        // inside the samples.
        to.count = std::min(from.count, static_cast<int32_t>(from.values.size()));
        to.minimum = from.minimum;
        to.maximum = from.maximum;
        to.unit = from.unit;
    }
    for (size_t i = 0; i < record.dc.size(); ++i) {
        const k6200::RecordBufferSet::ValueEntry& from = set.dc[i];
        LiveDcChannel& to = record.dc[i];
        to.valid = from.enabled;
        to.overload = from.flagA != 0;
        to.channel = from.channel;
        to.raw = from.value;
        to.offset = from.offset;
        to.sensitivity = from.factor;
        to.unit = from.unit;
    }
    return record;
}

std::wstring liveSpeedText(const LiveRecord& record, int digits)
{
    return speedText(record.speed, digits, true) + L" " + k6200::speedUnitName();
}

std::wstring dcValueText(const LiveDcChannel& dc)
{
    // The zero test also guards the division below. Otherwise raw 5, offset 1 and sensitivity 2
    // give 2.
    if (dc.overload || dc.sensitivity == 0.0)
        return L"-";
    return graphValueText((dc.raw - dc.offset) / dc.sensitivity);
}

std::wstring dcOverloadLine(const LiveRecord& record, int count)
{
    std::wstring channels;
    // A count above the array's size is cut to it, and one of 0 or less gives an empty line.
    for (int i = 0; i < count && i < static_cast<int>(record.dc.size()); ++i) {
        if (!record.dc[static_cast<size_t>(i)].valid || !record.dc[static_cast<size_t>(i)].overload)
            continue;
        if (!channels.empty())
            channels += L",";
        // The number is the place in the array counted from 1, not the channel member.
        channels += std::to_wstring(i + 1);
    }
    return channels.empty() ? std::wstring() : std::wstring(ErrorTexts.Overload.str()) + L" " + channels;
}
