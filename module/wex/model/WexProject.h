#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/measure/SensorAC.h"
#include "core/project/TreeNode.h"
#include "module/wex/model/ProjectFiles.h"
#include "module/wex/model/WexDeflection.h"
#include "module/wex/model/WexViewSettings.h"

namespace k6200 {
class StreamFile;
struct MeasurementSet;
struct MeasurementRecord;
struct GraphViewSettings;
} // namespace k6200

namespace wex {

class IRecord;
class RecordFresp;

// A deflection-shape project in memory: its folder's settings, tree and mesh, the results stored
// at the measuring directions, and the deflection values the mesh view animates. Every failure is
// a wex::Exception. New results are appended to the data file; a result stored again, and the
// settings and tree files, replace their file whole, so a crash leaves the old or the new state.
class Project {
public:
    Project();
    ~Project();
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    // A measurement type other than 9, 10 or 11 is refused (27).
    void open(const std::wstring& folder);
    // Writes the settings and tree into the folder; a missing folder is made, on the disc with its
    // name before the files go in.
    void create(const std::wstring& folder);
    void setFolder(const std::wstring& folder) { folder_ = folder; }
    const std::wstring& folder() const { return folder_; }
    void close();

    void loadSettings();
    void loadTree();
    void saveSettings();
    void saveTree();

    void loadData();
    // Deletes every result with the data folder.
    void clearData();
    // direction: the selected one; reference: the reference channel's spectrum of a frequency
    // response (null for the other types); place: the set-up of the measuring unit.
    void storeResult(int32_t direction, const IRecord& result, const double* reference, const k6200::MeasurementSet& place);
    bool hasResult(int32_t direction);
    void readResult(int32_t direction, IRecord& result);
    const WexDeflection& deflectionCache();
    std::set<int> measuredDirections() const;
    // The reference direction of a frequency response, else -1.
    int32_t referenceDirection() const;
    bool dataFolderExists() const;
    const std::vector<k6200::SensorAC>& sensors();
    bool sensorsMatch(const IRecord& result);

    void setDefinition(const k6200::MeasurementRecord& definition);
    void setViewSettings(const WexViewSettings& settings);
    void setDefinitionAndSettings(const k6200::MeasurementRecord& definition, const WexViewSettings& settings);
    void setCurrentDirection(int32_t number);
    void setGraphViewSettings(const k6200::GraphViewSettings& view);
    // The analysis windows as the graph edited them in a copy of the definition; the tree is saved
    // only when they changed.
    void setWindows(const k6200::MeasParams& edited);

    const WexViewSettings& viewSettings() const { return settings_; }
    const k6200::TreeNode& placeNode() const { return place_; }
    const k6200::TreeNode& measurementNode() const { return measurement_; }
    const k6200::MeasurementRecord& definition() const;
    bool changed() const { return changed_; }
    bool dataChanged() const { return dataChanged_; }

    void computeDeflection(int32_t direction, const IRecord& result);

private:
    k6200::MeasurementRecord& definitionRecord();
    void resetData();
    std::unique_ptr<IRecord> makeRecord() const;
    void writeEntry(int32_t direction, const IRecord& result, IndexEntry& entry);

    std::wstring folder_;
    std::unique_ptr<k6200::StreamFile> data_; // null while the data are not loaded
    WexViewSettings settings_;
    k6200::TreeNode place_;
    k6200::TreeNode measurement_;
    std::map<int32_t, IndexEntry> index_;
    WexDeflection deflection_;
    std::unique_ptr<RecordFresp> reference_;
    std::vector<k6200::SensorAC> sensors_;
    bool changed_ = true;
    bool dataChanged_ = false;
};

} // namespace wex
