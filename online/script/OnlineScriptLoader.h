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

} // namespace k6200
