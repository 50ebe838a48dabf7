#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/FileTime.h"

namespace k6200 {

class DataBuffer;
class ProjectAnalyser;
class TreeNode;
struct GraphViewSettings;
struct MeasurementRecord;
struct MeasurementSet;

// One measuring place of an analyser project opened for work: the place node and one result
// buffer per measurement, kept in the order of the nodes in the project. Measurements that are
// not loaded (out of the route, or kept for their data after a removal) stay visible as idle nodes.
class AnalyzerSet {
public:
    using ChannelFlags = std::array<uint8_t, 4>;

    AnalyzerSet();
    ~AnalyzerSet();
    AnalyzerSet(const AnalyzerSet&) = delete;
    AnalyzerSet& operator=(const AnalyzerSet&) = delete;

    // Deletes the buffers; one whose view changed marks the set changed.
    void release();
    // With activeOnly, measurements out of the route become idle nodes instead of buffers.
    bool load(ProjectAnalyser* project, TreeNode* place, bool activeOnly);
    // Only the measurement with that id gets a buffer; true also when the place has no such child.
    bool loadMeasurement(ProjectAnalyser* project, TreeNode* place, uint32_t measurementId);
    bool openDataFiles();
    bool loadReferences(const ProjectAnalyser* project);

    size_t indexOf(uint32_t id) const;
    bool nameExists(std::wstring_view name) const;
    // The first of base01, base02, ... that no measurement of the set carries.
    std::wstring uniqueName(std::wstring_view base) const;

    DataBuffer* insertMeasurement(const MeasurementRecord& record, uint32_t afterId, const std::string& name,
        uint32_t codePage, const GraphViewSettings* view);
    // An empty name becomes the description of the measurement.
    DataBuffer* addMeasurement(
        const MeasurementRecord& record, uint32_t afterId, std::wstring_view name, const GraphViewSettings* view);
    DataBuffer* replaceMeasurement(const MeasurementRecord& record, uint32_t id, bool rename);
    void removeMeasurement(uint32_t id);
    bool swapMeasurements(uint32_t idA, uint32_t idB, bool write);
    // Takes the set-up unless it is equal or the place came from the PC database program.
    void updateSetup(const MeasurementSet& setup);

    // Appends the new results to the project's "data" folder; false when any buffer failed.
    bool storeResults();
    bool storeTime(FILETIME& time) const;
    void markForSave(FILETIME time);
    void markAllNewForSave();
    bool anyHasData() const;
    bool anyNewResult() const;
    bool anySaveRequest() const;
    bool isModified() const { return changed_; }
    bool hasStoredData() const;
    void nextResultTime(FILETIME time, FILETIME& next) const;
    void prevResultTime(FILETIME time, FILETIME& previous) const;
    void timeRange(FILETIME& first, FILETIME& last) const;

    // AC channels, DC channels, AC channels in X-Y pairs, DC channels in X-Y pairs.
    void usedChannels(ChannelFlags& ac, ChannelFlags& dc, ChannelFlags& acPairs, ChannelFlags& dcPairs) const;
    void takeViewSettingsFrom(const AnalyzerSet& other);

    ProjectAnalyser* project() const { return project_; }
    TreeNode* place() const { return place_; }
    const std::vector<std::unique_ptr<DataBuffer>>& buffers() const { return buffers_; }
    const std::vector<TreeNode*>& idleNodes() const { return idleNodes_; }
    bool isSingle() const { return single_; }
    void setModified() { changed_ = true; }

private:
    bool prepareLoad(ProjectAnalyser* project, TreeNode* place);
    void insertAfter(uint32_t afterId, std::unique_ptr<DataBuffer> buffer);
    bool ready() const { return project_ != nullptr && place_ != nullptr; }

    ProjectAnalyser* project_ = nullptr;
    TreeNode* place_ = nullptr;
    int32_t hint_ = 0;
    std::vector<std::unique_ptr<DataBuffer>> buffers_;
    std::vector<TreeNode*> idleNodes_;
    bool changed_ = false;
    bool single_ = false;
};

} // namespace k6200
