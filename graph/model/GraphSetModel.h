#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/util/FileTime.h"

namespace k6200 {

class DataBuffer;
struct GraphViewSettings;
struct MeasurementRecord;

// The measurement sets that a graph container shows and edits for its page: the set open for
// measuring (the live view) and a set over stored results (the trend view). The page's model
// implements it; the container knows no module.
class GraphSetModel {
public:
    virtual ~GraphSetModel() = default;

    // ---- the open set; null while none is open
    virtual const std::vector<std::unique_ptr<DataBuffer>>* setBuffers() const = 0;
    // The new measurement after the node afterId; its buffer, or null when it could not be added.
    virtual DataBuffer* addMeasurement(
        const MeasurementRecord& record, uint32_t afterId, std::wstring_view name, const GraphViewSettings* view)
        = 0;
    virtual DataBuffer* replaceMeasurement(const MeasurementRecord& record, uint32_t id, bool rename) = 0;
    virtual void removeMeasurement(uint32_t id) = 0;
    virtual void swapMeasurements(uint32_t idA, uint32_t idB) = 0;
    // The graphs' order or views changed: the set is written when it closes.
    virtual void setModified() = 0;
    virtual void markResultsForSave(FILETIME time) = 0;

    // ---- the trend set; null while none is open
    virtual const std::vector<std::unique_ptr<DataBuffer>>* trendBuffers() const = 0;
    virtual void trendTimeRange(FILETIME& first, FILETIME& last) const = 0;
    virtual void trendNextResultTime(FILETIME time, FILETIME& next) const = 0;
    virtual void trendPrevResultTime(FILETIME time, FILETIME& previous) const = 0;
};

} // namespace k6200
