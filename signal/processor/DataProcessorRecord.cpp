/*
 * Writes the raw signal of a measurement run to disc. setup prepares the node's records folder and
 * leaves the recording itself pending; updateProgress creates it on the first call that finds done
 * cleared, then passes that block and the following ones to the record processor. After each block
 * it copies the recorded time and trigger state into the node's record buffer under that buffer's
 * lock. A completed recording stays open until releaseBuffers finishes it, which setup,
 * createRecording and the destructor call.
 */
#include "signal/processor/DataProcessorRecord.h"

#include "core/buffer/DataBufferRecord.h"
#include "core/files/DiscNames.h"
#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/files/PathText.h"
#include "core/log/Log.h"
#include "core/measure/MeasParams.h"
#include "core/project/AnalyserProjectFolder.h"
#include "core/project/NodeContent.h"
#include "core/project/NodeFiles.h"
#include "core/records/RecordFolder.h"
#include "core/stream/InterfaceError.h"
#include "core/util/FileTime.h"
#include "signal/filter/FilterBank.h"
#include "text/format/DateText.h"

#include <mutex>

namespace {

// File times count in steps of 100 ns, so 10,000 of them make a millisecond.
constexpr int64_t ticksPerMillisecond = 10'000;

} // namespace

DataProcessorRecord::DataProcessorRecord() = default;

DataProcessorRecord::~DataProcessorRecord()
{
    // The tail has to be written while the recorder and its buffers, which are members, still
    // exist.
    releaseBuffers();
}

// Precondition: the definition carries record parameters, as the pointer is dereferenced without a
// check.
const k6200::RecordParams& DataProcessorRecord::recordParams() const
{
    return *definition().params<k6200::RecordParams>();
}

bool DataProcessorRecord::usesAcChannel(uint8_t channel) const
{
    // The range check comes first because the channel indexes the enable array below.
    if (record_ == nullptr || channel >= k6200::RecordSettings::acChannels) {
        return false;
    }
    const k6200::RecordParams& params = recordParams();
    const k6200::RecordTrigger& trigger = params.triggerSettings;
    // An amplitude trigger needs its channel's signal even when that channel is not recorded: with
    // acEnable[2] at 0 and the trigger listening on channel 2, channel 2 still counts as used.
    return params.recordSettings.acEnable[channel] != 0
        || (trigger.mode == k6200::TriggerAmplitude && trigger.channel == channel);
}

bool DataProcessorRecord::usesDcChannel(uint8_t channel) const
{
    return record_ != nullptr && channel < k6200::RecordSettings::dcChannels
        && recordParams().recordSettings.dcEnable[channel] != 0;
}

void DataProcessorRecord::releaseBuffers()
{
    // The tail goes out before the buffers are released, and a failure is kept in writeFailed_
    // because this method returns nothing.
    if (!recordProcessor_.finish()) {
        writeFailed_ = true;
        Log::instance().print(0, L"DataProcessor %d: record tail not written", header.nodeId);
    }
    recordProcessor_.releaseBuffers();
}

bool DataProcessorRecord::initKind(
    k6200::DataBuffer* target, int32_t&, std::vector<std::wstring>&, std::vector<std::wstring>&)
{
    record_ = dynamic_cast<k6200::DataBufferRecord*>(target);
    return record_ != nullptr && target->nodeParams().params<k6200::RecordParams>() != nullptr;
}

bool DataProcessorRecord::setup(int)
{
    // An earlier run's recording is closed before the folder path and the flags are replaced.
    releaseBuffers();
    Log& log = Log::instance();
    const std::wstring folder = k6200::analyserProjectFolder();
    if (folder.empty()) {
        log.print(0, L"rec dir not specified");
        return false;
    }
    if (!k6200::pathExists(folder)) {
        log.print(0, L"%s not exists", folder);
        return false;
    }
    const std::wstring records = k6200::pathJoin(folder, k6200::names::records);
    if (!k6200::ensureDirectory(records)) {
        log.print(0, L"%s not created", records);
        return false;
    }
    {
        std::lock_guard lock(*record_);
        record_->hasRecordings = 1;
    }
    recordsPath_ = k6200::recordsFolderPath(header.nodeId, records);
    if (!k6200::ensureDirectory(recordsPath_)) {
        log.print(0, L"%s not created", recordsPath_);
        return false;
    }
    // updateProgress acts on these flags: a pending creation makes it create the recording, and
    // finished_ makes it ignore further blocks.
    creationPending_ = true;
    finished_ = false;
    creationFailureReported_ = false;
    // Done until the module stamps the first block, whose time names the recording.
    done = true;
    return true;
}

void DataProcessorRecord::reportCreationFailure(const std::wstring& name, int code)
{
    if (!creationFailureReported_) {
        creationFailureReported_ = true;
        Log::instance().print(0, L"DataProcessor %d: record %s/%s not created (%d), retried with every block",
            header.nodeId, recordsPath_, name, code);
    }
}

bool DataProcessorRecord::createRecording()
{
    releaseBuffers();
    // Two recordings begun within one millisecond take the next free millisecond's name.
    int64_t ticks = fileTimeTicks(header.acquisitionTime);
    std::wstring name;
    // Starting from ItemExists lets the first attempt run. A taken name moves on by 10,000 ticks,
    // while success or another error ends the loop; if all names are taken, ItemExists remains and
    // is reported as the failure.
    int code = InterfaceError::ItemExists;
    for (int attempt = 0; attempt < nameAttempts && code == InterfaceError::ItemExists; ++attempt) {
        writeFileTimeStamp(name, fileTimeFromTicks(ticks));
        code = k6200::createRecord(recordsPath_, name);
        ticks += ticksPerMillisecond;
    }
    if (code != InterfaceError::NoError) {
        reportCreationFailure(name, code);
        return false;
    }
    code = recorder_.open(recordsPath_, name);
    bool started = code == InterfaceError::NoError;
    if (started) {
        const k6200::RecordParams& params = recordParams();
        recorder_.setTriggerParams(&params.triggerSettings);
        recorder_.setRecordParams(&params.recordSettings);
        const k6200::RecordFormat* format = filterBank->streamFormat();
        const DecodedBlock* block = filterBank->decodedBlock();
        // The order matters: the null checks guard the dereferences in start, and the processor is
        // attached to the recorder before it starts.
        started = format != nullptr && block != nullptr
            && recordProcessor_.attach(&recorder_, &recordBuffers_, nullptr)
            && recordProcessor_.start(*format, *block, filterBank->blockHead());
    }
    if (!started) {
        // The folder opened but the processor did not start, so the code still says NoError; the
        // write error, or Unknown without one, takes its place in the log.
        if (code == InterfaceError::NoError) {
            code = recordProcessor_.getWriteError() != InterfaceError::NoError ? recordProcessor_.getWriteError()
                                                                                : InterfaceError::Unknown;
        }
        // The next block tries again under the same name rather than leave an empty folder behind.
        recordProcessor_.releaseBuffers();
        // The recorder lets go of the recording before its folder is deleted.
        recorder_.close();
        k6200::deleteRecord(recordsPath_, name);
        reportCreationFailure(name, code);
        return false;
    }
    // A success arms the report again, so a later run of failures is logged once more.
    creationFailureReported_ = false;
    return true;
}

void DataProcessorRecord::updateProgress()
{
    if (done || finished_ || setupFailed()) {
        return;
    }
    if (creationPending_) {
        // creationPending_ stays set on failure, which is what makes the next block try again.
        if (!createRecording()) {
            return;
        }
        creationPending_ = false;
    }
    recordProcessor_.processBlock();
    {
        std::lock_guard lock(*record_);
        // The node's data flag: the node has recordings.
        record_->nodeRecord().measuredState |= k6200::MeasurementRecord::ResultStored;
        record_->recordedAmount = static_cast<uint64_t>(recordProcessor_.getRecordedTime());
        record_->newData = { 1, 1 };
        // 1 while the recording waits for its trigger, 0 once it has fired.
        record_->state = recordProcessor_.isTriggered() ? 0 : 1;
    }
    if (recordProcessor_.isDone()) {
        if (recordProcessor_.getWriteError() != InterfaceError::NoError) {
            writeFailed_ = true;
        }
        // The recording stays open until the run's end, synced at intervals meanwhile: its last
        // sync and its tail would hold up the measuring thread here.
        creationPending_ = true;
        // finished_ keeps the guard at the top closed although creationPending_ is set again, so
        // no second recording begins before the next setup.
        finished_ = true;
        done = true;
    }
}
