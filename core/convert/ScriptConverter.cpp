/*
 * Converts a project folder of an older layout inside a work folder and swaps the two only at the
 * end. run makes and marks the work folder, convertFolder fills it, and replaceByConverted gives
 * it the project's name. The script is converted record by record, and a converted measurement
 * node leads straight on to its result file. Other entries are copied, but a sub-folder with an
 * older script goes through convertFolder again. The steps below run note a failed write in the
 * shared writeFailed_ and return early on a cancel, so run judges both once they are back.
 */
#include "core/convert/ScriptConverter.h"

#include <mutex>

#include "core/buffer/DataBuffer.h"
#include "core/buffer/old/DataBufferOld.h"
#include "core/convert/ConvertedProject.h"
#include "core/files/DirListing.h"
#include "core/files/DiscNames.h"
#include "core/files/FileCopy.h"
#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/files/PathText.h"
#include "core/measure/MeasParams.h"
#include "core/project/NodeFiles.h"
#include "core/project/Project.h"
#include "core/project/ScriptFile.h"
#include "core/project/TreeNode.h"
#include "core/result/ResultHeader.h"
#include "core/result/ResultIndex.h"
#include "core/stream/LittleEndian.h"
#include "core/stream/StreamFile.h"
#include "core/units/UnitConversion.h"
#include "platform/FsPath.h"

namespace k6200 {

namespace {

// Old versions 3 with sub-version 0 or 1 held smaller node records in the same 1024-byte slots.
constexpr uint32_t smallRecordProgress = 274;
// Byte offsets within an old result header. The fields are packed: the eight-byte speed at 41 ends
// where the unit starts at 49, and the prefix follows four bytes later at 53.
constexpr uint32_t speedValueOffset = 41;
constexpr uint32_t speedUnitOffset = 49;
constexpr uint32_t speedPrefixOffset = 53;
// The smallest share of a file that one value of an old result takes.
constexpr uint64_t smallestValueBytes = 8;

// Relies on openScript answering BadVersionConvertable for an older script; any other answer, a
// current script's included, makes the folder one to copy as it is.
bool holdsOlderScript(const std::wstring& folder)
{
    StreamFileBuffered script;
    return openScript(script, pathJoin(folder, names::script)) == InterfaceError::BadVersionConvertable;
}

// A current header with what the old one says of the result: node, times, trigger, averages,
// speed with its unit, status.
ResultHeader convertedHeader(const uint8_t (&bytes)[ResultHeader::byteSize], uint32_t dataLength, uint32_t dataSize)
{
    // The old bytes are parsed by the current fromBytes. Length and size come from the caller
    // instead, since they must describe the data as it will be written, not as it was.
    ResultHeader old;
    old.fromBytes(bytes);
    ResultHeader header;
    header.nodeId = old.nodeId;
    header.timeStamp = old.timeStamp;
    header.acquisitionTime = old.acquisitionTime;
    header.triggerState = old.triggerState;
    header.averages = old.averages;
    header.speed = old.speed;
    header.speedUnit = old.speedUnit;
    header.status = old.status;
    header.dataLength = dataLength;
    header.dataSize = dataSize;
    return header;
}

// Old results carry no sensors: both channels get plain ones in the measurement's unit.
void setPlainSensors(ChannelSensors& sensors, const MeasParams& params)
{
    const float angles[] = { -90.0f, 180.0f };
    // May be null; the sensors then keep the unit of their default record.
    const Unit* unit = params.getUnit();
    for (size_t i = 0; i < 2; ++i) {
        if (params.isDcType()) {
            SensorDC sensor = SensorDC::defaultRecord();
            sensor.sensitivity = 1.0f;
            sensor.offset = 0.0f;
            sensor.angle = angles[i];
            if (unit != nullptr) {
                sensor.unit = *unit;
            }
            sensors.dc[i] = sensor;
        } else {
            SensorAC sensor = SensorAC::generalDefault();
            sensor.sensitivity = 1.0f;
            sensor.angle = angles[i];
            if (unit != nullptr) {
                sensor.unit = *unit;
            }
            sensors.ac[i] = sensor;
        }
    }
}

} // namespace

ScriptConverter::ScriptConverter(std::wstring folder, std::wstring name, ILongProcessListener* listener)
    : folder_(std::move(folder))
    , name_(std::move(name))
{
    listener_ = listener;
}

// Without a listener a run cannot be cancelled, and addProgress does nothing.
bool ScriptConverter::cancelled() const
{
    return listener_ != nullptr && listener_->cancel;
}

void ScriptConverter::addProgress(uint64_t bytes)
{
    if (listener_ != nullptr) {
        listener_->done += bytes;
        listener_->onProgress();
    }
}

int ScriptConverter::run()
{
    // Comes before any path is built from the name, so that a refused name creates nothing.
    if (const int32_t code = checkProjectAddress(folder_, name_); code != InterfaceError::NoError) {
        return code;
    }
    const std::wstring source = pathJoin(folder_, name_);
    const std::wstring work = conversionWorkPath(folder_, name_);
    // The marker goes in before any content, so a run that is killed halfway leaves a folder that
    // can be told from a finished one.
    if (makeDirectory(work) != InterfaceError::NoError
        || createFileIfMissing(work, names::inProgressMarker) != InterfaceError::NoError) {
        return InterfaceError::DirNotCreated;
    }
    if (listener_ != nullptr) {
        uint64_t total = 0;
        addPathSize(total, source);
        listener_->begin(total);
        listener_->onProgress();
    }

    // Reset here so that a failure of an earlier run on the same object does not count again.
    writeFailed_ = false;
    convertFolder(source, work);
    // Asked before writeFailed_ is looked at: a cancelled run answers NoError even if a write
    // failed too. This is also the last point where a cancel counts; from here on the swap goes
    // through or fails.
    if (cancelled()) {
        removeDirectoryTree(work, nullptr);
        return InterfaceError::NoError;
    }
    int32_t code = writeFailed_ ? InterfaceError::Conversion : InterfaceError::NoError;
    // The marker must go before the swap, otherwise the project would carry it under its own name.
    // It goes only after a pass without write failures.
    if (code == InterfaceError::NoError && deleteErrorMarker(work) != InterfaceError::NoError) {
        code = InterfaceError::Conversion;
    }
    if (code == InterfaceError::NoError) {
        code = replaceByConverted(folder_, name_, work);
    }
    // Reached by a failed write, a marker that stays, and a failed swap alike; the half-made copy
    // is of no use in any of them.
    if (code != InterfaceError::NoError) {
        removeDirectoryTree(work, nullptr);
    }
    return code;
}

void ScriptConverter::convertFolder(const std::wstring& source, const std::wstring& target)
{
    const std::wstring oldData = pathJoin(source, names::data);
    const std::wstring newData = pathJoin(target, names::data);
    // The new data folder must exist before convertScript, which opens result files in it while it
    // walks the nodes. Without an old data folder none is made, and convertNode skips the results.
    if (isExistingFolder(oldData) && makeDirectory(newData) != InterfaceError::NoError) {
        writeFailed_ = true;
        return;
    }
    convertScript(source, target);
    carryOtherEntries(source, target);
}

bool ScriptConverter::convertScript(const std::wstring& source, const std::wstring& target)
{
    StreamFileBuffered old;
    uint32_t version = 0;
    uint32_t subVersion = 0;
    // Rewound because openScript has already read from the stream; version and sub-version are
    // then taken from the start.
    if (openScript(old, pathJoin(source, names::script)) != InterfaceError::BadVersionConvertable || !old.rewind()
        || !old.readU32(version) || !old.readU32(subVersion)) {
        return false;
    }
    StreamFileBuffered script;
    if (!script.openWrite(platform::fsPath(pathJoin(target, names::script))) || !script.writeU32(scriptVersion)
        || !script.writeU32(0)) {
        writeFailed_ = true;
        return false;
    }
    // Only the progress count depends on the version. A record of version 3.1 counts 274 bytes and
    // one of version 4 counts 1024, but the loop below reads 1024 in both cases. A nested
    // convertFolder may overwrite this field, as the outer script is finished by then.
    progressStep_ = version == 3 && subVersion <= 1 ? smallRecordProgress : oldNodeRecordBytes;
    addProgress(scriptHeaderBytes);

    const std::wstring oldData = pathJoin(source, names::data);
    const std::wstring newData = pathJoin(target, names::data);
    bool allConverted = true;
    bool first = true;
    std::array<uint8_t, oldNodeRecordBytes> record {};
    while (!cancelled() && old.read(record.data(), oldNodeRecordBytes)) {
        // Records of kind 0 after the first are empty slots.
        if (!first && oldNodeKind(record) == NodeRoot) {
            addProgress(progressStep_);
            continue;
        }
        first = false;
        // convertNode stands left of the && on purpose: the other way round, the first node that
        // fails would stop all later ones from being converted and written.
        allConverted = convertNode(record, script, oldData, newData) && allConverted;
    }
    // Buffered bytes may reach the file only on closing, so a failure here is a failed write like
    // the others.
    if (!script.close()) {
        writeFailed_ = true;
    }
    return allConverted;
}

bool ScriptConverter::convertNode(const std::array<uint8_t, oldNodeRecordBytes>& record, Stream& script,
    const std::wstring& oldData, const std::wstring& newData)
{
    TreeNode node;
    const bool converted = convertOldNode(record, node);
    // Written even when convertOldNode answers false, so that the node keeps its place in the
    // script; only its results are then left out.
    if (!node.write(script)) {
        writeFailed_ = true;
        return false;
    }
    if (converted && node.kind() == NodeMeasurement && isExistingFolder(oldData)) {
        convertDataFile(node, oldData, newData);
    }
    addProgress(progressStep_);
    return converted;
}

void ScriptConverter::convertDataFile(TreeNode& node, const std::wstring& oldData, const std::wstring& newData)
{
    StreamFileBuffered old;
    // A measurement without a result file is no failure; it simply gets no new file either.
    if (!old.openRead(platform::fsPath(dataFilePath(node.id, oldData)))) {
        return;
    }
    StreamFileBuffered converted;
    if (!converted.openWrite(platform::fsPath(dataFilePath(node.id, newData)))) {
        writeFailed_ = true;
        return;
    }
    // The caller has checked that the node is a measurement, so the pointer is not null.
    const MeasParams& params = node.content.measurement()->params;
    const bool written = params.dataType() == DataTypeSpeed ? convertSpeedResults(old, converted, params)
                                                            : convertResults(old, converted, node);
    if (!written || !converted.close()) {
        writeFailed_ = true;
    }
}

bool ScriptConverter::convertSpeedResults(Stream& old, Stream& converted, const MeasParams& params)
{
    const ChannelSensors noSensors;
    uint8_t bytes[ResultHeader::byteSize];
    bool first = true;
    while (!cancelled() && old.read(bytes, ResultHeader::byteSize)) {
        // The old record is the header alone, the speed in its speed fields.
        double value = loadDoubleLE(bytes + speedValueOffset);
        const Unit from(static_cast<UnitTypeIdEnum>(loadU32LE(bytes + speedUnitOffset)),
            static_cast<int32_t>(loadU32LE(bytes + speedPrefixOffset)));
        // The number is brought from the unit stored in the record to the measurement's unit,
        // because the new record holds the bare value. It goes out as one double, hence length 1
        // and size 8 in the header.
        convertUnitValueInPlace(value, &from, params.getUnit());
        ResultHeader header = convertedHeader(bytes, 1, sizeof(double));
        // Only the first record of a file is written with the parameters and sensors, through
        // ResultIndex; later ones have a plain header. convertResults keeps the same rule.
        const bool headerWritten
            = first ? ResultIndex::writeRecord(converted, header, params, noSensors) > 0 : header.write(converted);
        if (!headerWritten || !converted.writeDouble(value)) {
            return false;
        }
        first = false;
        addProgress(ResultHeader::byteSize);
    }
    return true;
}

bool ScriptConverter::convertResults(Stream& old, Stream& converted, TreeNode& node)
{
    const MeasParams& params = node.content.measurement()->params;
    std::unique_ptr<DataBuffer> buffer = CreateDataBuffer(&node);
    std::unique_ptr<DataBufferOld> oldLayout = createOldDataBuffer(params.dataType());
    // A data type without a current or an old buffer leaves the new result file empty and does not
    // fail the conversion.
    if (!buffer || !oldLayout) {
        return true;
    }
    const int length = params.getDataLength();
    // A length the file cannot hold is never sized for: it comes from an old file.
    if (length <= 0 || static_cast<uint64_t>(length) * smallestValueBytes > static_cast<uint64_t>(old.length())) {
        return true;
    }
    const auto n = static_cast<uint32_t>(length);
    // Held for the whole loop, as every pass resizes and refills the buffer.
    std::lock_guard guard(*buffer);
    setPlainSensors(buffer->sensors, params);
    const uint32_t dataSize = buffer->getDataSize(n);
    uint8_t bytes[ResultHeader::byteSize];
    bool first = true;
    while (!cancelled() && old.read(bytes, ResultHeader::byteSize)) {
        ResultHeader header = convertedHeader(bytes, n, dataSize);
        buffer->resize(n);
        oldLayout->resize(n);
        // A record cut short ends the file here. Nothing of it has been written yet, because its
        // header goes out only after its data is read, and the records before it stay.
        if (!oldLayout->readFrom(old)) {
            break;
        }
        buffer->importFromOld(*oldLayout);
        buffer->header.dataLength = n;
        const bool headerWritten = first ? ResultIndex::writeRecord(converted, header, params, buffer->sensors) > 0
                                         : header.write(converted);
        if (!headerWritten) {
            return false;
        }
        buffer->writeData(converted);
        // The outcome of writeData is taken from the stream's error state.
        if (converted.error() != InterfaceError::NoError) {
            return false;
        }
        first = false;
        addProgress(ResultHeader::byteSize + oldLayout->getByteSize());
    }
    return true;
}

void ScriptConverter::carryOtherEntries(const std::wstring& source, const std::wstring& target)
{
    std::vector<DirEntry> entries;
    listDirectory(entries, source, L"*");
    for (const DirEntry& entry : entries) {
        if (cancelled()) {
            return;
        }
        // Script and results were converted before this, and a marker copied from the source would
        // wrongly call the new folder unfinished. Symbolic links are left out, not followed.
        if (entry.isSymlink || entry.name == names::script || entry.name == names::data
            || entry.name == names::inProgressMarker) {
            continue;
        }
        const std::wstring from = pathJoin(source, entry.name);
        const std::wstring to = pathJoin(target, entry.name);
        if (entry.isDirectory && holdsOlderScript(from)) {
            // The sub-folder has to exist before convertFolder, which writes into its target but
            // does not create it.
            if (makeDirectory(to) != InterfaceError::NoError) {
                writeFailed_ = true;
                return;
            }
            convertFolder(from, to);
        } else if (copyEntry(from, to, listener_, &errorInfo_) != InterfaceError::NoError) {
            writeFailed_ = true;
            return;
        }
    }
}

} // namespace k6200
