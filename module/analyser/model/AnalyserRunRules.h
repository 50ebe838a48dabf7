#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class LocalizedText;
struct RunupGlobals;

namespace k6200 {

// What a route run's new results tell the user before they are saved: overload first, then one
// speed message, no speed before low speed before high speed.
struct RunResultNotes {
    bool overload = false;
    bool noSpeed = false;
    bool lowSpeed = false;
    bool highSpeed = false;

    // status: the result's status word; speed: the result's speed (not positive: none).
    void add(uint32_t status, double speed);
    // The speed message to show, null for none.
    const LocalizedText* speedMessage() const;
};

// How continuous saving cuts its trend entries: after a volume of results or a time period.
struct ContinuousSavingLimits {
    uint64_t byteLimit = 0;
    uint64_t interval = 0; // 100-ns units
};
// "max memory size" MiB (at most 10,000; 0 gives 1), "length" periods of "time unit" (1 hours,
// 2 minutes, any other days).
ContinuousSavingLimits continuousSavingLimits(const RunupGlobals& settings);

// A refused measurement of a graph set that only shows its reason in its graph, without asking:
// a channel refusal with several units, or status 0 with one.
bool refusalShownOnlyInGraph(int32_t status, int32_t unitCount);

// The full scale of a WAV export: the magnitude of the typed number; none for text that is no
// number and for 0, which would scale every sample to infinity.
std::optional<double> parseWavFullScale(std::wstring_view text);

} // namespace k6200
