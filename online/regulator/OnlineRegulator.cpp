/*
 * Turns each finished result into a reading, which holds its values and a ready-made queue record,
 * and decides whether that record is pushed to the queue. run() drives everything: it takes the
 * reading, tests it against the last saved one, then adjusts the relative step from how often
 * changes occurred. Every save goes through saveReading, which moves the last saved time and
 * values that the later tests compare with, so the order of the tests matters and older readings
 * must be offered before newer ones. Windows and save intervals are measured in the readings' own
 * times; only the summary uses a steady clock.
 */
#include "online/regulator/OnlineRegulator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>

#include "core/buffer/DataBuffer.h"
#include "core/files/PathText.h"
#include "core/log/Log.h"
#include "core/measure/DataType.h"
#include "core/project/TreeNode.h"
#include "core/result/TrendBuffer.h"
#include "core/textfile/StringUtils.h"
#include "core/util/Printf.h"
#include "online/cell/OnlineData.h"
#include "online/queue/OnlineQueue.h"
#include "online/regulator/RegulatorThresholds.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"

namespace k6200 {

using namespace std::string_view_literals;

namespace {

// Indexed by reason minus ReasonS, so the order must follow the Counter enum: ReasonH is 6,
// ReasonS is 4, and entry 2 is 'H'.
constexpr std::array<char, 8> reasonLetters = { 'S', 'T', 'H', 'P', 'C', 'L', 'I', 'A' };
constexpr uint32_t recordNameBytes = 128;
constexpr uint32_t morvRecordBytes = 79;

// The settings file may hold any number. An interval beyond what file times can span stands for
// "never"; a count beyond the counters' range is their limit, and one that is no number is 0.
int64_t secondsToTicks(int64_t seconds)
{
    // The largest number of seconds whose product with the ticks still fits in 64 bits, so the
    // multiplication below cannot overflow.
    constexpr int64_t limit = std::numeric_limits<int64_t>::max() / kFileTimeTicksPerSecond;
    return std::clamp(seconds, -limit, limit) * kFileTimeTicksPerSecond;
}

int32_t countOf(double value)
{
    // NaN must be caught first: clamp would hand it through, and converting it to an integer is
    // undefined.
    if (std::isnan(value)) {
        return 0;
    }
    // Clamping has to come before the cast, which is undefined for values out of range. The
    // fraction is cut off, so 2.9 becomes 2.
    return static_cast<int32_t>(std::clamp(value, static_cast<double>(std::numeric_limits<int32_t>::min()),
        static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// Writes the lowest byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void appendLittle(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

bool isSpectralWithLines(DataType type)
{
    return typeIn(type, { DataTypeSpec, DataTypeCrossSpec, DataTypeFresp, DataTypeDemodSpec, DataTypeCepstrum });
}

} // namespace

OnlineRegulator::OnlineRegulator(
    const OnlineData& data, OnlineQueue& queue, const OnlineQueueCfg& config, const RegulatorFolders& folders)
    : data_(data)
    , queue_(queue)
    , log_(L"", L"", logFileLimit)
{
    DataBuffer& buffer = *data.buffer();
    {
        std::lock_guard guard(buffer);
        if (const TreeNode* node = buffer.getNode()) {
            nodeId_ = node->id;
            // Measurements without a key of the configuration program are known by their number.
            key_ = node->externalKey3 != 0 ? node->externalKey3 : node->id;
            std::array<char, 256> name {};
            node->describe(name.data(), static_cast<uint32_t>(name.size()));
            name_ = name.data();
        }
    }
    const uint32_t thirdLink = buffer.getNode() != nullptr ? buffer.getNode()->externalKey3 : 0;

    settings_ = config.findSettings(static_cast<int32_t>(key_));
    staticsInterval_ = secondsToTicks(settings_.staticsIntervalSave);
    shortDynamicsInterval_ = secondsToTicks(settings_.shortDynamicsIntervalSave);
    longDynamicsInterval_ = secondsToTicks(settings_.longDynamicsIntervalSave);
    changeWindow_ = secondsToTicks(settings_.intervalCheckChanges);
    runupWindow_ = secondsToTicks(settings_.intervalCheckRunups);
    steps_ = parseRelativeSteps(settings_.relativeSteps);
    // The run begins with the first step listed. Without any steps it stays 0, and the relative
    // test in exceeds only asks for a difference above 0.
    step_ = steps_.empty() ? 0.0 : steps_.front();

    const double resultSeconds = buffer.totalTime;
    const auto window = static_cast<double>(settings_.intervalCheckChanges);
    // The limit is the smaller of a share of the results that fit in the window and nMaxAbs. With
    // nMaxRel 1, a window of 60 s and results of 2 s it is 30, or 20 if nMaxAbs is 20; it never
    // drops below 2. Without a result duration there is nothing to divide by, and nMaxAbs stands
    // alone.
    if (resultSeconds > 0.0) {
        const double most = std::min(settings_.nMaxRel * window / resultSeconds, static_cast<double>(settings_.nMaxAbs));
        mostChanges_ = std::max(countOf(most), 2);
    } else {
        mostChanges_ = settings_.nMaxAbs;
    }
    // At least 1, so that a window without a single change counts as too few and lowers the step.
    fewestChanges_ = std::max(countOf(mostChanges_ * settings_.nMinRel), 1);
    oscillationSigns_ = countOf(mostChanges_ * settings_.signsRel);
    shortDynamicMax_ = static_cast<uint32_t>(std::max(settings_.shortDynamicMaxSamples, 0));
    const MeasParams& params = data.params();
    // For these types the limit is converted before it is compared with dataLength, in integer
    // arithmetic: 1024 becomes 400 + 10 = 410.
    if (isSpectralWithLines(params.dataType())) {
        shortDynamicMax_ = shortDynamicMax_ * 100 / 256 + 10;
    }
    // Selects the path through the tests: peak tracking and the jump test run only when this is
    // set, and such measurements have their own save interval.
    static_ = params.isSingleValueType() || params.dataType() == DataTypeMorav;

    const std::wstring logFolder = folders.logs;
    // The file names need the node id, so the log built empty in the initialiser list is replaced
    // here, before openLog asks it for the current name.
    log_ = TwoFileLog(pathJoin(logFolder, printfText(L"regulator.%05d.%05d_(1).txt"sv, nodeId_, thirdLink)),
        pathJoin(logFolder, printfText(L"regulator.%05d.%05d_(2).txt"sv, nodeId_, thirdLink)), logFileLimit);
    openLog();
    if (logStream_) {
        logStream_ << name_ << '\n' << std::flush;
    }
    summaryInterval_ = std::chrono::seconds(settings_.summaryInterval);
    summaryStart_ = std::chrono::steady_clock::now();

    // Named by the same key as the settings, so that measurements never share a file.
    parameterPath_ = pathJoin(folders.parameters, printfText(L"%05d"sv, key_));
    // A failure is only logged. The regulator runs on without the file, as writeParams checks that
    // it is open.
    if (!parameters_.openCreate(platform::fsPath(parameterPath_))) {
        int code = errno;
        Log::instance().print(0, L"OnlineRegulator %u: error param file (%d: %s)", nodeId_, code, formatSystemError(code));
    }
    {
        std::lock_guard guard(buffer);
        if (buffer.liveTrend) {
            buffer.liveTrend->allocateMarks();
        }
    }
    reset();
}

OnlineRegulator::~OnlineRegulator() { writeSummary(); }

// Opening truncates, so a start or a switch to the other file discards what that file held. If
// opening fails, the stream tests false and logLine drops its lines.
void OnlineRegulator::openLog()
{
    logStream_.close();
    logStream_.clear();
    logStream_.open(platform::fsPath(log_.currentName()), std::ios::out | std::ios::trunc | std::ios::binary);
    if (!logStream_) {
        int code = errno;
        Log::instance().print(0, L"OnlineRegulator %u: error log file (%d: %s)", nodeId_, code, formatSystemError(code));
    }
}

void OnlineRegulator::logLine(const FILETIME& time, const std::string& text)
{
    if (!logStream_) {
        return;
    }
    SYSTEMTIME t {};
    fileTimeToSystemTime(time, t);
    logStream_ << printfText("%04d-%02d-%02d %02d:%02d:%02d.%03d ", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                      t.wSecond, t.wMilliseconds)
               << text << '\n'
               << std::flush;
}

// Clearing initialised_ makes the next run call initialise, which sizes the per-value arrays.
// Counters and snapshot are zeroed together, because the logged differences are taken between
// them.
void OnlineRegulator::reset()
{
    initialised_ = false;
    states_.clear();
    counters_ = {};
    snapshot_ = {};
}

// The caller must hold the buffer's lock, as takeReading does. The record is a length that does
// not count its own 4 bytes, the padded name, the header size and header, the data size, and then
// the data: float arrays, byte arrays, blocks. Returns null when the length would exceed
// INT32_MAX, which also keeps the later casts to 32 bits exact.
std::shared_ptr<std::vector<uint8_t>> OnlineRegulator::buildRecord()
{
    const DataBuffer& buffer = *data_.buffer();
    const uint64_t n = static_cast<uint64_t>(buffer.header.dataLength) + buffer.extraValueCount;
    // Bytes per value over all arrays. Ten values in two arrays, with no byte arrays or blocks,
    // give 8 bytes each and 80 data bytes.
    const uint64_t perValue
        = 4 * buffer.arrayCount() + buffer.byteArrays().size() + morvRecordBytes * buffer.blocks().size();
    const uint64_t dataBytes = n * perValue;
    const uint64_t followBytes = recordNameBytes + 4 + ResultHeader::byteSize + 4 + dataBytes;
    if (followBytes > INT32_MAX) {
        return nullptr;
    }
    auto record = std::make_shared<std::vector<uint8_t>>();
    record->reserve(4 + followBytes);
    appendLittle(*record, static_cast<uint32_t>(followBytes));
    std::array<uint8_t, recordNameBytes> name {};
    // At most 127 bytes are copied into the zeroed array, so the name field always ends with a
    // zero; longer names are cut.
    std::memcpy(name.data(), data_.name().data(), std::min<size_t>(data_.name().size(), recordNameBytes - 1));
    record->insert(record->end(), name.begin(), name.end());
    appendLittle(*record, ResultHeader::byteSize);
    ResultHeader header = data_.header();
    header.dataSize = static_cast<uint32_t>(dataBytes);
    uint8_t headerBytes[ResultHeader::byteSize];
    header.toBytes(headerBytes);
    record->insert(record->end(), headerBytes, headerBytes + ResultHeader::byteSize);
    appendLittle(*record, static_cast<uint32_t>(dataBytes));
    for (size_t a = 0; a < buffer.arrayCount(); ++a) {
        const double* array = buffer.array(a);
        for (uint64_t i = 0; i < n; ++i) {
            // The record holds 32-bit floats, while the reading keeps the doubles for the
            // threshold tests.
            appendLittle(*record, std::bit_cast<uint32_t>(static_cast<float>(array[i])));
        }
    }
    for (const uint8_t* array : buffer.byteArrays()) {
        record->insert(record->end(), array, array + n);
    }
    const size_t blocksStart = record->size();
    for (const uint8_t* block : buffer.blocks()) {
        record->insert(record->end(), block, block + morvRecordBytes);
    }
    // One record is taken from each block, and the section is then brought to the size already
    // written in the length fields. Two blocks and n = 3 give 158 copied bytes and 316 zeros.
    record->resize(blocksStart + n * morvRecordBytes * buffer.blocks().size(), 0);
    return record;
}

OnlineRegulator::ReadingPtr OnlineRegulator::takeReading()
{
    auto reading = std::make_shared<RegulatorReading>();
    const ResultHeader& header = data_.header();
    reading->time = header.acquisitionTime;
    reading->status = header.status;
    DataBuffer& buffer = *data_.buffer();
    // Values and record are copied under one lock, so that both describe the same result.
    std::lock_guard guard(buffer);
    const uint64_t n = static_cast<uint64_t>(buffer.header.dataLength) + buffer.extraValueCount;
    try {
        reading->values.reserve(n * buffer.arrayCount());
        for (size_t a = 0; a < buffer.arrayCount(); ++a) {
            const double* array = buffer.array(a);
            reading->values.insert(reading->values.end(), array, array + n);
        }
        reading->record = buildRecord();
    } catch (const std::bad_alloc&) {
        reading->record = nullptr;
    }
    // Reached both when memory runs out and when the record would be too long. The reading is
    // still returned and counted as checked, but saveReading refuses it.
    if (!reading->record) {
        Log::instance().print(0, L"OnlineRegulator %u: alloc error", nodeId_);
    }
    return reading;
}

void OnlineRegulator::run()
{
    // The last reading taken, whether saved or not. checkChange needs it to tell a jump from a
    // drift.
    previous_ = current_;
    current_ = takeReading();
    ++counters_[CounterSet::Checked];
    if (current_->status != 0) {
        ++counters_[CounterSet::CorruptChecked];
    }
    // The per-value arrays are indexed in step with the reading's values, so a new number of
    // values must rebuild them before any test below runs.
    if (!initialised_ || current_->values.size() != states_.size()) {
        initialise();
    }

    quiet_ = isQuiet();
    if (quiet_) {
        quieten();
    }
    // The clock went back. Peaks are flushed first, while they can still be judged against the old
    // save time; then that time is zeroed, because saveReading would refuse the earlier reading.
    if (fileTimeLess(current_->time, lastSavedTime_)) {
        flushPeaks();
        lastSavedTime_ = {};
        saveReading(current_, CounterSet::ReasonT);
    }
    if (current_->status != lastLoggedStatus_) {
        lastLoggedStatus_ = current_->status;
        logLine(lastSavedTime_, printfText("status: 0x%02x", current_->status));
        // Peaks are older than the current reading and would be refused once it has been saved.
        flushPeaks();
        saveReading(current_, CounterSet::ReasonH);
    }
    trackPeaks();
    const bool changed = checkChange();
    checkInterval();
    // If a test above has already saved this reading, the time check in saveReading refuses it
    // here, so ReasonA counts only readings the others left.
    if (settings_.allReadings) {
        saveReading(current_, CounterSet::ReasonA);
    }
    adapt(changed);
    checkWindows();

    if (std::chrono::steady_clock::now() - summaryStart_ >= summaryInterval_) {
        summaryStart_ = std::chrono::steady_clock::now();
        writeSummary();
    }
    // After a switch the log has a new current name, and the stream must be reopened on it.
    if (logStream_.is_open() && log_.switchIfFull(logStream_)) {
        openLog();
    }
}

// Prepares the per-value state for the current number of values and restarts both windows. The
// relative step and the oscillation flag keep their values when the number of values changes
// during a run.
void OnlineRegulator::initialise()
{
    initialised_ = true;
    writeParams();
    summaryStart_ = std::chrono::steady_clock::now();
    const size_t count = current_->values.size();
    states_.assign(count, ValueState {});
    minimum_.assign(count, 0.0);
    absolute_.assign(count, 0.0);
    const DataBuffer& buffer = *data_.buffer();
    const size_t arrays = std::max<size_t>(buffer.arrayCount(), 1);
    const size_t perArray = std::max<size_t>(count / arrays, 1);
    // Values lie array after array, so the division gives the array whose unit applies: with 6
    // values in 2 arrays, values 3 to 5 use unit 1. The lower bounds of 1 above prevent a division
    // by zero.
    for (size_t i = 0; i < count; ++i) {
        const Unit* unit = buffer.getUnit(static_cast<uint32_t>(i / perArray));
        minimum_[i] = thresholdForUnit(settings_.minimumLevel, unit);
        absolute_[i] = thresholdForUnit(settings_.absoluteChange, unit);
    }
    // Set before the save below, so that saveReading finds no difference and records no change for
    // the first reading. The zeroed time lets that reading pass its time check.
    lastSavedValues_ = current_->values;
    lastSavedTime_ = {};
    changeWindowStart_ = current_->time;
    runupWindowStart_ = current_->time;
    n_ = 0;
    runupCount_ = 0;
    lastSavedStatus_ = current_->status;
    lastLoggedStatus_ = current_->status;
    saveReading(current_, CounterSet::ReasonS);
}

// Both the current and the last saved value must lie below the minimum. With a minimum of 1, a
// fall from a saved 5 to 0 is therefore not yet quiet, and checkChange can still save the low
// reading.
bool OnlineRegulator::isQuiet() const
{
    for (size_t i = 0; i < states_.size(); ++i) {
        if (minimum_[i] <= std::fabs(current_->values[i]) || minimum_[i] <= std::fabs(lastSavedValues_[i])) {
            return false;
        }
    }
    return true;
}

// Restarting both windows at each quiet reading keeps silence from being taken for too few
// changes, which would lower the step in checkWindows.
void OnlineRegulator::quieten()
{
    n_ = 0;
    changeWindowStart_ = current_->time;
    for (auto& state : states_) {
        state.signChanges = 0;
    }
    oscillation_ = false;
    runupCount_ = 0;
    runupWindowStart_ = current_->time;
    updateStatusText();
}

// The larger threshold decides, and equality is not enough. With an absolute threshold of 0.5 and
// a step of 0.1, a reference of 10 needs more than 1, while a reference of 2 needs more than 0.5.
bool OnlineRegulator::exceeds(size_t i, double difference, double reference) const
{
    const double d = std::fabs(difference);
    return d > absolute_[i] && d > step_ * std::fabs(reference);
}

void OnlineRegulator::trackPeaks()
{
    // A nonzero status ends every swing and drops the change history. The zeros become the
    // reference for later comparisons until another reading is saved.
    if (current_->status != 0) {
        for (size_t i = 0; i < states_.size(); ++i) {
            ValueState& state = states_[i];
            state.rising = false;
            state.falling = false;
            state.lastChange = 0.0;
            state.changeBefore = 0.0;
            lastSavedValues_[i] = 0.0;
        }
        return;
    }
    if (!settings_.adaptive || quiet_ || !static_) {
        return;
    }
    bool turned = false;
    for (size_t i = 0; i < states_.size(); ++i) {
        ValueState& state = states_[i];
        const double value = current_->values[i];
        // Too close to the last saved value to matter: the swing keeps its direction and its
        // extreme.
        if (std::fabs(value - lastSavedValues_[i]) <= absolute_[i]) {
            continue;
        }
        if (state.rising) {
            if (value >= state.extreme) {
                state.extreme = value;
                state.candidate = current_;
            } else if (exceeds(i, state.extreme - value, state.extreme)) {
                state.rising = false;
                turned = true;
            }
        } else if (state.falling) {
            if (value <= state.extreme) {
                state.extreme = value;
                state.candidate = current_;
            } else if (exceeds(i, value - state.extreme, state.extreme)) {
                state.falling = false;
                turned = true;
            }
        }
    }
    // Flushed once after all values are examined, and before the next loop, because saving a peak
    // changes the last saved values that new swings start from. In the example 8.5 is then
    // compared with 10 and starts a fall.
    if (turned) {
        flushPeaks();
    }
    for (size_t i = 0; i < states_.size(); ++i) {
        ValueState& state = states_[i];
        const double value = current_->values[i];
        if (state.rising || state.falling || !exceeds(i, value - lastSavedValues_[i], lastSavedValues_[i])) {
            continue;
        }
        state.rising = value > lastSavedValues_[i];
        state.falling = value < lastSavedValues_[i];
        state.extreme = value;
        state.candidate = current_;
    }
}

// Returns true when a value has left the last saved one by more than its thresholds, even if
// saveReading then refuses the reading; adapt counts that result. Longer dynamic results are left
// to checkInterval.
bool OnlineRegulator::checkChange()
{
    const bool applies = current_->status == 0 && settings_.adaptive && !quiet_
        && (static_ || data_.header().dataLength <= shortDynamicMax_);
    if (!applies) {
        return false;
    }
    bool changed = false;
    for (size_t i = 0; i < states_.size() && !changed; ++i) {
        changed = exceeds(i, current_->values[i] - lastSavedValues_[i], lastSavedValues_[i]);
    }
    if (!changed) {
        return false;
    }
    // Oldest first: peaks, then the previous reading, then the current one, since each save bars
    // anything earlier.
    if (static_) {
        flushPeaks();
        bool jumped = false;
        for (size_t i = 0; previous_ && i < states_.size() && i < previous_->values.size() && !jumped; ++i) {
            // Compares with the reading just before, not the last saved one. With absolute 0.5 and
            // step 0.1, a drift from a saved 10 over 10.6 to 11.2 is a change of 1.2 but a last
            // move of only 0.6, so no jump.
            jumped = exceeds(i, current_->values[i] - previous_->values[i], previous_->values[i]);
        }
        if (jumped) {
            saveReading(previous_, CounterSet::ReasonL);
        }
    }
    saveReading(current_, CounterSet::ReasonC);
    return true;
}

void OnlineRegulator::checkInterval()
{
    int64_t interval = shortDynamicsInterval_;
    if (static_) {
        interval = staticsInterval_;
    } else if (data_.header().dataLength > shortDynamicMax_) {
        interval = longDynamicsInterval_;
    }
    if (fileTimeDiff(current_->time, lastSavedTime_) >= interval) {
        flushPeaks();
        // Tested again because a flushed peak moves the last save time. With an interval of 60 s,
        // a save at 0 and a peak at 30, the reading at 60 is only 30 s late and is not saved for
        // the interval.
        if (fileTimeDiff(current_->time, lastSavedTime_) >= interval) {
            saveReading(current_, CounterSet::ReasonI);
        }
    }
}

// Acts only when the changes in one window exceed mostChanges_; with a limit of 10, that is the
// eleventh. If some value kept reversing, the step goes up at once. Otherwise the overflow counts
// as a run-up, which a few times is tolerated.
void OnlineRegulator::adapt(bool changed)
{
    if (!changed) {
        return;
    }
    ++n_;
    if (n_ > mostChanges_) {
        const bool signs = std::any_of(
            states_.begin(), states_.end(), [&](const ValueState& s) { return s.signChanges > oscillationSigns_; });
        if (!signs) {
            ++runupCount_;
            // With runupsMax 2, the third run-up sets the flag. From then on each overflow raises
            // the step, until checkWindows clears the flag.
            if (runupCount_ > settings_.runupsMax) {
                oscillation_ = true;
                runupCount_ = 0;
                runupWindowStart_ = current_->time;
            }
        }
        if (signs || oscillation_) {
            raiseStep();
        }
        n_ = 0;
        changeWindowStart_ = current_->time;
        for (auto& state : states_) {
            state.signChanges = 0;
        }
    }
    updateStatusText();
}

// Windows are closed only when a reading arrives after their end, so a window can last longer than
// its setting.
void OnlineRegulator::checkWindows()
{
    if (fileTimeDiff(current_->time, changeWindowStart_) > changeWindow_) {
        if (n_ < fewestChanges_) {
            lowerStep();
        }
        n_ = 0;
        changeWindowStart_ = current_->time;
        for (auto& state : states_) {
            state.signChanges = 0;
        }
        updateStatusText();
    }
    if (fileTimeDiff(current_->time, runupWindowStart_) > runupWindow_) {
        // Few enough run-ups in the whole window end the oscillation state; the parameter file
        // holds the flag, so it is rewritten.
        if (runupCount_ < settings_.runupsMin) {
            oscillation_ = false;
            writeParams();
        }
        runupCount_ = 0;
        runupWindowStart_ = current_->time;
        updateStatusText();
    }
}

// The single way into the queue. Returns false without any change of state when the reading has no
// record or is not later than the last one saved; this keeps one reading from being saved for two
// reasons. The reason must be one of the Reason counters, as it also selects the letter in the
// log.
bool OnlineRegulator::saveReading(const ReadingPtr& reading, size_t reason)
{
    if (!reading || !reading->record || !fileTimeGreater(reading->time, lastSavedTime_)) {
        return false;
    }
    ++counters_[CounterSet::Saved];
    if (reading->status != 0) {
        ++counters_[CounterSet::CorruptSaved];
    }
    queue_.push(*reading->record);
    // Must run before lastSavedValues_ is replaced, as the change is measured from the previous
    // save.
    for (size_t i = 0; i < states_.size() && i < reading->values.size(); ++i) {
        ValueState& state = states_[i];
        state.changeBefore = state.lastChange;
        // An equal value leaves lastChange alone, so the direction survives a pause: saved values
        // 5, 7, 7, 6 give +2, no change and -1, which counts as one sign change.
        if (reading->values[i] != lastSavedValues_[i]) {
            state.lastChange = reading->values[i] - lastSavedValues_[i];
            if (state.changeBefore != 0.0 && (state.changeBefore > 0.0) != (state.lastChange > 0.0)) {
                ++state.signChanges;
            }
        }
    }
    lastSavedTime_ = reading->time;
    lastSavedValues_ = reading->values;
    lastSavedStatus_ = reading->status;
    {
        DataBuffer& buffer = *data_.buffer();
        std::lock_guard guard(buffer);
        if (buffer.liveTrend) {
            buffer.liveTrend->markRow(reading->time);
        }
    }
    updateStatusText();
    ++counters_[reason];
    // The snapshot moves only when a line is written, so the first number of each pair counts what
    // happened since the last save line or summary, and the one in brackets is the total.
    if (settings_.log > 0) {
        CounterSet fresh;
        counters_.difference(snapshot_, fresh);
        snapshot_ = counters_;
        std::string line = printfText("save: %c 0x%02x ", reasonLetters[reason - CounterSet::ReasonS], reading->status);
        for (double value : lastSavedValues_) {
            line += printfText(" %10g, ", value);
        }
        line += printfText("%d (%d) / %d (%d)  %d (%d) / %d (%d)", fresh[CounterSet::Saved],
            counters_[CounterSet::Saved], fresh[CounterSet::Checked], counters_[CounterSet::Checked],
            fresh[CounterSet::CorruptSaved], counters_[CounterSet::CorruptSaved], fresh[CounterSet::CorruptChecked],
            counters_[CounterSet::CorruptChecked]);
        logLine(reading->time, line);
    }
    return true;
}

// Offers each value's candidate in time order, because saveReading refuses anything earlier than
// its last save. Two values may hold the same reading; the second offer has an equal time and is
// refused.
void OnlineRegulator::flushPeaks()
{
    std::vector<ReadingPtr> candidates;
    for (const auto& state : states_) {
        if (state.candidate) {
            candidates.push_back(state.candidate);
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const ReadingPtr& a, const ReadingPtr& b) { return fileTimeLess(a->time, b->time); });
    for (const auto& candidate : candidates) {
        // A swing still growing has the current reading as its candidate. It is left out here, as
        // the calling test decides on that reading under its own reason.
        if (fileTimeNotEqual(candidate->time, current_->time)) {
            saveReading(candidate, CounterSet::ReasonP);
        }
    }
}

// Takes the first listed step above the present one: with 0.02, 0.05, 0.1 and a step of 0.05 it
// becomes 0.1. With none above, the step stays.
void OnlineRegulator::raiseStep()
{
    auto above = std::find_if(steps_.begin(), steps_.end(), [&](double s) { return s > step_; });
    if (above != steps_.end()) {
        step_ = *above;
    }
    writeParams();
}

void OnlineRegulator::lowerStep()
{
    // Searched from the end of the list, so that in an ascending list the nearest smaller step is
    // found and not the smallest.
    auto below = std::find_if(steps_.rbegin(), steps_.rend(), [&](double s) { return s < step_; });
    if (below != steps_.rend()) {
        step_ = *below;
    }
    writeParams();
}

void OnlineRegulator::writeParams()
{
    if (parameters_.isOpen()) {
        // Written over the same place each time, so the file holds just the latest step and flag.
        parameters_.seek(0);
        parameters_.writeDouble(step_);
        parameters_.writeU8(oscillation_ ? 1 : 0);
    }
    logLine(current_ ? current_->time : FILETIME {}, printfText("params: rel = %g", step_));
}

void OnlineRegulator::writeSummary()
{
    // Shares the snapshot with the save lines in the log, so with that logging on, the new counts
    // reach back only to the last such line.
    CounterSet fresh;
    counters_.difference(snapshot_, fresh);
    snapshot_ = counters_;
    int32_t sum = 0;
    int32_t freshSum = 0;
    for (size_t i = CounterSet::ReasonS; i < CounterSet::Count; ++i) {
        sum += counters_[i];
        freshSum += fresh[i];
    }
    struct Entry {
        const char* label;
        int32_t fresh;
        int32_t total;
    };
    const Entry entries[] = {
        { "saved", fresh[CounterSet::Saved], counters_[CounterSet::Saved] },
        { "checked", fresh[CounterSet::Checked], counters_[CounterSet::Checked] },
        { "corrupt saved", fresh[CounterSet::CorruptSaved], counters_[CounterSet::CorruptSaved] },
        { "corrupt checked", fresh[CounterSet::CorruptChecked], counters_[CounterSet::CorruptChecked] },
        { "S", fresh[CounterSet::ReasonS], counters_[CounterSet::ReasonS] },
        { "T", fresh[CounterSet::ReasonT], counters_[CounterSet::ReasonT] },
        { "H", fresh[CounterSet::ReasonH], counters_[CounterSet::ReasonH] },
        { "P", fresh[CounterSet::ReasonP], counters_[CounterSet::ReasonP] },
        { "C", fresh[CounterSet::ReasonC], counters_[CounterSet::ReasonC] },
        { "L", fresh[CounterSet::ReasonL], counters_[CounterSet::ReasonL] },
        { "I", fresh[CounterSet::ReasonI], counters_[CounterSet::ReasonI] },
        { "sum", freshSum, sum },
    };
    std::string line = "summary: ";
    for (const Entry& entry : entries) {
        line += printfText("%s %d (%d), ", entry.label, entry.fresh, entry.total);
    }
    // Without any run there is no current reading, as when the regulator is destroyed unused, and
    // the line gets a zero time.
    logLine(current_ ? current_->time : FILETIME {}, line);
}

void OnlineRegulator::updateStatusText()
{
    std::string signs;
    for (const auto& state : states_) {
        signs += printfText(signs.empty() ? "%d" : " %d", state.signChanges);
    }
    std::string text = printfText("n=%d, rel=%g, signs=%s, runups=%d, osc=%d  %d/%d", n_, step_, signs,
        runupCount_, oscillation_ ? 1 : 0, counters_[CounterSet::Saved], counters_[CounterSet::Checked]);
    DataBuffer& buffer = *data_.buffer();
    // The text is built before locking, so the buffer is held only while the name is set.
    std::lock_guard guard(buffer);
    if (buffer.liveTrend) {
        buffer.liveTrend->setName(std::move(text));
    }
}

} // namespace k6200
