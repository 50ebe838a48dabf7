#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/util/FileTime.h"
#include "graph/model/GraphSetModel.h"
#include "module/analyser/model/AnalyzerSet.h"

namespace k6200 {

class ProjectAnalyser;
class TreeNode;
struct MeasurementSet;

// The model of the analyser page and of the windowless analysis: the open analyser project, where
// the user stands in its tree, the measuring set open for measuring, a second set over stored
// results (the trend set) and the project of a running continuous saving. Failures of project
// operations go as texts into the caller's error list; the controller shows nothing itself.
// One thread uses a controller at a time. Its sets are what the page's graph container shows.
class AnalyzerController : public GraphSetModel {
public:
    using ErrorList = std::vector<std::wstring>;

    AnalyzerController();
    ~AnalyzerController() override;
    AnalyzerController(const AnalyzerController&) = delete;
    AnalyzerController& operator=(const AnalyzerController&) = delete;

    // ---- life cycle and project
    // Drops an open project unwritten; code receives the open's result code.
    bool openProject(const wchar_t* root, const wchar_t* name, int32_t& code, ErrorList& errors);
    // Closes the set and writes the project when it was modified; false when that write failed.
    bool closeProject();
    // Forgets everything without writing; the modified flag survives until the next open.
    void reset();
    bool saveProject();
    // The project's script on the disc holds the tree as edited: false after a failed write of
    // the tree until a write succeeds.
    bool treeWritten() const { return treeWritten_; }
    void setModified() override { modified_ = true; }
    bool isModified() const;
    bool isSingleMeasurementSet() const;
    bool hasProject() const { return treeActual_ != nullptr; }
    const ProjectAnalyser* project() const { return treeActual_.get(); }
    // The project's first node is not a measuring place: it has levels above its sets.
    bool isStructured() const { return structured_; }

    // ---- tree navigation
    TreeNode* currentNode() const { return nodeActual_; }
    void setCurrentNode(TreeNode* node);
    TreeNode* findMachineNode() const;
    bool isAtTop() const;
    TreeNode* enterChild(uint32_t id);
    TreeNode* goToParent();
    bool openSet(uint32_t placeId);
    bool openSetAtMeasurement(uint32_t placeId, uint32_t measurementId);
    // Ends continuous saving and the trend set, hands view changes to the project's modified flag.
    void closeSet();

    // ---- children of the current node
    TreeNode* findChild(uint32_t id) const;
    void childNodes(std::vector<TreeNode*>& nodes, std::vector<uint8_t>& flags) const;
    bool getChildNodes(uint32_t parentId, std::vector<TreeNode*>& nodes, std::vector<uint8_t>& flags) const;
    bool nextActiveChild(uint32_t afterId, uint32_t& nextId) const;
    bool childHasData(uint32_t id) const;
    void setChildMeasurementRecord(uint32_t id, const MeasurementRecord& record);
    TreeNode* addChild(std::wstring_view name, uint32_t afterId, const MeasurementRecord* record, ErrorList& errors);
    TreeNode* copyChild(uint32_t sourceId, std::wstring_view name, const MeasurementRecord* record, ErrorList& errors);
    bool deleteChild(uint32_t id, ErrorList& errors);
    bool clearChildData(uint32_t id, ErrorList& errors);
    bool clearChildChecks(uint32_t id, ErrorList& errors);
    bool renameChild(uint32_t id, std::wstring_view name, ErrorList& errors);
    bool childNameExists(std::wstring_view name) const;
    std::wstring uniqueChildName(std::wstring_view base) const;
    std::wstring uniqueMeasurementName(std::wstring_view base) const;

    // ---- the open set
    AnalyzerSet* set() const { return setActual_.get(); }
    TreeNode* setNode() const;
    const std::vector<std::unique_ptr<DataBuffer>>* setBuffers() const override;
    bool setNameExists(std::wstring_view name) const;
    bool usedChannels(AnalyzerSet::ChannelFlags& ac, AnalyzerSet::ChannelFlags& dc, AnalyzerSet::ChannelFlags& acPairs,
        AnalyzerSet::ChannelFlags& dcPairs) const;
    bool anyMeasurementHasData() const;
    bool anyNewResult() const;
    bool anySaveRequest() const;
    void markResultsForSave(FILETIME time) override;
    // Also writes the tree when the script on the disc does not name what was stored: false when
    // either failed.
    bool storeSetResults();
    // Appends the buffers of measurements in the route; the number of buffers of the set.
    size_t collectActiveBuffers(std::vector<DataBuffer*>& buffers) const;
    DataBuffer* addMeasurement(const MeasurementRecord& record, uint32_t afterId, std::wstring_view name,
        const GraphViewSettings* view) override;
    DataBuffer* replaceMeasurement(const MeasurementRecord& record, uint32_t id, bool rename) override;
    void removeMeasurement(uint32_t id) override;
    void swapMeasurements(uint32_t idA, uint32_t idB) override;
    void updateSetSetup(const MeasurementSet& setup);
    bool clearSetData(bool markSaved, ErrorList& errors);
    bool setHasStoredData() const;

    // ---- texts
    std::wstring projectNameText() const;
    std::wstring projectPathText() const;
    std::wstring titleText() const;
    std::wstring setTitleText() const;
    std::wstring pathText() const;

    // ---- speeds
    void setDefaultSpeed(double speed) { speedDefault_ = speed; }
    double defaultSpeed() const { return speedDefault_; }
    void setMachineSpeed(double speed);
    void clearMachineSpeed() { speedMachineSet_ = false; }
    void setMeasuredSpeed(double speed);
    void clearMeasuredSpeed() { speedMeasuredSet_ = false; }
    bool hasMachineSpeedMode() const { return machineHasSpeedMode_; }
    bool hasMachineSpeed() const { return speedMachineSet_; }
    bool hasMeasuredSpeed() const { return speedMeasuredSet_; }
    uint8_t machineSpeedMode() const { return machineSpeedMode_; }
    double speed() const;

    // ---- continuous saving and trend entries
    // Begins a trend entry for the open set; failures are logged and raise the save-error flag.
    void startContinuousSaving();
    void stopContinuousSaving();
    void rebuildTrendList();
    void clearTrendList() { trendNames_.clear(); }
    std::wstring trendName(size_t index) const;
    bool hasTrendEntries() const;
    const std::vector<std::wstring>& trendNames() const { return trendNames_; }
    bool deleteTrendEntry(std::wstring_view name, ErrorList& errors);
    bool openSetHistory();
    bool openTrendEntry(std::wstring_view name);
    void closeTrendSet();
    std::wstring trendEntryName() const;
    bool isTrendEntryOpen(std::wstring_view name) const;
    AnalyzerSet* trendSet() const { return setTrend_.get(); }
    bool openTrendDataFiles();
    const std::vector<std::unique_ptr<DataBuffer>>* trendBuffers() const override;
    void trendTimeRange(FILETIME& first, FILETIME& last) const override;
    void trendNextResultTime(FILETIME time, FILETIME& next) const override;
    void trendPrevResultTime(FILETIME time, FILETIME& previous) const override;

private:
    void initAfterOpen();
    // Writes the project's tree, the edits of the tree reaching the disc as they are made.
    bool writeTree();
    void noteTreeOnDisc();
    bool discDescribesSet() const;
    // The child of the current node with that id, with the project's hint.
    TreeNode* childOfCurrent(uint32_t id) const;
    bool report(int32_t code, ErrorList& errors) const;
    // Reports the code of an edit of the tree and writes the tree when the edit was made.
    bool editTree(int32_t code, ErrorList& errors);
    // A blank item name (empty or white space only) would show as a blank row: InvalidName.
    static int32_t checkItemName(std::wstring_view name);
    bool beginSet(uint32_t placeId, TreeNode*& place);
    // Appends a copy of the place and of its active measurements to the trend project.
    void copySetNodesInto(ProjectAnalyser& trend) const;

    TreeNode* nodeActual_ = nullptr;
    mutable int32_t nodeHint_ = 0;
    std::unique_ptr<ProjectAnalyser> treeActual_;
    std::unique_ptr<AnalyzerSet> setActual_;
    std::unique_ptr<ProjectAnalyser> treeTrend_;
    std::unique_ptr<AnalyzerSet> setTrend_;
    std::unique_ptr<ProjectAnalyser> treeContSaving_;
    std::vector<std::wstring> trendNames_;
    // What the script on the disc says of each measurement: its data flag, by node id.
    std::unordered_map<uint32_t, uint8_t> discMeasuredStates_;
    bool treeWritten_ = true;
    bool structured_ = false;
    bool modified_ = false;
    double speedDefault_ = 0.0;
    double speedMachine_ = 0.0;
    double speedMeasured_ = 0.0;
    bool speedMachineSet_ = false;
    bool machineHasSpeedMode_ = false;
    bool speedMeasuredSet_ = false;
    uint8_t machineSpeedMode_ = 0;
};

} // namespace k6200
