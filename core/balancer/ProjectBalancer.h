#pragma once

// One field-balancing job in one or two correction planes, kept as a single file named after the
// project in the balancer's module folder: the settings, the measuring channel of each plane and
// the runs measured so far (initial run, one trial run per plane, first correction run, trim
// runs), each with one record per plane. It is also the balancing calculator: it numbers and
// checks the runs, computes the influence coefficients of the trial masses and the correction
// masses, and answers every value in the user's display units.
//
// Runs are stored run-major: the record of run k and plane j is entry k * P + j, P being the
// plane count of the rotor arrangement. A project holds its complete runs and at most one
// incomplete run, always the last.

#include <array>
#include <complex>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/balancer/BalancerRun.h"
#include "core/balancer/BalancerSettings.h"
#include "core/project/Project.h"

namespace k6200 {

class Stream;
struct PlaneRunVectors;

inline constexpr uint32_t balancerFileVersion = 4;

class ProjectBalancer : public Project {
public:
    // File: 0 or an interface error code (3 newer version, 4 older version that a converter brings
    // up to date, 18 without root or name, 12 for a name that would lead out of the root, 30 for
    // runs that recomputing never brings to rest).
    int32_t open(std::wstring_view projectRoot, std::wstring_view projectName);
    int32_t read(Stream& stream);
    // Replaces the file as a whole, so a failed save leaves the previous job.
    int32_t save();
    int32_t write(Stream& stream);
    void clear();

    // Settings and planes.
    const BalancerSettings& settings() const { return settings_; }
    // New settings; all runs are dropped when settingsChangeDropsRuns says so.
    void setSettings(const BalancerSettings& newSettings);
    // Runs exist and the new settings change the plane count, the nominal speed or, for two
    // planes, whether plane 1's trial mass stays mounted.
    bool settingsChangeDropsRuns(const BalancerSettings& newSettings) const;
    uint32_t planeCount() const { return settings_.getPlaneCount(); }
    // A new table gives plane i the channel i.
    void allocatePlaneTable(uint32_t count);
    // False when the number of entries is not the plane count.
    bool setPlaneTable(const std::vector<BalancerPlaneEntry>& entries);
    const std::vector<BalancerPlaneEntry>& getPlaneTable() const { return planes_; }
    const BalancerPlaneEntry* getPlaneEntry(uint32_t plane) const;
    // 0 for a plane outside the table.
    uint8_t getPlaneChannel(uint32_t plane) const;
    int32_t countChannels() const;
    // Plane number 1..P to the plane index, -1 for any other number.
    int32_t getPlaneIndex(int32_t planeNumber) const;

    // Runs.
    int32_t getRunCount() const;
    int32_t getLastRunIndex() const { return getRunCount() - 1; }
    static void runKind(int32_t k, uint32_t planes, uint32_t& kindCode, uint32_t& trimFlag);
    void getRunKind(int32_t k, uint32_t& kindCode, uint32_t& trimFlag) const;
    bool isTrialRunIndex(int32_t k) const;
    bool isLastTrialRun(int32_t k) const;
    const BalancerRun* getRecord(int32_t k, uint32_t plane) const;
    // 255 and false when the record is absent.
    bool getRecordFlags(int32_t k, uint32_t plane, uint8_t& flags) const;
    bool getRecordWarnings(int32_t k, uint32_t plane, uint8_t& warnings) const;
    // Which of amplitude, phase, speed and result are to be shown as invalid.
    std::array<bool, 4> getRecordMarks(int32_t k, uint32_t plane) const;

    // Appends one empty record per plane when the last run is complete (or there is none).
    bool addRun();
    // Amplitude, phase and speed in the display units; the run is computed and the next run
    // appended when it is complete. Runs after k are removed.
    bool storeMeasurement(
        int32_t k, uint32_t plane, const FILETIME& time, uint8_t manual, double amplitude, double phase, double speed);
    // A known influence coefficient of a trial mass in plane t, in mm/s per kg.
    bool storeManualCoefficient(int32_t t, uint32_t plane, const FILETIME& time, double amplitude, double phase);
    // In the display mass unit; the plane's trial run and every later run lose their data.
    void setTrialMass(uint32_t plane, double mass);
    // These three do nothing for a negative k.
    void resetRecord(int32_t k, uint32_t plane);
    void resetRun(int32_t k);
    // Turns run k's warnings into status bits.
    void rejectWarnings(int32_t k);
    void dropAllRuns();
    // Keeps runs 0..k (none for a negative k).
    void truncateRuns(int32_t k);
    // Gives every record its run's kind, drops partial and later runs after the first incomplete
    // one and, with recompute, computes that run.
    void renumberRuns(bool recompute);
    void computeRun(int32_t k);

    // Tests.
    bool isRunComplete(int32_t k) const;
    bool isRecordComplete(int32_t k, uint32_t plane) const;
    int32_t lastCompleteRun() const;
    bool isRunUsed(int32_t k) const;
    bool runHasFlags(int32_t k) const;
    bool isRunMeasurementValid(int32_t k) const;
    bool allTrialRunsMeasured() const;
    bool hasStoredCoefficients() const;
    bool hasCoefficientForNextRun(int32_t k, uint32_t plane) const;
    bool hasCorrectionResult(int32_t k) const;
    bool hasTrialKeptResult(int32_t k) const;
    bool trialMassDefined(uint32_t plane) const;
    bool trialMassDefinedFor(int32_t planeNumber) const;
    bool trialMassMissingFor(int32_t planeNumber) const;

    // Values in the display units; outputs hold the no-value marker where there is none.
    bool getDisplayVector(int32_t k, uint32_t plane, double& amplitude, double& phase, double& speed) const;
    // Only for records whose measurement is valid.
    bool getValidDisplayVector(int32_t k, uint32_t plane, double& amplitude, double& phase, double& speed) const;
    bool getComplexVectorWithSpeed(int32_t k, uint32_t plane, std::complex<double>& vector, double& speed) const;
    bool getMaxAmplitude(int32_t k, double& amplitude) const;

    bool getTrialMass(uint32_t plane, double& mass) const;
    bool getTrialMassKg(uint32_t plane, double& mass) const;
    // Five times the residual unbalance the quality grade permits, to whole grams.
    bool estimateTrialMass(double& mass) const;

    bool getCorrectionMass(int32_t k, uint32_t plane, double& mass, double& angle) const;
    bool getCorrectionMassTrialKept(int32_t k, uint32_t plane, double& mass, double& angle) const;
    // The correction split onto the two nearest blades; false without a correction or with
    // fewer than three blades.
    bool getCorrectionOnBlades(
        int32_t k, uint32_t plane, double& massA, double& massB, int32_t& bladeA, int32_t& bladeB) const;
    bool getCorrectionOnBladesTrialKept(
        int32_t k, uint32_t plane, double& massA, double& massB, int32_t& bladeA, int32_t& bladeB) const;
    // The stored correction in kg, with no removal sign and no status test.
    bool getCorrectionMassKg(int32_t k, uint32_t plane, double& mass) const;
    // Every correction mounted so far, as one mass and angle.
    void sumCorrections(uint32_t plane, double& mass, double& angle) const;

    // Influence coefficients of a trial mass in plane t on a plane, kept in run t + 1.
    bool getCoefficient(int32_t t, uint32_t plane, double& amplitude, double& phase) const;
    // At the given speed in the display speed unit.
    bool getCoefficientDisplay(int32_t t, uint32_t plane, double speed, double& amplitude, double& phase) const;
    bool getCoefficientComplex(int32_t t, uint32_t plane, double speed, std::complex<double>& coefficient) const;
    bool setCoefficientDisplay(int32_t t, uint32_t plane, double amplitude, double phase);
    bool setCoefficientComplex(int32_t t, uint32_t plane, std::complex<double> coefficient);

    bool trialEffectPercent(int32_t k, uint32_t plane, double& percent) const;
    // For a complete correction or trim run: the plane's initial amplitude, the reduction in
    // percent and the balance quality grade achieved (no-value without rotor data).
    bool getBalancingResult(
        int32_t k, uint32_t plane, double& initialAmplitude, double& reduction, double& achievedGrade) const;
    bool hasRotorData() const;
    // Run 0 and the runs after the trial runs, per plane, until one cannot be shown.
    void fillVectorPlot(PlaneRunVectors& plot) const;
    bool isMirroredIndex(int32_t index) const;

private:
    BalancerRun* record(int32_t k, uint32_t plane);
    // The vector of run r as a complex number; on a missing vector the record (k, plane) of the
    // run being computed gets the missing-data bit and the result is false.
    bool neededVector(int32_t r, uint32_t plane, int32_t k, std::complex<double>& vector, double* speed = nullptr);
    bool neededTrialMassKg(uint32_t plane, int32_t k, double& mass);
    void checkMeasurement(BalancerRun& run) const;
    void checkTrialMass(BalancerRun& run, uint32_t plane) const;
    void checkTrialEffect(BalancerRun& run, int32_t k, uint32_t plane) const;
    void storeCorrection(BalancerRun& run, std::complex<double> correction, bool trialKept = false);
    void computeOnePlane(int32_t k);
    void computeTwoPlanes(int32_t k);
    // Solves both planes' corrections of run k from the vectors and the four coefficients.
    void solveTwoPlanes(int32_t k, std::complex<double> v0, std::complex<double> v1,
        const std::array<std::array<std::complex<double>, 2>, 2>& a);
    bool influence(int32_t t, uint32_t plane, int32_t reference, int32_t k, std::complex<double>& a);
    bool correctionInDisplayUnits(double massKg, double angle, double& mass, double& shownAngle) const;

    BalancerSettings settings_;
    std::vector<BalancerPlaneEntry> planes_;
    std::vector<BalancerRun> runs_;
};

// Blades are numbered 1..bladeCount at (n - 1) x 360 / bladeCount degrees. False, with no-value
// masses and both blades 1, for fewer than three blades, which have no pair to share a mass.
bool splitOnBlades(
    double angle, double mass, int32_t bladeCount, int32_t& bladeA, int32_t& bladeB, double& massA, double& massB);

// Whole projects in a module folder (root).
int32_t createBalancerProject(std::wstring_view root, std::wstring_view name, const BalancerSettings& settings);
// A new project with the source's settings and channels and no runs.
int32_t copyBalancerProject(std::wstring_view root, std::wstring_view newName, std::wstring_view sourceName);
int32_t resetBalancerProject(std::wstring_view root, std::wstring_view name);
bool balancerProjectHasData(std::wstring_view root, std::wstring_view name);

} // namespace k6200
