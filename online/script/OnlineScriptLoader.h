#pragma once

// Loads the online measurement script of an online installation at start-up: reads "script.r26"
// from the data folder, rebuilds the table of measuring units from its unit records (run-up by
// time, with the script's time step) and makes every measurement inactive whose input channels the
// unit records leave disabled. The caller then builds its online project from the active records.

#include <string>
#include <vector>

#include "online/script/OnlineScript.h"

namespace k6200 {

class MeasParams;
struct MeasurementSet;

class OnlineScriptLoader {
public:
    bool loaded = false;
    OnlineScript script;

    // False, with the unit table unchanged and no records, when the script cannot be read; the
    // error's text goes to errors when given.
    bool load(std::vector<std::wstring>* errors = nullptr);

    // Whether the inputs the measurement takes are enabled in the unit records. A channel of a
    // unit beyond the records, and a measurement without inputs, counts as enabled.
    bool channelsAvailable(const MeasParams& params) const;
    bool acChannelEnabled(const uint8_t* channel) const;
    bool dcChannelEnabled(const uint8_t* channel) const;
    bool speedChannelEnabled(const uint8_t* channel) const;

private:
    void rebuildUnits();
};

// The machine classes and bearings of a unit's inputs belong to the instrument, not to the script:
// a set-up from the script takes them from the instrument's set-up of that unit.
void keepInstrumentInputSettings(MeasurementSet& scripted, const MeasurementSet& instrument);

} // namespace k6200
