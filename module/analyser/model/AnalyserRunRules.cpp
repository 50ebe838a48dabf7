/*
 * Small rules for running and saving measurements, kept free of the page: each one turns status
 * words, settings or typed text into a decision or a limit. Only RunResultNotes keeps state,
 * gathering flags over several results until its message is asked for.
 */
#include "module/analyser/model/AnalyserRunRules.h"

#include <algorithm>
#include <cmath>

#include "core/result/ResultStatus.h"
#include "core/settings/ModuleSettings.h"
#include "text/sections/ErrorTexts.h"
#include "ui/model/EnteredNumber.h"

namespace k6200 {

void RunResultNotes::add(uint32_t status, double speed)
{
    if (::hasHighSpeed(status)) {
        highSpeed = true;
    }
    // The low speed bit stands for two cases, told apart by the speed: 12.5 sets lowSpeed, 0 sets
    // noSpeed. Flags are only ever set here, so one object can sum up a whole run.
    if (::hasLowSpeed(status)) {
        if (speed > 0) {
            lowSpeed = true;
        } else {
            noSpeed = true;
        }
    }
    if (::hasOverload(status)) {
        overload = true;
    }
}

const LocalizedText* RunResultNotes::speedMessage() const
{
    if (noSpeed) {
        return &ErrorTexts.NoSpeed;
    }
    if (lowSpeed) {
        return &ErrorTexts.LoSpeed;
    }
    if (highSpeed) {
        return &ErrorTexts.HiSpeed;
    }
    return nullptr;
}

ContinuousSavingLimits continuousSavingLimits(const RunupGlobals& settings)
{
    constexpr uint64_t mebibyte = 1024ull * 1024ull;
    constexpr int32_t maxMebibytes = 10000;
    constexpr uint64_t minute = 600000000ull;
    constexpr uint64_t hour = 36000000000ull;
    constexpr uint64_t day = 864000000000ull;
    ContinuousSavingLimits limits;
    const int32_t size = std::clamp(settings.maxMemorySize, 0, maxMebibytes);
    // A size of 0 or below ends as 1 MiB, 1,048,576 bytes; 20,000 is cut to 10,000 MiB,
    // 10,485,760,000 bytes, which needs the 64-bit product.
    limits.byteLimit = static_cast<uint64_t>(size == 0 ? 1 : size) * mebibyte;
    const uint64_t unit = settings.timeUnit == 1 ? hour : settings.timeUnit == 2 ? minute : day;
    // Five minutes give 5 * 600,000,000 = 3,000,000,000 units. A negative length gives 0 instead
    // of wrapping to a huge unsigned value.
    limits.interval = static_cast<uint64_t>(std::max(settings.length, 0)) * unit;
    return limits;
}

bool refusalShownOnlyInGraph(int32_t status, int32_t unitCount)
{
    return (status == 3 && unitCount > 1) || (status == 0 && unitCount == 1);
}

std::optional<double> parseWavFullScale(std::wstring_view text)
{
    const std::optional<double> value = parseEnteredNumber(text);
    if (!value || *value == 0.0) {
        return std::nullopt;
    }
    // The sign is dropped: -2.5 gives 2.5.
    return std::abs(*value);
}

} // namespace k6200
