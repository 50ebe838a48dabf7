/*
 * Keeps a deflection-shape project in memory in step with its folder. Opening reads the settings,
 * then the tree, then scans the data file, because interpreting a stored result needs the
 * measurement definition as well as the animation frequency and reference direction. That scan
 * fills the index of file positions, the running reference and the deflection values together, and
 * later reads and stores work through them. Setters compare first, drop results or cached values
 * that the change makes stale, and save at once. Storing goes from the checks through settings,
 * reference and result to the tree.
 */
#include "module/wex/model/WexProject.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>

#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/measure/MeasLimits.h"
#include "core/measure/MeasurementRules.h"
#include "core/project/NodeContent.h"
#include "core/project/ProjectFolder.h"
#include "core/result/ResultStatus.h"
#include "core/stream/InterfaceError.h"
#include "core/stream/StreamFile.h"
#include "module/wex/model/Record.h"
#include "module/wex/model/WexArrays.h"
#include "module/wex/model/WexException.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"

namespace wex {

namespace {

// Stands for an absent value. Tests are written as value < noValue, which a NaN or positive
// infinity fails as well, so those are dropped along with the marker.
constexpr double noValue = std::numeric_limits<double>::max();
// Overload, ICP error and speed out of range.
constexpr uint32_t faultyBits = (1u << 0) | (1u << 1) | (1u << 2) | (1u << 3) | (1u << 7) | (1u << 8);
// The count of averages is kept in a uint8_t of the result header, so 255 is the highest it can
// hold. At that count storeResult leaves the reference as it is.
constexpr uint8_t maxReferenceAverages = 255;

// One set bit of the mask is enough. A status of 0x10 passes, while 0x80 (bit 7) is faulty.
// storeResult refuses such a result, and computeDeflection leaves its direction without
// components.
bool isFaulty(const IRecord& result)
{
    return (result.header().status & faultyBits) != 0;
}

k6200::DeflectionSource deflectionSource(const k6200::MeasParams& params)
{
    return k6200::measurementRules(params.dataType()).deflection;
}

// A type with a deflection source is exactly what this project can hold, so the rules table
// decides and no list of types is kept here.
bool isProjectType(uint32_t type)
{
    return k6200::measurementRules(type).deflection != k6200::DeflectionSource::None;
}

// A damaged tree could ask for results of millions of lines: only the line counts the instrument
// measures are taken.
bool lineCountMeasurable(const k6200::MeasParams& params)
{
    // A null pointer means the parameters carry no line count, so there is nothing to check.
    const uint32_t* lines = params.getLineCount();
    if (lines == nullptr) {
        return true;
    }
    const auto& offered = k6200::measLimits().lineCountList;
    for (uint32_t i = 0; i < offered.count; ++i) {
        // The offered values are signed. Negative ones are skipped before the cast, since -1 would
        // turn into 4294967295 and could match a damaged count.
        if (offered.values[i] >= 0 && static_cast<uint32_t>(offered.values[i]) == *lines) {
            return true;
        }
    }
    return false;
}

// Writes what the writer puts into a stream into the file as a whole: a crash keeps the old file.
template <typename Write>
void replaceWhole(const std::wstring& path, uint32_t size, Write write)
{
    // The size must cover everything the writer puts out, because the buffer does not grow. Only
    // the bytes up to the stream's final position reach the file, so a size that is too large
    // costs nothing but memory.
    std::vector<uint8_t> bytes(size);
    k6200::StreamMem stream;
    stream.attach(bytes.data(), size);
    write(stream);
    const std::string_view content(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(stream.tell()));
    if (!platform::replaceFile(platform::fsPath(path), content)) {
        fail(InterfaceError::Write, __LINE__);
    }
}

void openForReading(k6200::StreamFile& stream, const std::wstring& path)
{
    // An open that fails without an error code is reported as FileDescriptor, so the exception
    // does not carry 0.
    if (!stream.openRead(platform::fsPath(path))) {
        fail(stream.error() != 0 ? stream.error() : InterfaceError::FileDescriptor, __LINE__);
    }
}

} // namespace

Project::Project()
{
    // The default tree is a place with id 1 and a measurement with id 2 below it. The
    // measurement's id also selects the data file and must match the node id of each result
    // stored. loadTree falls back on these same nodes.
    place_.id = 1;
    place_.parentId = 0;
    place_.content.setKind(k6200::NodeMeasPlace);
    measurement_.id = 2;
    measurement_.parentId = 1;
    measurement_.content.setKind(k6200::NodeMeasurement);
    measurement_.content.measurement()->params = k6200::MeasParams(k6200::DataTypeFresp);
}

Project::~Project() = default;

const k6200::MeasurementRecord& Project::definition() const
{
    // Requires that the node holds a measurement. open() tests the pointer itself before its first
    // call of this, since a tree just read may hold another kind of node.
    return *measurement_.content.measurement();
}

k6200::MeasurementRecord& Project::definitionRecord()
{
    k6200::MeasurementRecord* record = measurement_.content.measurement();
    if (record == nullptr) {
        fail(InterfaceError::CompatibilityError, __LINE__);
    }
    return *record;
}

void Project::open(const std::wstring& folder)
{
    folder_ = folder;
    changed_ = false;
    dataChanged_ = false;
    // Both have to be in place before loadData: the definition decides the kind and size of the
    // records, and the settings supply the animation frequency and the reference direction for
    // computeDeflection.
    loadSettings();
    loadTree();
    // A tree of another kind of project is no deflection-shape project.
    if (measurement_.content.measurement() == nullptr || !isProjectType(definition().params.dataType())) {
        fail(InterfaceError::CompatibilityError, __LINE__);
    }
    // Has to come before loadData, which allocates its records by the data length of these
    // parameters.
    if (!lineCountMeasurable(definition().params)) {
        fail(InterfaceError::CorruptedData, __LINE__);
    }
    loadData();
}

void Project::create(const std::wstring& folder)
{
    folder_ = folder;
    changed_ = false;
    dataChanged_ = false;
    // An existing folder is accepted as it is, and the two files in it are replaced by the current
    // settings and tree.
    if (!k6200::pathExists(folder_)) {
        const int32_t code = k6200::makeDirectoryOnDisc(folder_);
        if (code != 0) {
            fail(code, __LINE__);
        }
    }
    saveSettings();
    saveTree();
}

void Project::close()
{
    // Only the results and sensors go. The folder, settings and tree stay as they were.
    resetData();
    sensors_.clear();
}

// The sensors are left alone on purpose: loadData starts with this call and then checks the stored
// results against the sensors that the settings file gave.
void Project::resetData()
{
    reference_.reset();
    data_.reset();
    index_.clear();
    deflection_.clear();
}

void Project::loadSettings()
{
    const std::wstring path = settingsFilePath(folder_);
    if (!k6200::isExistingFile(path)) {
        settings_ = WexViewSettings {};
        return;
    }
    k6200::StreamFile stream;
    openForReading(stream, path);
    readSettingsFile(stream, settings_, sensors_);
}

void Project::loadTree()
{
    const std::wstring path = treeFilePath(folder_);
    if (!k6200::isExistingFile(path)) {
        // Taking the nodes from a newly built Project keeps the default tree defined in one place,
        // the constructor.
        const Project defaults;
        place_ = defaults.place_;
        measurement_ = defaults.measurement_;
        return;
    }
    k6200::StreamFile stream;
    openForReading(stream, path);
    readTreeFile(stream, place_, measurement_);
}

void Project::saveSettings()
{
    // Sensor blocks are asked for their size one by one, so the buffer for replaceWhole grows with
    // the sensor list. A field added to the settings file must be counted here too.
    uint32_t size = 4 + WexViewSettings::blockBytes + 2;
    for (const k6200::SensorAC& sensor : sensors_) {
        size += sensor.blockSize();
    }
    replaceWhole(settingsFilePath(folder_), size,
        [&](k6200::Stream& stream) { writeSettingsFile(stream, settings_, sensors_); });
}

void Project::saveTree()
{
    replaceWhole(treeFilePath(folder_), 8 + place_.blockSize() + measurement_.blockSize(),
        [&](k6200::Stream& stream) { writeTreeFile(stream, place_, measurement_); });
    k6200::ProjectInfo info;
    info.measuredState = definition().measuredState;
    info.firstNodeKind = k6200::NodeMeasPlace;
    // The info file is a summary for the lists: failing to write it loses nothing.
    k6200::writeProjectInfo(folder_, info);
}

bool Project::dataFolderExists() const
{
    return k6200::pathExists(dataFolderPath(folder_));
}

// The deflection source picks the record class, and both order types share one. The parameters are
// copied in after construction, because the constructor gets only the number of values.
std::unique_ptr<IRecord> Project::makeRecord() const
{
    const k6200::MeasParams& params = definition().params;
    const int values = params.getDataLength();
    std::unique_ptr<IRecord> record;
    switch (deflectionSource(params)) {
    case k6200::DeflectionSource::Orders:
    case k6200::DeflectionSource::SingleOrder:
        record = std::make_unique<RecordOrda>(values);
        break;
    case k6200::DeflectionSource::FrequencyResponse:
        record = std::make_unique<RecordFresp>(values);
        break;
    case k6200::DeflectionSource::None:
        fail(InterfaceError::InvalidItem, __LINE__);
    }
    record->params() = params;
    return record;
}

void Project::loadData()
{
    resetData();
    // Without a data folder nothing is opened and data_ stays null, so the next hasResult tries
    // again. With a folder, a missing data file is created empty, which is how storeResult gets
    // its first file.
    if (!dataFolderExists()) {
        return;
    }
    auto stream = std::make_unique<k6200::StreamFile>();
    const std::wstring path = dataFilePath(folder_, measurement_.id);
    if (!stream->openReadWriteCreate(platform::fsPath(path))) {
        fail(stream->error() != 0 ? stream->error() : InterfaceError::FileDescriptor, __LINE__);
    }
    if (stream->tell() != 0) {
        fail(InterfaceError::Eof, __LINE__);
    }
    // This one record is reused for every result in the file, so whatever is needed from it must
    // be taken before the next round of the loop.
    std::unique_ptr<IRecord> reading = makeRecord();
    if (deflectionSource(definition().params) == k6200::DeflectionSource::FrequencyResponse) {
        reference_ = std::make_unique<RecordFresp>(definition().params.getDataLength());
        reference_->params() = definition().params;
    }
    bool first = true;
    const int64_t length = stream->length();
    while (stream->tell() < length) {
        const int64_t start = stream->tell();
        IndexEntry entry;
        int32_t direction = 0;
        // In a frequency response the first result in the file is the averaged reference, because
        // storeResult writes it ahead of the first measured direction. It goes into its own
        // record, which outlives the loop.
        IRecord& target = first && reference_ ? *reference_ : *reading;
        try {
            wex::readResult(*stream, direction, target, entry);
        } catch (const Exception& e) {
            // The last result cut short by a crash while it was appended was never stored.
            if (e.code() == InterfaceError::Eof || e.code() == InterfaceError::StructSizeError) {
                // Cutting at the start of the broken result lets the next append begin where the
                // last whole one ends. The results read so far stay loaded.
                stream->setLength(start);
                break;
            }
            throw;
        }
        // A settings file without the sensors of every channel takes the missing ones from the
        // results, so that a later store cannot give them sensors the stored results do not have.
        for (int c = static_cast<int>(sensors_.size()); c < target.channelCount(); ++c) {
            sensors_.push_back(target.sensor(c));
        }
        if (!sensorsMatch(target)) {
            fail(InterfaceError::CompatibilityError, __LINE__);
        }
        // If a direction number occurs twice in the file, the later result takes its place in the
        // index and in the deflection values.
        index_[direction] = entry;
        computeDeflection(direction, target);
        first = false;
    }
    // Set last, so a load that throws leaves data_ null and hasResult loads again instead of
    // working on a half-read index.
    data_ = std::move(stream);
}

void Project::clearData()
{
    if (!dataFolderExists()) {
        return;
    }
    // Drops the open data file before its folder is removed. The sensors go too, so the next
    // series may use others.
    resetData();
    sensors_.clear();
    const int32_t code = k6200::removeDirectoryTree(dataFolderPath(folder_), nullptr);
    if (code != 0) {
        fail(code, __LINE__);
    }
    // The tree and settings are saved after the folder is gone, so that they no longer describe a
    // measured project.
    k6200::MeasurementRecord& record = definitionRecord();
    record.measuredState = 0;
    record.statistics.markChanged();
    changed_ = true;
    dataChanged_ = true;
    saveTree();
    saveSettings();
}

bool Project::hasResult(int32_t direction)
{
    // Loads on first use. An index entry alone proves nothing: storeResult creates one before it
    // writes, and a failed append leaves it empty, hence the test with exists().
    if (!data_) {
        loadData();
    }
    const auto found = index_.find(direction);
    return found != index_.end() && found->second.exists();
}

void Project::readResult(int32_t direction, IRecord& result)
{
    if (!hasResult(direction)) {
        fail(InterfaceError::NoData, __LINE__);
    }
    // The reader takes the direction by reference, so it gets a copy. The index lookup below
    // cannot add an entry, because hasResult has just found it.
    int32_t asked = direction;
    wex::readResult(*data_, asked, result, index_[direction]);
    if (!sensorsMatch(result)) {
        fail(InterfaceError::CompatibilityError, __LINE__);
    }
}

const WexDeflection& Project::deflectionCache()
{
    // An empty cache means not loaded or made stale by a new animation frequency, and either way
    // the whole data file is read again. A faulty result still leaves an empty list under its
    // direction, so it counts as cached.
    if (deflection_.empty()) {
        loadData();
    }
    return deflection_;
}

// Does not load anything, so the set is empty until the data have been loaded.
std::set<int> Project::measuredDirections() const
{
    std::set<int> numbers;
    for (const auto& [number, entry] : index_) {
        if (entry.exists()) {
            numbers.insert(number);
        }
    }
    return numbers;
}

int32_t Project::referenceDirection() const
{
    return deflectionSource(definition().params) == k6200::DeflectionSource::FrequencyResponse
        ? settings_.referenceDirection
        : -1;
}

const std::vector<k6200::SensorAC>& Project::sensors()
{
    // With no data folder there are no results to agree with, so the list is emptied and the next
    // result may bring any sensors.
    if (!dataFolderExists()) {
        sensors_.clear();
    }
    return sensors_;
}

bool Project::sensorsMatch(const IRecord& result)
{
    // Compares units only, and only for the channels this project knows. With two known sensors, a
    // result of three channels matches if the first two units agree, while a result of one channel
    // fails. An empty list matches everything, which lets the first result in.
    const std::vector<k6200::SensorAC>& own = sensors();
    for (size_t c = 0; c < own.size(); ++c) {
        if (static_cast<int>(c) >= result.channelCount() || !(result.sensor(static_cast<int>(c)).unit == own[c].unit)) {
            return false;
        }
    }
    return true;
}

void Project::computeDeflection(int32_t direction, const IRecord& result)
{
    // The entry is created and emptied before any test, so a faulty or unusable result replaces
    // the old values with none instead of leaving them to be animated.
    std::vector<WexComponent>& components = deflection_[direction];
    components.clear();
    if (isFaulty(result)) {
        return;
    }
    try {
        const int values = result.valueCount();
        const double speed = result.header().speed;
        const auto take = [&](double amplitude, double phase, double frequency) {
            if (amplitude < noValue && phase < noValue) {
                components.push_back({ amplitude, phase, frequency });
            }
        };
        switch (deflectionSource(definition().params)) {
        case k6200::DeflectionSource::None:
            break;
        case k6200::DeflectionSource::Orders:
            // Element 1 is read, so two values are needed. The phase is stored in degrees and kept
            // in radians: 90 becomes about 1.571. The speed from the header serves as the
            // frequency.
            if (values >= 2) {
                take(result.array(0)[1], result.array(1)[1] * std::numbers::pi / 180, speed);
            }
            break;
        case k6200::DeflectionSource::SingleOrder:
            // Here the only order sits in element 0, so one value is enough.
            if (values >= 1) {
                take(result.array(0)[0], result.array(1)[0] * std::numbers::pi / 180, speed);
            }
            break;
        case k6200::DeflectionSource::FrequencyResponse: {
            const double resolution = definition().params.getResolution();
            if (resolution <= 0 || !reference_) {
                break;
            }
            // Checked as a double: the stored frequency may be no number, or beyond any line.
            const double position = std::trunc(settings_.animationFrequency / resolution);
            if (!(position >= 0) || position >= values || position >= reference_->valueCount()) {
                break;
            }
            const auto line = static_cast<int64_t>(position);
            const double frequency = static_cast<double>(line) * resolution;
            // The reference related to itself has amplitude 1 and phase 0, so its stored spectrum
            // is not used for the animation.
            if (direction == settings_.referenceDirection) {
                components.push_back({ 1.0, 0.0, frequency });
                break;
            }
            const double real = result.array(0)[line];
            const double imaginary = result.array(1)[line];
            // Tested before the conversion, since hypot and atan2 would turn an absent part into
            // numbers that no longer show it. For 3 and 4 the amplitude is 5 and the phase about
            // 0.927.
            if (real < noValue && imaginary < noValue) {
                take(std::hypot(real, imaginary), std::atan2(imaginary, real), frequency);
            }
            break;
        }
        }
    } catch (const std::exception&) {
        // A result that cannot be evaluated leaves its direction without deflection, so one bad
        // result does not stop loadData.
        components.clear();
    }
}

// A direction without a stored result is appended, and one that has a result is overwritten in its
// old place. The entry is changed to match what the file holds after success or failure.
void Project::writeEntry(int32_t direction, const IRecord& result, IndexEntry& entry)
{
    if (!entry.exists()) {
        // Appended: a failure cuts the file back to its whole results.
        wex::writeResult(*data_, direction, result, entry);
        // On the disc before the tree names the direction measured. The file's first result also
        // made the file: its name goes on the disc with it (its folder's went when it was made).
        const bool first = entry.headerPosition == 0;
        if (!data_->sync() || (first && !platform::syncFolder(platform::fsPath(dataFolderPath(folder_))))) {
            // If the cut succeeds, the direction counts as not stored again. If it fails too, the
            // entry is marked broken because the file may still hold the unsynced bytes.
            if (data_->setLength(static_cast<int64_t>(entry.headerPosition))) {
                entry = IndexEntry {};
            } else {
                entry.broken = true;
            }
            fail(InterfaceError::Write, __LINE__);
        }
        return;
    }
    // Rewritten in a copy of the file that then replaces it, so a crash keeps the old result.
    const std::wstring path = dataFilePath(folder_, measurement_.id);
    std::vector<uint8_t> bytes(static_cast<size_t>(data_->length()));
    data_->seek(0);
    if (!bytes.empty()) {
        data_->read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    checkStream(*data_, __LINE__);
    // The copy is exactly as long as the file and cannot grow, so the new result must take the
    // same room as the old one. The results behind it then keep their positions and their index
    // entries stay valid.
    k6200::StreamMem copy;
    copy.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Works on a copy of the entry, so a failure up to the replacement leaves the index describing
    // the old file.
    IndexEntry rewritten = entry;
    wex::writeResult(copy, direction, result, rewritten);
    const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!platform::replaceFile(platform::fsPath(path), content)) {
        fail(InterfaceError::Write, __LINE__);
    }
    entry = rewritten;
    // The open handle still reads the replaced file.
    auto reopened = std::make_unique<k6200::StreamFile>();
    if (!reopened->openReadWrite(platform::fsPath(path))) {
        fail(reopened->error() != 0 ? reopened->error() : InterfaceError::FileDescriptor, __LINE__);
    }
    data_ = std::move(reopened);
}

void Project::storeResult(int32_t direction, const IRecord& result, const double* reference, const k6200::MeasurementSet& place)
{
    // All these checks come before the first change, so a refused result leaves files and memory
    // as they were.
    if (isFaulty(result)) {
        fail(InterfaceError::CorruptedData, __LINE__);
    }
    if (!sensorsMatch(result) || !result.params().equals(definition().params)) {
        fail(InterfaceError::CompatibilityError, __LINE__);
    }
    // Checked before anything is written: a result of another node changes nothing.
    if (result.header().nodeId != measurement_.id) {
        fail(InterfaceError::CompatibilityError, __LINE__);
    }
    // The list is taken over from the accepted result and saved before the result itself. loadData
    // below checks stored results against it.
    sensors_.clear();
    for (int c = 0; c < result.channelCount(); ++c) {
        sensors_.push_back(result.sensor(c));
    }
    saveSettings();
    if (!dataFolderExists()) {
        // A handle left from a folder that has since vanished must not receive the result.
        // Resetting it makes loadData open a file in the new folder.
        data_.reset();
        const int32_t code = k6200::makeDirectoryOnDisc(dataFolderPath(folder_));
        if (code != 0) {
            fail(code, __LINE__);
        }
    }
    if (!data_) {
        loadData();
    }
    if (reference_) {
        // The reference is built up from the spectra that come with the other directions, so each
        // store needs one, and the reference direction cannot be stored as a result of its own.
        if (reference == nullptr || direction == settings_.referenceDirection) {
            fail(InterfaceError::InvalidArgument, __LINE__);
        }
        IndexEntry& referenceEntry = index_[settings_.referenceDirection];
        const uint8_t averaged = reference_->header().averages;
        if (averaged < maxReferenceAverages) {
            // The reference has to be the first result in the file, since loadData recognises it
            // by that place alone.
            if (referenceEntry.headerPosition != 0) {
                fail(InterfaceError::CompatibilityError, __LINE__);
            }
            // Built in a separate record, so reference_ keeps the old average if the write fails.
            // The header is that of the new result, except for the running count of averages.
            RecordFresp updated(reference_->valueCount());
            updated.params() = reference_->params();
            updated.header() = result.header();
            updated.header().averages = static_cast<uint8_t>(averaged + 1);
            for (int c = 0; c < updated.channelCount(); ++c) {
                updated.sensor(c) = result.sensor(c);
            }
            const int values = updated.valueCount();
            // Counts the new spectrum as well: with 3 averages so far, this one is number 4.
            const int count = averaged + 1;
            for (int a = 0; a < updated.arrayCount(); ++a) {
                std::copy(reference_->array(a), reference_->array(a) + values, updated.array(a));
            }
            // Array 0 is averaged with the reference spectrum passed in and array 2 with the
            // result's own array 2. The remaining arrays keep the values copied above.
            averageRms(updated.array(0), reference, values, count);
            averageLinear(updated.array(2), result.array(2), values, count);
            // Written before the result, which puts the reference at the start of a new file.
            writeEntry(settings_.referenceDirection, updated, referenceEntry);
            *reference_ = updated;
        }
        computeDeflection(settings_.referenceDirection, *reference_);
    }
    writeEntry(direction, result, index_[direction]);
    computeDeflection(direction, result);
    place_.content.record() = place;
    k6200::MeasurementRecord& record = definitionRecord();
    record.measuredState = 1;
    // Only a result with a single value has a last value worth keeping. A spectrum, or an array
    // the record lacks, gives noValue.
    const bool single = result.valueCount() == 1;
    const auto value = [&](int a) { return single && a < result.arrayCount() ? result.array(a)[0] : noValue; };
    record.statistics.setLastResult(
        result.header().timeStamp, result.header().speed, value(0), value(1), value(2), result.header().status);
    changed_ = true;
    dataChanged_ = true;
    saveTree();
}

void Project::setDefinition(const k6200::MeasurementRecord& definition)
{
    if (!isProjectType(definition.params.dataType())) {
        fail(InterfaceError::CompatibilityError, __LINE__);
    }
    if (definition.equals(this->definition())) {
        return;
    }
    // Stored results must have the parameters of the definition, so changed parameters delete
    // them. A change elsewhere in the record, such as the graph view, keeps them.
    if (!definition.params.equals(this->definition().params)) {
        clearData();
    }
    definitionRecord() = definition;
    changed_ = true;
    saveTree();
}

void Project::setViewSettings(const WexViewSettings& settings)
{
    const bool frequency = settings.animationFrequency != settings_.animationFrequency;
    const bool reference = settings.referenceDirection != settings_.referenceDirection;
    const bool other = settings.currentDirection != settings_.currentDirection || settings.hideMeasured != settings_.hideMeasured
        || settings.blinkUnmeasured != settings_.blinkUnmeasured;
    if (!frequency && !reference && !other) {
        return;
    }
    if (frequency) {
        // The components belong to one spectral line, so another frequency needs them anew. The
        // results stay, and deflectionCache reads them again when asked.
        deflection_.clear();
    }
    // The averaged reference is stored under the old direction number, so the results cannot be
    // carried over to another reference.
    if (reference) {
        clearData();
    }
    settings_ = settings;
    changed_ = true;
    saveSettings();
}

void Project::setDefinitionAndSettings(const k6200::MeasurementRecord& definition, const WexViewSettings& settings)
{
    // Each call saves and clears for itself. If both ask for deletion, the second clearData finds
    // no data folder and returns.
    setViewSettings(settings);
    setDefinition(definition);
}

void Project::setCurrentDirection(int32_t number)
{
    if (settings_.currentDirection == number) {
        return;
    }
    // Moving the selection is saved but does not mark the project as changed.
    settings_.currentDirection = number;
    saveSettings();
}

void Project::setGraphViewSettings(const k6200::GraphViewSettings& view)
{
    if (view.equals(definition().view)) {
        return;
    }
    // The view affects no stored value, so the results stay and only the tree is saved.
    definitionRecord().view = view;
    changed_ = true;
    saveTree();
}

void Project::setWindows(const k6200::MeasParams& edited)
{
    k6200::MeasParams& own = definitionRecord().params;
    bool changed = false;
    // A window is copied only if both sides have one, since either getter may return null. Unlike
    // setDefinition, this keeps the stored results although the windows belong to the parameters.
    const auto take = [&](k6200::WindowParam* mine, const k6200::WindowParam* theirs) {
        if (mine != nullptr && theirs != nullptr && !(*mine == *theirs)) {
            *mine = *theirs;
            changed = true;
        }
    };
    take(own.getWindow(), edited.getWindow());
    take(own.getOutputWindow(), edited.getOutputWindow());
    if (changed) {
        changed_ = true;
        saveTree();
    }
}

} // namespace wex
