#pragma once

#include <cstdint>

#include "core/project/NodeContent.h"
#include "ui/model/ListGlyph.h"

namespace k6200 {

// The list mark of a route item from the measured state of its measurements: a tick once all are
// measured, a cross when one of them measured faulty, none while any is still to be measured.
inline uint8_t routeCheckGlyph(uint8_t measuredState)
{
    if ((measuredState & MeasurementRecord::ResultStored) == 0) {
        return listglyph::None;
    }
    return (measuredState & MeasurementRecord::ResultFaulty) != 0 ? listglyph::Cross : listglyph::Tick;
}

} // namespace k6200
