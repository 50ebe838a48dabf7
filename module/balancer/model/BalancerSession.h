#pragma once

// The balancer page's hold on its open project: the run the user works on, which plane the next
// run measures when planes share a channel, and every edit of the runs, each stored to the project
// file at once. The balancing itself is the project's; this passes the run cursor.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/balancer/ProjectBalancer.h"

namespace k6200 {

class DataBuffer;

class BalancerSession {
public:
    BalancerSession();
    ~BalancerSession();
    BalancerSession(const BalancerSession&) = delete;
    BalancerSession& operator=(const BalancerSession&) = delete;

    // False with the interface error text appended to messages; convert is set for a file of an
    // older format that a converter can bring up to date.
    bool open(std::wstring_view root, std::wstring_view name, bool& convert, std::vector<std::wstring>& messages);
    // Modified stays for the caller, which copies a changed project to the data disc.
    void close();
    // Told the code of a store that failed: at the first failure, and again at the first after a
    // store succeeded or after a new measurement or entry by the user (a trial mass, settings, the
    // run's values begun by clearCurrentRun), whose values the page shows but the disc lost; the
    // further stores, while they keep failing, tell nothing more.
    void onStoreFailure(std::function<void(int32_t code)> tell) { tellStoreFailure_ = std::move(tell); }
    bool modified() const { return modified_; }
    const ProjectBalancer& project() const { return project_; }

    // Run cursor.
    int32_t currentRun() const { return currentRun_; }
    void startAtFirstRun();
    // The first incomplete run, or the last run.
    void gotoFirstOpenRun();
    // Moves to the next run, appending it when the last run is complete; false while it is not.
    bool next();
    bool previous();
    bool isTrialRun() const;
    // -1 while every plane has its own channel, else the plane the next run measures.
    int32_t planeSelection() const { return planeSelection_; }
    void updatePlaneSelection();
    // Left and Right on the run page; only while the planes share a channel.
    void setPlaneSelection(int32_t plane);

    // Edits; each is stored at once except truncateAfterCurrent and clearCurrentRun, which the
    // next stored edit writes.
    // Unchanged settings and table change and store nothing.
    bool applySettings(const BalancerSettings& settings, const std::vector<BalancerPlaneEntry>* table);
    void truncateAfterCurrent();
    void clearCurrentRun();
    void rejectWarnings();
    // In the settings' mass unit.
    void setTrialMassWeight(uint32_t plane, double mass);
    // In the settings' amplitude unit and detector, degrees and the settings' speed unit; entered
    // for typed values.
    void storeValues(uint32_t plane, const FILETIME& time, bool entered, double amplitude, double phase, double speed);
    // A typed influence coefficient of the current trial run's mass on the plane.
    bool setInfluence(uint32_t plane, const FILETIME& time, double amplitude, double angle);

    // Values of the current run; the no-value marker where there is none.
    double trialMassWeight(uint32_t plane) const;
    double recommendedTrialMass() const;
    bool runVector(uint32_t plane, double& amplitude, double& phase, double& speed) const;
    // The arc flag gives the direction the pictures draw the angle in.
    bool correctionMass(uint32_t plane, double& mass, double& angle, bool& arc) const;
    bool correctionMassTrialKept(uint32_t plane, double& mass, double& angle, bool& arc) const;
    bool correctionBlades(
        uint32_t plane, double& massA, double& massB, int32_t& bladeA, int32_t& bladeB, bool& arc) const;
    bool correctionBladesTrialKept(
        uint32_t plane, double& massA, double& massB, int32_t& bladeA, int32_t& bladeB, bool& arc) const;
    // Of the current trial run's mass (trialPlane) on the plane, as stored in that run.
    bool influence(uint32_t plane, int32_t& trialPlane, double& amplitude, double& angle) const;

    // Measuring. One 1x amplitude-and-phase node and buffer per channel of the job (only the
    // selected plane while the planes share a channel). The runs stay as they are until
    // storeMeasuredRun: a start that fails or is cancelled leaves them untouched.
    std::vector<DataBuffer*> prepareMeasurement();
    // Buffers and nodes go; the project is not touched.
    void discardMeasurement();
    bool measuring() const { return !buffers_.empty(); }
    // False for a plane without a buffer or while its buffer has no result. A result with a sensor
    // fault or the speed out of range gives no-value values and its speed flags.
    bool liveValues(
        uint32_t plane, double& amplitude, double& phase, double& speed, bool& lowSpeed, bool& highSpeed) const;
    bool anyBufferFault() const;
    // The status text of the first buffer with a fault; empty without one.
    std::wstring firstFaultText() const;
    // The measured planes' records of the current run are replaced by the buffers' results
    // (no-value where a buffer has none or a fault), the runs after it go, and the project is
    // stored; the buffers and nodes go.
    void storeMeasuredRun(const FILETIME& time);

private:
    struct Measured;
    bool measuredValues(const Measured& measured, double& amplitude, double& phase, double& speed, uint32_t& status) const;
    void storeNewValues();
    void storeAndMark();
    bool arcFor(uint32_t plane) const;

    ProjectBalancer project_;
    bool modified_ = false;
    std::function<void(int32_t)> tellStoreFailure_;
    bool storeFailureTold_ = false;
    int32_t currentRun_ = 0;
    int32_t planeSelection_ = -1;
    std::vector<std::unique_ptr<Measured>> buffers_;
};

} // namespace k6200
