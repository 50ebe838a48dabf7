#include "module/balancer/model/BalancerSession.h"

#include "core/util/NoValue.h"
#include "text/format/InterfaceErrorText.h"

namespace k6200 {

namespace {

constexpr int32_t olderFileVersion = 4;

} // namespace

bool BalancerSession::open(
    std::wstring_view root, std::wstring_view name, bool& convert, std::vector<std::wstring>& messages)
{
    project_.clear();
    modified_ = false;
    const int32_t code = project_.open(root, name);
    if (code == 0) {
        return true;
    }
    convert = code == olderFileVersion;
    messages.push_back(interfaceErrorText(code));
    return false;
}

void BalancerSession::close()
{
    project_.clear();
}

void BalancerSession::startAtFirstRun()
{
    currentRun_ = 0;
    if (project_.getRunCount() == 0) {
        project_.addRun();
    }
}

void BalancerSession::gotoFirstOpenRun()
{
    startAtFirstRun();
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
    return currentRun_ >= 1 && currentRun_ <= static_cast<int32_t>(project_.planeCount());
}

void BalancerSession::updatePlaneSelection()
{
    const auto planes = static_cast<int32_t>(project_.planeCount());
    if (project_.countChannels() >= planes) {
        planeSelection_ = -1;
    } else if (planeSelection_ < 0 || planeSelection_ >= planes) {
        planeSelection_ = 0;
    }
}

bool BalancerSession::applySettings(const BalancerSettings& settings, const std::vector<BalancerPlaneEntry>* table)
{
    bool tableChanged = false;
    if (table != nullptr) {
        for (uint32_t plane = 0; plane < table->size(); ++plane) {
            const BalancerPlaneEntry* entry = project_.getPlaneEntry(plane);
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
    storeAndMark();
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
}

void BalancerSession::rejectWarnings()
{
    project_.rejectWarnings(currentRun_);
    storeAndMark();
}

void BalancerSession::setTrialMassWeight(uint32_t plane, double mass)
{
    project_.setTrialMass(plane, mass);
    storeAndMark();
}

void BalancerSession::storeValues(
    uint32_t plane, const FILETIME& time, bool entered, double amplitude, double phase, double speed)
{
    project_.storeMeasurement(currentRun_, plane, time, entered ? 1 : 0, amplitude, phase, speed);
    storeAndMark();
}

bool BalancerSession::setInfluence(uint32_t plane, const FILETIME& time, double amplitude, double angle)
{
    if (!isTrialRun() || !project_.storeManualCoefficient(currentRun_ - 1, plane, time, amplitude, angle)) {
        return false;
    }
    storeAndMark();
    return true;
}

double BalancerSession::trialMassWeight(uint32_t plane) const
{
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

void BalancerSession::storeAndMark()
{
    project_.save();
    modified_ = true;
}

bool BalancerSession::arcFor(uint32_t plane) const
{
    return (project_.settings().rotation == 0) != (plane % 2 == 1);
}

} // namespace k6200
