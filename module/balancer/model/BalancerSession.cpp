/*
 * Keeps a run cursor and a plane selection over one open project and turns user actions into
 * project calls. Edits that save go through storeAndMark, which also marks the project as modified
 * and reports failures. A measurement starts in prepareMeasurement, which builds the nodes and
 * buffers, is read through liveValues while results arrive, and ends in storeMeasuredRun or
 * discardMeasurement. Opening does not touch the cursor or the selection: startAtFirstRun or
 * gotoFirstOpenRun, and updatePlaneSelection, bring them in line with the new project.
 */
#include "module/balancer/model/BalancerSession.h"

#include "core/buffer/DataBuffer.h"
#include "core/buffer/DataBufferAps.h"
#include "core/measure/DataType.h"
#include "core/project/TreeNode.h"
#include "core/result/ResultStatus.h"
#include "core/stream/InterfaceError.h"
#include "core/units/UnitConversion.h"
#include "core/util/NoValue.h"
#include "module/balancer/model/BalanceResultPainter.h"
#include "text/format/InterfaceErrorText.h"
#include "text/format/StatusText.h"

namespace k6200 {

namespace {

constexpr int32_t olderFileVersion = 4;
// The detector that measuredValues converts measured amplitudes from.
constexpr uint32_t rmsDetector = 0;

// The live values, the fault text and the stored run share this test, so a result shown as faulty
// is also stored without values.
bool hasFault(uint32_t status)
{
    return hasIcpError1(status) || hasIcpError2(status) || hasLowSpeed(status) || hasHighSpeed(status);
}

} // namespace

// A measurement node of the job and its result buffer; the node id is the plane it measures.
struct BalancerSession::Measured {
    // Members are destroyed in reverse order, so the buffer goes before the node it was created
    // from; keep the node first.
    TreeNode node;
    std::unique_ptr<DataBuffer> buffer;
};

BalancerSession::BalancerSession() = default;

BalancerSession::~BalancerSession()
{
    discardMeasurement();
    project_.clear();
}

bool BalancerSession::open(
    std::wstring_view root, std::wstring_view name, bool& convert, std::vector<std::wstring>& messages)
{
    // The previous project and its buffers go before the new file is read, so they are gone even
    // when opening fails.
    discardMeasurement();
    project_.clear();
    modified_ = false;
    storeFailureTold_ = false;
    const int32_t code = project_.open(root, name);
    // Success leaves convert as the caller set it, so the caller has to give it a value
    // beforehand.
    if (code == 0) {
        return true;
    }
    convert = code == olderFileVersion;
    messages.push_back(interfaceErrorText(code));
    return false;
}

void BalancerSession::close()
{
    discardMeasurement();
    project_.clear();
}

void BalancerSession::startAtFirstRun()
{
    currentRun_ = 0;
    // The cursor needs an existing run to point at. A run added here is not saved by itself; the
    // next stored edit writes it.
    if (project_.getRunCount() == 0) {
        project_.addRun();
    }
}

void BalancerSession::gotoFirstOpenRun()
{
    startAtFirstRun();
    // The index test ends the search when every run is complete: with runs 0 to 3 all complete the
    // cursor stays at 3.
    while (project_.isRunComplete(currentRun_) && currentRun_ < project_.getLastRunIndex()) {
        ++currentRun_;
    }
}

bool BalancerSession::next()
{
    if (currentRun_ < project_.getLastRunIndex()) {
        ++currentRun_;
        return true;
    }
    // Only the last run gets here. With runs 0 to 2 and the cursor at 2, a successful addRun makes
    // run 3 and the cursor follows; a refused one leaves the cursor and the file alone.
    if (!project_.addRun()) {
        return false;
    }
    storeAndMark();
    currentRun_ = project_.getLastRunIndex();
    return true;
}

bool BalancerSession::previous()
{
    if (currentRun_ == 0) {
        return false;
    }
    --currentRun_;
    return true;
}

bool BalancerSession::isTrialRun() const
{
    // Run 0 is the initial run, followed by one trial run per plane: with two planes runs 1 and 2
    // are trial runs and run 3 is not.
    return currentRun_ >= 1 && currentRun_ <= static_cast<int32_t>(project_.planeCount());
}

void BalancerSession::updatePlaneSelection()
{
    const auto planes = static_cast<int32_t>(project_.planeCount());
    // A selection that still fits is kept. Two planes on one channel turn -1 into 0 but leave 1
    // alone; once each plane has its channel the selection goes back to -1.
    if (project_.countChannels() >= planes) {
        planeSelection_ = -1;
    } else if (planeSelection_ < 0 || planeSelection_ >= planes) {
        planeSelection_ = 0;
    }
}

void BalancerSession::setPlaneSelection(int32_t plane)
{
    // A selection of -1 means nothing is shared, so the request is ignored; so is a plane outside
    // the project.
    if (planeSelection_ >= 0 && plane >= 0 && plane < static_cast<int32_t>(project_.planeCount())) {
        planeSelection_ = plane;
    }
}

bool BalancerSession::applySettings(const BalancerSettings& settings, const std::vector<BalancerPlaneEntry>* table)
{
    bool tableChanged = false;
    if (table != nullptr) {
        for (uint32_t plane = 0; plane < table->size(); ++plane) {
            const BalancerPlaneEntry* entry = project_.getPlaneEntry(plane);
            // A row the project does not have counts as a change, so a longer table is stored even
            // with equal settings.
            tableChanged = tableChanged || entry == nullptr || entry->channel != (*table)[plane].channel;
        }
    }
    if (!tableChanged && settings.equals(project_.settings())) {
        return true;
    }
    project_.setSettings(settings);
    if (table != nullptr) {
        project_.setPlaneTable(*table);
    }
    storeNewValues();
    return true;
}

void BalancerSession::truncateAfterCurrent()
{
    project_.truncateRuns(currentRun_);
    modified_ = true;
}

void BalancerSession::clearCurrentRun()
{
    project_.resetRun(currentRun_);
    modified_ = true;
    // The run's values are entered anew, plane by plane: the first store that loses them is told.
    storeFailureTold_ = false;
}

void BalancerSession::rejectWarnings()
{
    project_.rejectWarnings(currentRun_);
    storeAndMark();
}

void BalancerSession::setTrialMassWeight(uint32_t plane, double mass)
{
    project_.setTrialMass(plane, mass);
    storeNewValues();
}

void BalancerSession::storeValues(
    uint32_t plane, const FILETIME& time, bool entered, double amplitude, double phase, double speed)
{
    project_.storeMeasurement(currentRun_, plane, time, entered ? 1 : 0, amplitude, phase, speed);
    storeAndMark();
}

bool BalancerSession::setInfluence(uint32_t plane, const FILETIME& time, double amplitude, double angle)
{
    // The trial run test comes first because it keeps currentRun_ - 1 a valid plane index: run 1
    // carries the trial mass of plane 0, run 2 that of plane 1.
    if (!isTrialRun() || !project_.storeManualCoefficient(currentRun_ - 1, plane, time, amplitude, angle)) {
        return false;
    }
    storeAndMark();
    return true;
}

double BalancerSession::trialMassWeight(uint32_t plane) const
{
    // Starts as the no-value marker, which is what the caller gets when the project fills in
    // nothing.
    double mass = kNoValue;
    project_.getTrialMass(plane, mass);
    return mass;
}

double BalancerSession::recommendedTrialMass() const
{
    double mass = kNoValue;
    project_.estimateTrialMass(mass);
    return mass;
}

bool BalancerSession::runVector(uint32_t plane, double& amplitude, double& phase, double& speed) const
{
    return project_.getDisplayVector(currentRun_, plane, amplitude, phase, speed);
}

bool BalancerSession::correctionMass(uint32_t plane, double& mass, double& angle, bool& arc) const
{
    // Set before the project is asked, so the direction is valid even when there is no correction
    // mass.
    arc = arcFor(plane);
    return project_.getCorrectionMass(currentRun_, plane, mass, angle);
}

bool BalancerSession::correctionMassTrialKept(uint32_t plane, double& mass, double& angle, bool& arc) const
{
    arc = arcFor(plane);
    return project_.getCorrectionMassTrialKept(currentRun_, plane, mass, angle);
}

bool BalancerSession::correctionBlades(
    uint32_t plane, double& massA, double& massB, int32_t& bladeA, int32_t& bladeB, bool& arc) const
{
    arc = arcFor(plane);
    return project_.getCorrectionOnBlades(currentRun_, plane, massA, massB, bladeA, bladeB);
}

bool BalancerSession::correctionBladesTrialKept(
    uint32_t plane, double& massA, double& massB, int32_t& bladeA, int32_t& bladeB, bool& arc) const
{
    arc = arcFor(plane);
    return project_.getCorrectionOnBladesTrialKept(currentRun_, plane, massA, massB, bladeA, bladeB);
}

bool BalancerSession::influence(uint32_t plane, int32_t& trialPlane, double& amplitude, double& angle) const
{
    trialPlane = currentRun_ - 1;
    return project_.getCoefficient(trialPlane, plane, amplitude, angle);
}

std::vector<DataBuffer*> BalancerSession::prepareMeasurement()
{
    // Pointers handed out by an earlier call become invalid here, since buffers_ owns the buffers
    // behind them.
    discardMeasurement();
    const BalancerSettings& settings = project_.settings();
    const int32_t channels = project_.countChannels();
    std::vector<DataBuffer*> list;
    for (int32_t a = 0; a < channels; ++a) {
        // With a selection the node measures that plane; otherwise channel index and plane index
        // are the same.
        const uint32_t plane = planeSelection_ >= 0 ? static_cast<uint32_t>(planeSelection_) : static_cast<uint32_t>(a);
        auto measured = std::make_unique<Measured>();
        TreeNode& node = measured->node;
        node.initDefaultMeasurement();
        node.id = plane;
        MeasParams& params = node.content.measurement()->params;
        params = MeasParams(DataTypeAps);
        params.setModeWord(0);
        // Each parameter is reached through a pointer that may be null, so it is set only where
        // the data type has it.
        if (uint8_t* channel = params.getChannel1()) {
            *channel = project_.getPlaneChannel(plane);
        }
        if (uint8_t* averages = params.getAverageCount()) {
            *averages = settings.averageCount;
        }
        if (uint8_t* rate = params.getRateCode()) {
            *rate = settings.rateCode;
        }
        if (Unit* unit = params.getUnit()) {
            *unit = settings.vibrationUnit;
        }
        // The node lives in its own heap object, so the address passed here stays valid when the
        // owner moves into buffers_ and when that vector grows.
        measured->buffer = CreateDataBuffer(&node);
        list.push_back(measured->buffer.get());
        buffers_.push_back(std::move(measured));
    }
    return list;
}

void BalancerSession::discardMeasurement()
{
    buffers_.clear();
}

bool BalancerSession::measuredValues(
    const Measured& measured, double& amplitude, double& phase, double& speed, uint32_t& status) const
{
    amplitude = kNoValue;
    phase = kNoValue;
    speed = kNoValue;
    status = 0;
    auto* buffer = dynamic_cast<DataBufferAps*>(measured.buffer.get());
    if (buffer == nullptr) {
        return false;
    }
    // Held until the values are copied, so the result flag, status and values belong to the same
    // result.
    std::lock_guard lock(*buffer);
    if (!buffer->hasResult) {
        return false;
    }
    status = buffer->header.status;
    // A faulty result still returns true, with the status filled in and the values left at the
    // no-value marker; false means there is no result.
    if (hasFault(status)) {
        return true;
    }
    const BalancerSettings& settings = project_.settings();
    const Unit hertz(UnitHertz);
    amplitude = buffer->amplitude * detectorFactor(rmsDetector, settings.detector);
    phase = buffer->phase;
    // The buffer holds the speed in hertz: 25 Hz becomes 1500 when the settings use revolutions
    // per minute.
    speed = buffer->header.speed * unitConversionFactor(&hertz, &settings.speedUnit);
    return true;
}

bool BalancerSession::liveValues(
    uint32_t plane, double& amplitude, double& phase, double& speed, bool& lowSpeed, bool& highSpeed) const
{
    lowSpeed = false;
    highSpeed = false;
    for (const auto& measured : buffers_) {
        if (measured->node.id != plane) {
            continue;
        }
        uint32_t status = 0;
        // Without a result the three values are set to the no-value marker, whereas a plane
        // without a buffer leaves the caller's values untouched.
        if (!measuredValues(*measured, amplitude, phase, speed, status)) {
            return false;
        }
        lowSpeed = hasLowSpeed(status);
        highSpeed = hasHighSpeed(status);
        return true;
    }
    return false;
}

bool BalancerSession::anyBufferFault() const
{
    return !firstFaultText().empty();
}

std::wstring BalancerSession::firstFaultText() const
{
    for (const auto& measured : buffers_) {
        std::lock_guard lock(*measured->buffer);
        if (measured->buffer->hasResult && hasFault(measured->buffer->header.status)) {
            std::wstring text = resultStatusText(&measured->buffer->header);
            // anyBufferFault judges by whether this text is empty, so the flags text stands in
            // when the status gives none.
            return text.empty() ? resultFlagsText(measured->buffer->header.status) : text;
        }
    }
    return {};
}

void BalancerSession::storeMeasuredRun(const FILETIME& time)
{
    // Buffers are discarded at the end, so a second call for the same measurement stops here and
    // does not overwrite the run.
    if (buffers_.empty()) {
        return;
    }
    for (const auto& measured : buffers_) {
        double amplitude = kNoValue;
        double phase = kNoValue;
        double speed = kNoValue;
        uint32_t status = 0;
        // A plane without a usable result is still stored, with no-value markers, so that its old
        // values do not remain in the run.
        if (!measuredValues(*measured, amplitude, phase, speed, status) || hasFault(status)) {
            amplitude = kNoValue;
            phase = kNoValue;
            speed = kNoValue;
        }
        project_.storeMeasurement(currentRun_, measured->node.id, time, 0, amplitude, phase, speed);
    }
    // One save covers all measured planes, and it comes after the loop so that the file gets the
    // complete run.
    storeNewValues();
    discardMeasurement();
}

void BalancerSession::storeNewValues()
{
    // The page shows values that a failing store would lose: that is told even when an earlier
    // failure was.
    storeFailureTold_ = false;
    storeAndMark();
}

void BalancerSession::storeAndMark()
{
    const int32_t code = project_.save();
    // Set even when the save failed, because the project in memory has changed.
    modified_ = true;
    if (code == InterfaceError::NoError) {
        storeFailureTold_ = false;
    } else if (!storeFailureTold_ && tellStoreFailure_) {
        // Set before the call, so a store that fails again from within the callback is not told a
        // second time. For the sequence fail, fail, success, fail the callback runs at the first
        // and the last. Without a callback the flag stays clear, and one registered later still
        // hears of the next failure.
        storeFailureTold_ = true;
        tellStoreFailure_(code);
    }
}

bool BalancerSession::arcFor(uint32_t plane) const
{
    return correctionArcClockwise(project_.settings(), plane);
}

} // namespace k6200
