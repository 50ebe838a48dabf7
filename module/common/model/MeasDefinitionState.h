#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/project/NodeContent.h"
#include "core/units/Unit.h"

namespace k6200 {

// What the rows of the measurement definition dialog read and change: the definition and the
// dialog's settings that decide which rows it shows and what they offer.
struct MeasDefinitionState {
    // Tells the user why a typed value was refused or cut to its limit.
    using Refusal = std::function<void(const std::wstring& text)>;

    MeasurementRecord definition;
    // The measurement types the type row offers, in its order; without, the analyser's.
    std::span<const uint32_t> offeredTypes;
    // The units of the unit row's choices, by the value of each choice.
    std::vector<Unit> unitChoices;
    Refusal refusal;
    bool allChannels = false;
    bool offerAllChannels = false;
    bool octaveMode = false;
    // Run-up offers no record type, and its type row shows the run-up mode for the trigger mode.
    bool runup = false;
    bool triggerSetupShown = false;

    MeasParams& params() { return definition.params; }
    const MeasParams& params() const { return definition.params; }
    void refuse(const std::wstring& text) const
    {
        if (refusal) {
            refusal(text);
        }
    }
};

} // namespace k6200
