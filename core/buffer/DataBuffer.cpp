/*
 * Holds what the buffer kinds share: which result is presented, how results reach the node's file
 * and come back, and how trends and statistics follow. Three pointers (header, parameters,
 * sensors) select the presented result; they aim either at the live members and the node's
 * definition or into an entry of the index. A new result enters through storeResult, which appends
 * it to an open file or leaves it unsaved for saveResult. Stored results are indexed by
 * openDataFile and then selected by number or time. Whatever empties or shortens the index must
 * move those pointers back to the live result first or directly afterwards.
 */
#include "core/buffer/DataBuffer.h"

#include "core/buffer/old/DataBufferOld.h"
#include "core/project/NodeFiles.h"
#include "core/project/TreeNode.h"
#include "core/result/AlarmCondition.h"
#include "core/result/ReferenceValue.h"
#include "core/result/ResultStatus.h"
#include "core/units/Unit.h"
#include "core/util/NoValue.h"
#include "platform/FsPath.h"

#include <utility>

namespace k6200 {

namespace {

std::string unitText(const Unit* unit)
{
    return unit != nullptr ? unit->text() : std::string {};
}

} // namespace

DataBuffer::DataBuffer() = default;

// The outcome of this close is lost; a caller that must know whether appended results were synced
// calls closeFile beforehand.
DataBuffer::~DataBuffer()
{
    file.close();
}

const Unit* DataBuffer::getUnit(uint32_t) const
{
    return currentParams->getUnit();
}

// View settings carry over only between buffers that present the same data type; otherwise the
// call changes nothing.
void DataBuffer::copyViewSettings(const DataBuffer& other)
{
    if (other.dataType() == dataType()) {
        viewState = other.viewState;
    }
}

bool DataBuffer::setLimitChecker(AlarmCondition*)
{
    return false;
}

// The base knows no values of a kind, so all three are passed as the no-value marker, while time,
// speed and status still reach the node's statistics.
void DataBuffer::updateStatisticsFromEntry(const ResultEntry& entry)
{
    setLastResult(entry.header, kNoValue, kNoValue, kNoValue);
}

void DataBuffer::updateStatistics()
{
    setLastResult(header, kNoValue, kNoValue, kNoValue);
}

void DataBuffer::setLastResult(const ResultHeader& result, double v1, double v2, double v3)
{
    nodeRecord().statistics.setLastResult(result.timeStamp, result.speed, v1, v2, v3, result.status);
}

std::string DataBuffer::columnName(std::string_view label, const Unit* unit, bool rms) const
{
    const std::string text = unitText(unit);
    return columnNameText(label, std::string_view(text), rms);
}

std::string DataBuffer::columnNameText(std::string_view label, std::optional<std::string_view> text, bool rms) const
{
    std::string name(label);
    if (text) {
        name += '[';
        name += *text;
        if (rms) {
            name += " RMS";
        }
        name += ']';
    }
    return name;
}

std::string DataBuffer::ratioColumnName(std::string_view label, const Unit* a, const Unit* b) const
{
    return std::string(label) + "[" + unitText(b) + "/" + unitText(a) + "]";
}

std::string DataBuffer::arrayCsvHeader()
{
    std::string line = exportXName();
    // A column counts as present when its data pointer is not null. Absent columns leave no empty
    // field: with only columns 1 and 3 the line is the x name, name 1 and name 3, joined by
    // semicolons.
    const auto addColumn = [&line](bool present, const std::string& name) {
        if (present) {
            line += ';';
            line += name;
        }
    };
    addColumn(getExportColumn1() != nullptr, exportColumn1Name());
    addColumn(getExportColumn2() != nullptr, exportColumn2Name());
    addColumn(getExportColumn3() != nullptr, exportColumn3Name());
    addColumn(getExportColumn4() != nullptr, exportColumn4Name());
    addColumn(getExportFlags() != nullptr, exportFlagsName());
    return line;
}

uint32_t DataBuffer::getHistoryRowCount() const
{
    return historyTrend ? historyTrend->rowCount() : 0;
}

const FILETIME* DataBuffer::getHistoryTimes() const
{
    return historyTrend ? historyTrend->times() : nullptr;
}

const double* DataBuffer::getHistorySpeeds() const
{
    return historyTrend && historyHasSpeed() ? historyTrend->speeds() : nullptr;
}

const double* DataBuffer::getHistoryColumn(uint32_t i) const
{
    // The bound is the kind's value count, which a kind may override to differ from the number of
    // columns in the trend.
    return historyTrend && i < getHistoryValueCount() ? historyTrend->column(i) : nullptr;
}

std::string DataBuffer::trendCsvHeader() const
{
    std::string line = trendTimeName();
    if (historyHasSpeed()) {
        line += ';' + trendSpeedName();
    }
    const std::string names[] = { trendValue1Name(), trendValue2Name(), trendValue3Name(), trendValue4Name(),
        trendValue5Name(), trendValue6Name() };
    const uint32_t count = getHistoryValueCount();
    // There are only six names, so both bounds are needed: a kind with two values gets two names,
    // one with eight gets six.
    for (uint32_t i = 0; i < 6 && i < count; ++i) {
        line += ';' + names[i];
    }
    return line;
}

double DataBuffer::getDuration() const
{
    return currentParams->getDuration();
}

double DataBuffer::getTotalTime(bool withOverlap) const
{
    return currentParams->getTotalTime(withOverlap);
}

double DataBuffer::getStepTime(uint8_t overlap) const
{
    return currentParams->getStepTime(overlap);
}

const double* DataBuffer::array(size_t i) const
{
    if (i >= arrays_.size()) {
        return nullptr;
    }
    settleArray(i);
    return arrays_[i];
}

double* DataBuffer::writableArray(size_t i)
{
    if (i >= arrays_.size()) {
        return nullptr;
    }
    settleArray(i);
    return arrays_[i];
}

// Only bare pointers are kept, and the kind still owns the storage. After a reallocation the kind
// has to call this again, or array() would hand out stale addresses.
void DataBuffer::setArrays(std::vector<double*> arrays, std::vector<uint8_t*> byteArrays, std::vector<uint8_t*> blocks)
{
    arrays_ = std::move(arrays);
    byteArrays_ = std::move(byteArrays);
    blocks_ = std::move(blocks);
}

// Clears the current result only: the index, the reference and the history trend stay. Of the
// header just the averages are zeroed here, and init then lets the kind clear its values.
void DataBuffer::reset()
{
    hasResult = false;
    unsaved = false;
    changed = true;
    header.averages = 0;
    if (liveTrendRestarts && liveTrend) {
        liveTrend->clear();
    }
    init();
}

void DataBuffer::setNodeName(std::string_view name, uint32_t tag)
{
    node->setName(name, tag);
}

const SensorAC* DataBuffer::getSensorAC(uint32_t i) const
{
    return &currentSensors->ac[i <= 1 ? i : 0];
}

// Makes the node's definition and the buffer's own header and sensors the presented ones. The
// header's data length is taken from the definition again, as the definition may have changed
// meanwhile.
void DataBuffer::presentLiveResult()
{
    currentParams = &nodeParams();
    currentHeader = &header;
    currentSensors = &sensors;
    header.dataLength = static_cast<uint32_t>(nodeParams().getDataLength());
}

void DataBuffer::resetSelection()
{
    index.clear();
    file.close();
    // The presented pointers may still aim into an entry that clear() has just dropped, so they
    // are moved before anything reads them.
    presentLiveResult();
}

bool DataBuffer::openAppend(std::wstring_view folder)
{
    markStatisticsChanged();
    // Size of one record under the present definition: header, the blocks for definition and
    // sensors, and the data section. The first operand is a size_t, so the sum is not formed in 32
    // bits.
    const size_t recordBytes = size_t { ResultHeader::byteSize } + ResultIndex::blocksSize(nodeParams(), sensors)
        + getDataSize(static_cast<uint32_t>(nodeParams().getDataLength()));
    return file.openAppend(platform::fsPath(dataFilePath(node->id, folder)), node->id, recordBytes);
}

bool DataBuffer::openRead(std::wstring_view folder)
{
    return file.openRead(platform::fsPath(dataFilePath(node->id, folder)));
}

bool DataBuffer::openDataFile(std::wstring_view folder)
{
    // The old index and file are dropped first, so a load that fails cannot leave the results of
    // the previous folder selectable.
    resetSelection();
    return file.load(platform::fsPath(dataFilePath(node->id, folder)), index, nodeParams(), sensors, node->id);
}

bool DataBuffer::saveResult(std::wstring_view folder, FILETIME time)
{
    MeasurementRecord& record = nodeRecord();
    // Having nothing to write counts as success, so true does not prove that a record was written.
    if (record.inRoute == 0 || !unsaved) {
        return true;
    }
    // The claim is withdrawn before the write. If the write fails, the state stays 0 and unsaved
    // stays set, so a later call tries again.
    record.measuredState = 0;
    if (!hasResult) {
        return true;
    }
    record.statistics.markChanged();
    header.dataSize = getDataSize(header.dataLength);
    // A file that cannot be opened is reported: callers take success for stored. The node claims
    // its result only once the file holds it, as the project's script and info repeat the claim.
    const int32_t code = saveResultRecord(
        platform::fsPath(dataFilePath(node->id, folder)), node->id, time, header, nodeParams(), sensors, dataWriter());
    if (code != InterfaceError::NoError) {
        return false;
    }
    record.measuredState = MeasurementRecord::ResultStored;
    if (hasResultFault()) {
        record.measuredState |= MeasurementRecord::ResultFaulty;
    }
    updateStatistics();
    unsaved = false;
    return true;
}

// The result becomes the current one in any case. With the file closed it is marked unsaved for
// saveResult; with the file open it is appended if save is set, and otherwise only shown. False
// means that an append failed.
bool DataBuffer::storeResult(const ResultHeader& resultHeader, bool save)
{
    header = resultHeader;
    hasResult = true;
    changed = true;
    saveThis = save;
    bool stored = true;
    if (!file.isOpen()) {
        unsaved = true;
    } else if (save) {
        header.dataSize = getDataSize(header.dataLength);
        // Asked before the append, since afterwards the first record would already be written.
        if (!file.firstRecordWritten()) {
            markStatisticsChanged();
        }
        stored = file.append(header, nodeParams(), sensors, dataWriter());
        if (stored) {
            updateStatistics();
        }
    }
    // The trend does not depend on the append: a result that could not be stored still gets its
    // row. In a restarting trend, a faulty result clears the rows instead of adding one.
    if (liveTrend && save) {
        if (liveTrendRestarts && hasResultFault()) {
            liveTrend->clear();
        } else {
            pushTrend();
        }
    }
    return stored;
}

bool DataBuffer::setMeasParams(const MeasParams& params)
{
    MeasParams& own = nodeParams();
    if (!params.isDataCompatible(own)) {
        return false;
    }
    // Both comparisons with the old definition must be made before the assignment below overwrites
    // it.
    const bool sameApartFromWindows = params.equalsExceptWindows(own);
    const int oldLength = own.getDataLength();
    own = MeasParams(params);
    // A change of windows alone keeps the current result, provided the data length is the same;
    // otherwise the result is discarded through reset.
    if (sameApartFromWindows && own.getDataLength() == oldLength) {
        return true;
    }
    header.dataLength = static_cast<uint32_t>(own.getDataLength());
    reset();
    return true;
}

// The base rule demands the exact size. A kind that accepts other sizes overrides this, and
// storedDataFits follows it.
bool DataBuffer::isStoredSizeValid(uint32_t n, uint32_t dataSize) const
{
    return getDataSize(n) == dataSize;
}

bool DataBuffer::storedDataFits(const ResultEntry& entry)
{
    const ResultHeader& stored = entry.header;
    // A negative length is ruled out before the cast, which would turn -1 into the largest 64-bit
    // number. The product with the data length is 64-bit for a similar reason: 536,870,912 values
    // times 8 is 0 in 32 bits and would seem to fit any size.
    const int64_t fileLength = file.stream().length();
    // Checked in this order, the kind's size cannot overflow: it is at most 24 bytes per value.
    return uint64_t { stored.dataLength } * sizeof(double) <= stored.dataSize && fileLength >= 0
        && entry.dataPosition + stored.dataSize <= static_cast<uint64_t>(fileLength)
        && isStoredSizeValid(stored.dataLength, stored.dataSize);
}

bool DataBuffer::selectStoredResult(uint32_t i)
{
    if (i >= index.size()) {
        hasResult = false;
        return false;
    }
    ResultEntry& entry = index.at(i);
    // Tested before the pointers move and the arrays are sized, so a damaged length cannot cause a
    // huge allocation. A refused entry leaves the previous header, parameters and sensors
    // presented, but hasResult is false.
    if (hasLengthArrays(entry.params().dataType()) && !storedDataFits(entry)) {
        hasResult = false;
        return false;
    }
    currentHeader = &entry.header;
    // The definition comes from the entry, not from the node, so a result is shown with the
    // parameters stored for it.
    currentParams = &entry.params();
    currentSensors = &entry.sensors();
    // The order matters: the arrays need room before the data is read, and the derived values are
    // worked out from the data just read.
    resize(entry.header.dataLength);
    readStoredData(i);
    updateDerived();
    hasResult = true;
    return true;
}

void DataBuffer::selectResultAtTime(FILETIME time)
{
    if (index.find(time)) {
        selectStoredResult(static_cast<uint32_t>(index.foundIndex()));
        return;
    }
    // Without a match the live header is presented but marked as no result; the index keeps the
    // neighbours of the searched time for getSelectedResult.
    hasResult = false;
    presentLiveResult();
}

bool DataBuffer::getSelectedResult(int32_t& selected, int32_t& below, int32_t& above) const
{
    // On a match, below and above are left as the caller passed them.
    if (index.found()) {
        selected = index.foundIndex();
        return true;
    }
    selected = -1;
    below = index.below();
    above = index.above();
    return false;
}

// next is both input and output and only ever moves earlier, so one variable can be passed through
// several buffers. If one has its next result at 12:05 and another at 12:03, it ends at 12:03,
// provided it started later than both.
void DataBuffer::findNextResultTime(FILETIME time, FILETIME& next) const
{
    const int32_t i = index.firstAfter(time);
    if (i >= 0 && fileTimeLess(index.at(static_cast<uint32_t>(i)).header.timeStamp, next)) {
        next = index.at(static_cast<uint32_t>(i)).header.timeStamp;
    }
}

// The mirror of findNextResultTime: previous only moves later, so it must start at a time earlier
// than the results looked for.
void DataBuffer::findPrevResultTime(FILETIME time, FILETIME& previous) const
{
    const int32_t i = index.lastBefore(time);
    if (i >= 0 && fileTimeGreater(index.at(static_cast<uint32_t>(i)).header.timeStamp, previous)) {
        previous = index.at(static_cast<uint32_t>(i)).header.timeStamp;
    }
}

void DataBuffer::extendTimeRange(FILETIME& first, FILETIME& last) const
{
    if (index.empty()) {
        return;
    }
    // Taking the first and last entries as the extremes relies on the index being in time order.
    const FILETIME& earliest = index.at(0).header.timeStamp;
    const FILETIME& latest = index.at(index.size() - 1).header.timeStamp;
    if (fileTimeLess(earliest, first)) {
        first = earliest;
    }
    if (fileTimeGreater(latest, last)) {
        last = latest;
    }
}

bool DataBuffer::takeNewResultTime(FILETIME& known)
{
    std::lock_guard guard(*this);
    // The times are compared for difference, not for order, so a result also counts as new after
    // the clock was set back.
    if (!hasResult || fileTimeEqual(header.acquisitionTime, known)) {
        return false;
    }
    known = header.acquisitionTime;
    return true;
}

void DataBuffer::markStatisticsChanged()
{
    nodeRecord().statistics.markChanged();
}

bool DataBuffer::removeLastStoredResult(FILETIME time)
{
    if (index.empty()) {
        return true;
    }
    ResultEntry& last = index.at(index.size() - 1);
    // A newest result with another time is left alone, and that counts as success.
    if (!fileTimeEqual(last.header.timeStamp, time)) {
        return true;
    }
    // The file is cut first, at the start of the last record. If that fails, the index and the
    // node's record still match the file.
    if (!file.stream().setLength(static_cast<int64_t>(last.recordPosition))) {
        return false;
    }
    MeasurementRecord& record = nodeRecord();
    record.measuredState = 0;
    record.statistics.markChanged();
    // The presented result must not point into the entry that goes away.
    if (currentHeader == &last.header) {
        // The three presented pointers are set together, so the header's address is enough to tell
        // that all of them aim into this entry.
        hasResult = false;
        presentLiveResult();
    }
    index.removeLast();
    if (!index.empty()) {
        // The node's last-result statistics now have to describe the entry that has become the
        // newest.
        updateStatisticsFromEntry(index.at(index.size() - 1));
    }
    return true;
}

bool DataBuffer::exportStoredResult(uint32_t i, const StoredResultLoader& loader)
{
    if (i >= index.size()) {
        return false;
    }
    return loader(index.at(i), file.stream());
}

bool DataBuffer::createLiveTrend(uint32_t keep, uint32_t capacity, bool restarts)
{
    // The earlier trend goes even when the kind has no trend columns and the call returns false.
    liveTrend.reset();
    liveTrendRestarts = restarts;
    const uint32_t columns = getLiveTrendColumnCount();
    if (columns == 0) {
        return false;
    }
    liveTrend = std::make_unique<TrendBuffer>();
    liveTrend->configure(keep, capacity, columns);
    return true;
}

void DataBuffer::rebuildHistory(FILETIME origin)
{
    historyTrend.reset();
    const uint32_t columns = getHistoryTrendColumnCount();
    if (columns == 0) {
        return;
    }
    historyTrend = std::make_unique<TrendBuffer>();
    // The capacity is the number of results indexed now, so the index must be loaded before this
    // call and the history rebuilt after the index changes.
    historyTrend->configureWithOrigin(1, index.size(), columns, origin);
    rebuildHistoryTrend();
}

// Without a live trend the four outputs keep what the caller put in them.
void DataBuffer::getTrendWindow(FILETIME& start, FILETIME& end, double& startSeconds, double& endSeconds, int64_t span)
{
    if (liveTrend) {
        liveTrend->window(start, end, startSeconds, endSeconds, span);
    }
}

// Needs a bound measurement node; neither pointer is tested here. The record belongs to the node,
// so even a const buffer gives write access to it.
MeasurementRecord& DataBuffer::nodeRecord() const
{
    return *node->content.measurement();
}

MeasParams& DataBuffer::nodeParams() const
{
    return nodeRecord().params;
}

void DataBuffer::bind(TreeNode* measurementNode)
{
    // The node is set first because presentLiveResult reads its definition, and reset may need the
    // presented definition in init.
    node = measurementNode;
    presentLiveResult();
    reset();
}

void DataBuffer::pushTrendRow(TrendBuffer& trend, const ResultHeader& result, std::initializer_list<double> values)
{
    // The row has to exist first, since setValue names only a column. Values {1.5, 2.5} then go to
    // columns 0 and 1.
    trend.pushRow(result);
    uint32_t column = 0;
    for (double value : values) {
        trend.setValue(column++, value);
    }
}

void DataBuffer::setHistoryUnitFromDefinition()
{
    const Unit* unit = nodeParams().getUnit();
    // The history trend must already exist, as it does when rebuildHistory calls
    // rebuildHistoryTrend.
    historyTrend->setUnit(unit != nullptr ? *unit : Unit {});
}

const Unit* DataBuffer::historyUnit() const
{
    return historyTrend ? &historyTrend->unit() : nullptr;
}

void DataBuffer::replaceReference(std::unique_ptr<Reference> fresh, std::wstring_view folder)
{
    // The old reference is dropped before the read, so a failed read leaves none rather than one
    // from another folder.
    reference.reset();
    if (readReferenceFile(*fresh, refFilePath(node->id, folder), &nodeParams())) {
        reference = std::move(fresh);
    }
}

bool DataBuffer::loadReference(std::wstring_view folder)
{
    replaceReference(std::make_unique<ReferenceValue>(), folder);
    return true;
}

bool DataBuffer::alarmActive() const
{
    return limitChecker != nullptr && limitChecker->mode != AlarmCondition::ModeNone;
}

bool DataBuffer::hasResultFault() const
{
    return hasMeasurementFault(header.status);
}

bool DataBuffer::resultTestable(uint32_t status) const
{
    return hasResult && !hasMeasurementFault(status);
}

uint32_t DataBuffer::takeOldCount(const DataBufferOld& old)
{
    // The live header takes the length before the arrays are sized, so a kind that reads
    // presentedLength while resizing sees the new one if the live result is presented.
    header.dataLength = old.count();
    resize(old.count());
    return old.count();
}

ResultDataWriter DataBuffer::dataWriter()
{
    // The writer captures this buffer by pointer, so it must not be kept beyond the buffer's life.
    return [this](Stream& stream) { return writeData(stream); };
}

bool hasSignalData(const DataBuffer* buffer)
{
    return buffer != nullptr && buffer->hasArrays() && buffer->hasResult;
}

bool hasExportableData(const DataBuffer* buffer)
{
    // hasSignalData copes with null itself, but the second half needs its own test. A signal kind
    // is judged by its current result, a value kind by its indexed results, so a value kind with
    // only a live result has nothing to export.
    return hasSignalData(buffer) || (buffer != nullptr && buffer->isValueKind() && buffer->getResultCount() > 0);
}

} // namespace k6200
