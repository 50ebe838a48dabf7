#pragma once

// The result buffer of one measurement node: the current result (header, channel sensors and the
// kind's values or arrays), the index of the node's stored results, its reference, a live and a
// history trend, the graphs' display state, and one lock. One kind per measurement type derives
// from it; CreateDataBuffer picks the kind for a node.
//
// Callers hold the lock around everything that reads or changes the current result. The lock is
// re-entrant: a caller that holds it may call operations that take it again.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/buffer/ViewState.h"
#include "core/measure/MeasParams.h"
#include "core/result/ChannelSensors.h"
#include "core/result/ResultFile.h"
#include "core/result/ResultHeader.h"
#include "core/result/ResultIndex.h"
#include "core/result/TrendBuffer.h"
#include "core/util/FileTime.h"

class AlarmCondition;

namespace k6200 {

class DataBufferOld;
class Reference;
class TreeNode;
struct MeasurementRecord;
struct Unit;

// Hands one stored result's entry and the positioned result file to an exporter's loader, which
// reads the entry's data section itself.
using StoredResultLoader = std::function<bool(const ResultEntry& entry, Stream& file)>;

class DataBuffer {
public:
    DataBuffer();
    virtual ~DataBuffer();
    DataBuffer(const DataBuffer&) = delete;
    DataBuffer& operator=(const DataBuffer&) = delete;

    // ---- kind operations, with the base behaviour where a kind may keep it
    virtual bool isValueKind() const { return false; }
    virtual bool isBinaryKind() const { return false; }
    // The unit of the presented definition; the index matters only to composite kinds.
    virtual const Unit* getUnit(uint32_t index) const;
    // Sizes the arrays for data length n; arrays are reallocated only when n exceeds their capacity.
    virtual void resize(uint32_t n) = 0;
    // Bytes of the data section for data length n.
    virtual uint32_t getDataSize(uint32_t n) const = 0;
    // Whether stored data of the size can hold a result of length n, by the kind's size rule.
    virtual bool isStoredSizeValid(uint32_t n, uint32_t dataSize) const;
    // Copies the current result into the compact old layout of its type, sized to the data
    // length; false, changing nothing, for a layout of another type.
    virtual bool exportToOld(DataBufferOld& old) = 0;
    // Takes a result from the old layout; array kinds take their data length from it.
    virtual bool importFromOld(const DataBufferOld& old) = 0;
    virtual double* getMainArray() { return nullptr; }
    // Minima, maxima and derived arrays of the current result.
    virtual void updateDerived() { }
    // Values to the no-value marker (or zero) where the kind has values.
    virtual void init() { }
    // Writes the data section; the bytes written, 0 on failure.
    virtual uint32_t writeData(Stream& stream) = 0;
    // Loads the data of index entry i.
    virtual bool readStoredData(uint32_t i) = 0;
    virtual void copyViewSettings(const DataBuffer& other);
    virtual uint32_t getLiveTrendColumnCount() const { return 0; }
    // Adds the current result as a row to the live trend.
    virtual void pushTrend() { }
    virtual uint32_t getHistoryTrendColumnCount() const { return getLiveTrendColumnCount(); }
    virtual void rebuildHistoryTrend() { }
    // Loads the node's reference file from the folder; a missing or unreadable file leaves the
    // buffer without a reference and is no failure.
    virtual bool loadReference(std::wstring_view folder);
    virtual bool setLimitChecker(AlarmCondition* condition);
    virtual bool checkLimits() { return true; }
    // The node's last-result record from a stored entry / from the current header.
    virtual void updateStatisticsFromEntry(const ResultEntry& entry);
    virtual void updateStatistics();

    // ---- the kind's arrays, read and written under the lock. Values a kind works out only when
    // read are worked out by the accessor, once for the whole array; a writer gets them worked out
    // before it writes, so nothing handed over earlier overwrites what it writes.
    size_t arrayCount() const { return arrays_.size(); }
    // Null for an index the kind has no array at.
    const double* array(size_t i) const;
    double* writableArray(size_t i);
    // The flag arrays, and the fixed-size records of a block kind: nothing in them is worked out
    // when read.
    std::span<uint8_t* const> byteArrays() const { return byteArrays_; }
    std::span<uint8_t* const> blocks() const { return blocks_; }

    // ---- graph and export accessors
    virtual double* getGraphArray() { return nullptr; }
    virtual uint32_t getGraphLength() const { return 0; }
    virtual bool hasArrays() const { return false; }
    virtual uint32_t getExportLength() const { return 0; }
    virtual double getXStart() const { return 0.0; }
    virtual const double* getExportColumn1() { return nullptr; }
    virtual const double* getExportColumn2() { return nullptr; }
    virtual const double* getExportColumn3() { return nullptr; }
    virtual const double* getExportColumn4() { return nullptr; }
    virtual const uint8_t* getExportFlags() { return nullptr; }

    // ---- column names (8-bit)
    // The unit's text in brackets; an empty pair without a unit.
    virtual std::string columnName(std::string_view label, const Unit* unit, bool rms) const;
    // label[text] (label[text RMS] when rms) when a text is given at all, else the label alone.
    virtual std::string columnNameText(
        std::string_view label, std::optional<std::string_view> unitText, bool rms) const;
    // label[b/a]
    virtual std::string ratioColumnName(std::string_view label, const Unit* a, const Unit* b) const;
    virtual std::string exportXName() const { return {}; }
    virtual std::string exportColumn1Name() const { return {}; }
    virtual std::string exportColumn2Name() const { return {}; }
    virtual std::string exportColumn3Name() const { return {}; }
    virtual std::string exportColumn4Name() const { return {}; }
    virtual std::string exportFlagsName() const { return "trigs"; }
    // The x name, then ";" and the name of each column the kind has.
    virtual std::string arrayCsvHeader();

    // ---- trends as the exporters read them
    virtual bool hasTrendValues() const { return false; }
    virtual uint32_t getHistoryRowCount() const;
    virtual bool historyHasSpeed() const { return false; }
    virtual uint32_t getHistoryValueCount() const { return getHistoryTrendColumnCount(); }
    virtual const FILETIME* getHistoryTimes() const;
    virtual const double* getHistorySpeeds() const;
    virtual const double* getHistoryColumn(uint32_t i) const;
    virtual std::string trendTimeName() const { return "date/time"; }
    virtual std::string trendSpeedName() const { return "speed[Hz]"; }
    virtual std::string trendValue1Name() const { return {}; }
    virtual std::string trendValue2Name() const { return {}; }
    virtual std::string trendValue3Name() const { return {}; }
    virtual std::string trendValue4Name() const { return {}; }
    virtual std::string trendValue5Name() const { return {}; }
    virtual std::string trendValue6Name() const { return {}; }
    virtual std::string trendCsvHeader() const;

    // ---- time signal and timing
    virtual bool isTimeSignal() const { return false; }
    virtual double getMinimum() const { return 0.0; }
    virtual double getMaximum() const { return 0.0; }
    virtual double getDuration() const;
    virtual double getTotalTime(bool withOverlap) const;
    virtual double getStepTime(uint8_t overlap) const;

    // ---- lock (BasicLockable, so std::lock_guard and std::unique_lock take a buffer)
    void lock() { lock_.lock(); }
    void unlock() { lock_.unlock(); }
    bool try_lock() { return lock_.try_lock(); }

    // No result, nothing unsaved, changed; the live trend emptied when it restarts; then init.
    void reset();
    void setNodeName(std::string_view name, uint32_t tag);
    // Channel i's record (0 or 1; any other i gives channel 0's) of the presented result.
    const SensorAC* getSensorAC(uint32_t i) const;

    // ---- result file
    // False when what was appended could not be synced (ResultFile::close).
    bool closeFile() { return file.close(); }
    // Forgets the stored results and presents the live result again.
    void resetSelection();
    bool openAppend(std::wstring_view folder);
    bool openRead(std::wstring_view folder);
    // Indexes the node's result file; a missing file gives true and an empty index.
    bool openDataFile(std::wstring_view folder);
    // Writes an unsaved result of a node in the route into the folder's result file, stamped with time.
    bool saveResult(std::wstring_view folder, FILETIME time);
    // The current result's status carries a measurement fault.
    bool hasResultFault() const;
    // Takes a data processor's result; appends it at once while the result file is open.
    bool storeResult(const ResultHeader& resultHeader, bool save);
    // False, changing nothing, when results of the new definition cannot stand beside the old ones.
    bool setMeasParams(const MeasParams& params);

    // ---- stored results
    uint32_t getResultCount() const { return index.size(); }
    ResultEntry* getResultEntry(uint32_t i) { return i < index.size() ? &index.at(i) : nullptr; }
    bool selectStoredResult(uint32_t i);
    void selectResultAtTime(FILETIME time);
    // The result of the last time search; else -1 and the neighbours of the searched time.
    bool getSelectedResult(int32_t& selected, int32_t& below, int32_t& above) const;
    void findNextResultTime(FILETIME time, FILETIME& next) const;
    void findPrevResultTime(FILETIME time, FILETIME& previous) const;
    void extendTimeRange(FILETIME& first, FILETIME& last) const;
    // Takes the lock itself: true, with the time, when the latest result is newer than known.
    bool takeNewResultTime(FILETIME& known);
    void markStatisticsChanged();
    // Cuts the newest stored result stamped with time from the file; false only when the cut fails.
    bool removeLastStoredResult(FILETIME time);
    bool exportStoredResult(uint32_t i, const StoredResultLoader& loader);

    // ---- trends
    bool createLiveTrend(uint32_t keep, uint32_t capacity, bool restarts);
    void rebuildHistory(FILETIME origin);
    void getTrendWindow(FILETIME& start, FILETIME& end, double& startSeconds, double& endSeconds, int64_t span);

    // ---- the node
    TreeNode* getNode() const { return node; }
    MeasurementRecord& nodeRecord() const;
    MeasParams& nodeParams() const;
    DataType dataType() const { return currentParams->dataType(); }
    // Binds a new kind to its node; called by the factory only.
    void bind(TreeNode* measurementNode);

    // ---- fields the data processors, graphs and exporters work on under the lock
    uint32_t extraValueCount = 0;
    bool hasResult = false;
    bool unsaved = false;
    bool changed = false;
    bool saveThis = false;
    bool fromRecord = false;
    int32_t valueFileNumber = -1;
    int32_t progressCount = 0;
    bool useLastSpeed = false;
    double lastSpeed = 0.0;
    double totalTime = 0.0;
    // The values a data processor publishes with its result (the online cells read them).
    std::vector<double> processorData;
    // The running measurement lasts long enough to show a count-down (set by its processor).
    bool countdown = false;
    AlarmCondition* limitChecker = nullptr;
    ResultFile file;
    ResultIndex index;
    std::unique_ptr<Reference> reference;
    bool liveTrendRestarts = false;
    std::unique_ptr<TrendBuffer> liveTrend;
    std::unique_ptr<TrendBuffer> historyTrend;
    ResultHeader header;
    ChannelSensors sensors;
    ResultHeader* currentHeader = &header;
    const MeasParams* currentParams = nullptr;
    const ChannelSensors* currentSensors = &sensors;
    ViewState viewState;

protected:
    // A kind names its arrays once it has sized them.
    void setArrays(std::vector<double*> arrays, std::vector<uint8_t*> byteArrays = {}, std::vector<uint8_t*> blocks = {});
    // Works out the values of array i that the kind leaves to be worked out when read.
    virtual void settleArray(size_t /*i*/) const { }
    // The data length of the presented result.
    uint32_t presentedLength() const { return currentHeader->dataLength; }
    // The header, parameters and sensors of the live result become the presented ones.
    void presentLiveResult();
    // Node statistics from a result with up to three values.
    void setLastResult(const ResultHeader& result, double v1, double v2, double v3);
    ResultDataWriter dataWriter();
    // The fresh reference read from the node's reference file becomes the reference; none when
    // the file is missing or unreadable.
    void replaceReference(std::unique_ptr<Reference> fresh, std::wstring_view folder);
    // True when an alarm condition with a mode is attached, so results are tested.
    bool alarmActive() const;
    // A stored result's length and size agree with the kind and lie within the result file, so
    // it may size the arrays.
    bool storedDataFits(const ResultEntry& entry);
    // Whether the presented result can be tested: present and without a measurement fault.
    bool resultTestable(uint32_t status) const;
    // An array kind takes the layout's count as its data length and sizes its arrays for it.
    uint32_t takeOldCount(const DataBufferOld& old);
    // A row stamped with the result, its columns filled in order.
    static void pushTrendRow(TrendBuffer& trend, const ResultHeader& result, std::initializer_list<double> values);
    // The history trend takes the unit of the node's definition (the empty unit when it has none).
    void setHistoryUnitFromDefinition();
    // The unit of trend column names: the history trend's; null without one.
    const Unit* historyUnit() const;

private:
    std::vector<double*> arrays_;
    std::vector<uint8_t*> byteArrays_;
    std::vector<uint8_t*> blocks_;
    TreeNode* node = nullptr;
    std::recursive_mutex lock_;
};

// The buffer kind for a measurement node; null for other node kinds and for types without results.
std::unique_ptr<DataBuffer> CreateDataBuffer(TreeNode* node);

// A buffer of a signal kind (one with arrays: time, spectrum, orbit ...) that holds a current
// result; false for null.
bool hasSignalData(const DataBuffer* buffer);
// What an export can write: hasSignalData, or a value kind that holds stored results.
bool hasExportableData(const DataBuffer* buffer);

} // namespace k6200
