/*
 * Keeps a balancing job: its settings, the channel of each plane and a flat table of run records,
 * with loading, saving and the tests that decide how far the job has come. Run 0 is the initial
 * measurement, one trial run per plane follows, then the correction runs. Storing a measurement
 * drops the runs after it, computes the run and, once all planes are complete, appends an empty
 * next run. So only the last run may be incomplete, a rule that renumberRuns restores. The
 * functions at the end create, copy and reset whole projects through the same open and save.
 */
#include "core/balancer/ProjectBalancer.h"

#include <algorithm>
#include <set>
#include <string>

#include "core/balancer/BalancerValues.h"
#include "core/files/FileCreation.h"
#include "core/files/FileRemoval.h"
#include "core/files/PathText.h"
#include "core/stream/Block.h"
#include "core/stream/StreamFile.h"
#include "core/units/UnitConversion.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"

namespace k6200 {

namespace {

// Renumbering passes after loading in which the runs must come to rest.
constexpr int settlingPasses = 3;

// The stored bytes of every run record, to tell whether a renumbering changed any.
std::vector<uint8_t> runBytes(const ProjectBalancer& project)
{
    const uint32_t planes = project.planeCount();
    // Sized for whole runs only, as getRunCount leaves out a partial one; so getRecord below finds
    // each record. Comparing the stored bytes also finds two identical NaN values equal, which
    // comparing doubles would not.
    std::vector<uint8_t> bytes(static_cast<size_t>(project.getRunCount()) * planes * BalancerRun::blockBytes);
    StreamMem stream;
    stream.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    for (int32_t k = 0; k < project.getRunCount(); ++k) {
        for (uint32_t plane = 0; plane < planes; ++plane) {
            project.getRecord(k, plane)->write(stream);
        }
    }
    return bytes;
}

} // namespace

// ---- File

int32_t ProjectBalancer::open(std::wstring_view projectRoot, std::wstring_view projectName)
{
    const int32_t address = checkProjectAddress(projectRoot, projectName);
    if (address != InterfaceError::NoError) {
        return address;
    }
    root = projectRoot;
    name = projectName;
    StreamFileBuffered stream;
    if (!stream.openRead(platform::fsPath(getPath()))) {
        return stream.error();
    }
    // read clears the project first, root and name included, which is why both are assigned again
    // after success. After a failed read they stay empty.
    const int32_t code = read(stream);
    if (code == InterfaceError::NoError) {
        root = projectRoot;
        name = projectName;
    }
    return code;
}

int32_t ProjectBalancer::read(Stream& stream)
{
    clear();
    uint32_t version = 0;
    if (!stream.readU32(version)) {
        return stream.error();
    }
    // Two versions share this layout. Older files get an error code of their own, separate from
    // that of unknown versions.
    if (version != 3 && version != balancerFileVersion) {
        return version < 3 ? InterfaceError::BadVersionConvertable : InterfaceError::BadVersion;
    }
    // The settings come first because their rotor arrangement tells how many plane entries follow.
    if (!settings_.read(stream)) {
        const int32_t code = stream.error();
        clear();
        return code;
    }
    allocatePlaneTable(planeCount());
    for (BalancerPlaneEntry& plane : planes_) {
        if (!plane.read(stream)) {
            const int32_t code = stream.error();
            clear();
            return code;
        }
    }
    int32_t code = InterfaceError::NoError;
    for (;;) {
        // The file holds no record count, so reading goes on until a record fails. The start
        // position tells a last block cut short by the end of the file, which counts as a normal
        // end, from a block of wrong size, which rejects the file.
        const int64_t start = stream.tell();
        BalancerRun run;
        if (!run.read(stream)) {
            code = stream.error();
            if (code == InterfaceError::StructSizeError && blockRunsPastEnd(stream, start)) {
                code = InterfaceError::Eof;
            }
            break;
        }
        runs_.push_back(run);
    }
    if (code != InterfaceError::NoError && code != InterfaceError::Eof) {
        clear();
        return code;
    }
    // Computing a run stores coefficients into the trial runs before it, which may undo their
    // completeness: the job that opens must be the one its saved file opens as again, so the runs
    // are renumbered until they rest. Runs that never rest come from a damaged file.
    for (int pass = 0;; ++pass) {
        // With three passes allowed, pass 1 or pass 2 must leave all bytes unchanged. Pass 0 is
        // never taken as rest, since it may also remove a partial run that runBytes does not
        // count.
        if (pass == settlingPasses) {
            clear();
            return InterfaceError::CorruptedData;
        }
        const std::vector<uint8_t> before = runBytes(*this);
        renumberRuns(true);
        if (pass > 0 && runBytes(*this) == before) {
            break;
        }
    }
    // Set only here, after every check; each failure above leaves the project cleared and closed.
    isOpen = 1;
    return InterfaceError::NoError;
}

int32_t ProjectBalancer::write(Stream& stream)
{
    // The order must match read: version, settings, plane entries, records. Writing the settings
    // stamps their time, so this method cannot be const.
    bool ok = stream.writeU32(balancerFileVersion) && settings_.write(stream);
    for (uint32_t plane = 0; ok && plane < planeCount(); ++plane) {
        const BalancerPlaneEntry* entry = getPlaneEntry(plane);
        // A plane without an entry is written with its own index as channel, because read expects
        // exactly planeCount() entries.
        ok = entry != nullptr ? entry->write(stream) : BalancerPlaneEntry { static_cast<uint8_t>(plane) }.write(stream);
    }
    for (size_t i = 0; ok && i < runs_.size(); ++i) {
        ok = runs_[i].write(stream);
    }
    return ok ? InterfaceError::NoError : stream.error();
}

int32_t ProjectBalancer::save()
{
    const int32_t address = checkProjectAddress(root, name);
    if (address != InterfaceError::NoError) {
        return address;
    }
    // The whole buffer becomes the file, so its size must equal what write produces: 4 bytes of
    // version, then the fixed blocks. Building it in memory first means that a failed write leaves
    // the file on disk untouched.
    std::vector<uint8_t> bytes(4 + BalancerSettings::blockBytes + planeCount() * BalancerPlaneEntry::blockBytes
        + runs_.size() * BalancerRun::blockBytes);
    StreamMem stream;
    stream.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const int32_t code = write(stream);
    if (code != InterfaceError::NoError) {
        return code;
    }
    const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return platform::replaceFile(platform::fsPath(getPath()), content) ? InterfaceError::NoError
                                                                       : InterfaceError::Write;
}

void ProjectBalancer::clear()
{
    settings_ = BalancerSettings();
    planes_.clear();
    runs_.clear();
    root.clear();
    name.clear();
    isOpen = 0;
}

// ---- Settings and planes

bool ProjectBalancer::settingsChangeDropsRuns(const BalancerSettings& newSettings) const
{
    // Without runs there is nothing to lose, so no change counts as dropping.
    if (runs_.empty()) {
        return false;
    }
    // Stored vectors and coefficients hold for one plane count and one nominal speed. Whether the
    // trial mass stays on matters only with two planes. Changed display units drop nothing, as
    // each record carries its own.
    const uint32_t planes = newSettings.getPlaneCount();
    return planes != planeCount() || newSettings.nominalSpeed != settings_.nominalSpeed
        || (planes != 1 && newSettings.trialMassKept != settings_.trialMassKept);
}

void ProjectBalancer::setSettings(const BalancerSettings& newSettings)
{
    // Asked before settings_ is overwritten, because it compares the old settings with the new
    // ones.
    const bool drops = settingsChangeDropsRuns(newSettings);
    // The table is rebuilt only when the number of planes changes, so that channels assigned by
    // the user survive other changes.
    if (planes_.size() != newSettings.getPlaneCount()) {
        allocatePlaneTable(newSettings.getPlaneCount());
    }
    settings_ = newSettings;
    if (drops) {
        dropAllRuns();
    }
}

// Renumbers all entries, not just the added ones: plane 0 gets channel 0 and plane 1 channel 1.
void ProjectBalancer::allocatePlaneTable(uint32_t count)
{
    planes_.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        planes_[i].channel = static_cast<uint8_t>(i);
    }
}

// A table of the wrong length is refused and the old one stays.
bool ProjectBalancer::setPlaneTable(const std::vector<BalancerPlaneEntry>& entries)
{
    if (entries.size() != planeCount()) {
        return false;
    }
    planes_ = entries;
    return true;
}

const BalancerPlaneEntry* ProjectBalancer::getPlaneEntry(uint32_t plane) const
{
    return plane < planes_.size() ? &planes_[plane] : nullptr;
}

uint8_t ProjectBalancer::getPlaneChannel(uint32_t plane) const
{
    const BalancerPlaneEntry* entry = getPlaneEntry(plane);
    return entry != nullptr ? entry->channel : 0;
}

// Counts different channels: two planes both measured on channel 0 give 1. An empty table counts
// as one channel per plane.
int32_t ProjectBalancer::countChannels() const
{
    if (planes_.empty()) {
        return static_cast<int32_t>(planeCount());
    }
    std::set<uint8_t> channels;
    for (const BalancerPlaneEntry& plane : planes_) {
        channels.insert(plane.channel);
    }
    return static_cast<int32_t>(channels.size());
}

// From the plane number counted from 1 to the index counted from 0; -1 for a number outside the
// job.
int32_t ProjectBalancer::getPlaneIndex(int32_t planeNumber) const
{
    return planeNumber >= 1 && planeNumber <= static_cast<int32_t>(planeCount()) ? planeNumber - 1 : -1;
}

// ---- Runs

int32_t ProjectBalancer::getRunCount() const
{
    // The integer division leaves out a run whose planes are not all there.
    return static_cast<int32_t>(runs_.size() / planeCount());
}

// With two planes: run 0 has kind 1, runs 1 and 2 kind 2, run 3 kind 3. From run 4 on the trim
// flag is set and the count starts over, so run 4 has kind 1 and run 5 kind 2. The kind is
// therefore only meaningful together with the flag.
void ProjectBalancer::runKind(int32_t k, uint32_t planes, uint32_t& kindCode, uint32_t& trimFlag)
{
    const auto p = static_cast<int32_t>(planes);
    trimFlag = 0;
    if (k == 0) {
        kindCode = 1;
    } else if (k <= p) {
        kindCode = 2;
    } else if (k == p + 1) {
        kindCode = 3;
    } else {
        kindCode = static_cast<uint32_t>(k - p - 1);
        trimFlag = 1;
    }
}

void ProjectBalancer::getRunKind(int32_t k, uint32_t& kindCode, uint32_t& trimFlag) const
{
    runKind(k, planeCount(), kindCode, trimFlag);
}

bool ProjectBalancer::isTrialRunIndex(int32_t k) const
{
    return k >= 1 && k <= static_cast<int32_t>(planeCount());
}

bool ProjectBalancer::isLastTrialRun(int32_t k) const
{
    return k == static_cast<int32_t>(planeCount());
}

// Records lie run by run, so with two planes run 3, plane 1 has index 3 * 2 + 1 = 7. The plane
// must be checked by itself: plane 2 of run 3 would otherwise reach run 4, plane 0. The pointer is
// valid only until runs are added or removed.
const BalancerRun* ProjectBalancer::getRecord(int32_t k, uint32_t plane) const
{
    const uint32_t planes = planeCount();
    if (k < 0 || plane >= planes) {
        return nullptr;
    }
    const size_t index = static_cast<size_t>(k) * planes + plane;
    return index < runs_.size() ? &runs_[index] : nullptr;
}

// Casting const away is allowed here because this method is not const, so the records themselves
// can be changed.
BalancerRun* ProjectBalancer::record(int32_t k, uint32_t plane)
{
    return const_cast<BalancerRun*>(getRecord(k, plane));
}

bool ProjectBalancer::getRecordFlags(int32_t k, uint32_t plane, uint8_t& flags) const
{
    const BalancerRun* run = getRecord(k, plane);
    // 255 sets every bit, so a missing record also reads as flagged to a caller that ignores the
    // return value.
    flags = run != nullptr ? run->status : 255;
    return run != nullptr;
}

bool ProjectBalancer::getRecordWarnings(int32_t k, uint32_t plane, uint8_t& warnings) const
{
    const BalancerRun* run = getRecord(k, plane);
    warnings = run != nullptr ? run->warnings : 255;
    return run != nullptr;
}

// Tells which of amplitude, phase, speed and result to mark as faulty, in that order. Missing data
// or a missing trial mass marks all four; the other status bits add up.
std::array<bool, 4> ProjectBalancer::getRecordMarks(int32_t k, uint32_t plane) const
{
    enum { Amplitude, Phase, Speed, Result };
    const BalancerRun* run = getRecord(k, plane);
    if (run == nullptr || (run->status & (BalancerRun::MissingData | BalancerRun::NoTrialMass)) != 0) {
        return { true, true, true, true };
    }
    std::array<bool, 4> marks {};
    if (run->status & BalancerRun::SpeedOutOfTolerance) {
        marks[Speed] = true;
    }
    if (run->status & BalancerRun::SmallTrialEffect) {
        marks[Amplitude] = marks[Phase] = marks[Speed] = true;
    }
    if (run->status & BalancerRun::NoSolution) {
        marks[Result] = true;
    }
    if (run->status & BalancerRun::BadMeasurement) {
        marks[Amplitude] = marks[Phase] = true;
    }
    return marks;
}

// Appends an empty run if the last one is complete, or run 0 to an empty job. False means that the
// last run still waits for data, so calling this after every stored value does no harm.
bool ProjectBalancer::addRun()
{
    renumberRuns(false);
    const int32_t last = getLastRunIndex();
    if (last >= 0 && !isRunComplete(last)) {
        return false;
    }
    const int32_t k = last + 1;
    uint32_t kindCode = 0;
    uint32_t trimFlag = 0;
    getRunKind(k, kindCode, trimFlag);
    // One record per plane is added at once, so the table keeps whole runs. Their measured values
    // start as kNoValue, which makes the new run incomplete.
    for (uint32_t plane = 0; plane < planeCount(); ++plane) {
        BalancerRun run;
        run.time = fileTimeNow();
        run.speedUnit = Unit(UnitHertz);
        run.trimFlag = trimFlag;
        run.kindCode = kindCode;
        run.plane = static_cast<uint8_t>(plane);
        run.channel = getPlaneChannel(plane);
        // A new record's coefficient block is all zero, as the block of a record never computed.
        run.coefficient.amplitude = 0.0;
        run.coefficient.phase = 0.0;
        run.coefficient.unit = Unit(UnitNotUnit, 0);
        runs_.push_back(run);
    }
    return true;
}

// Stores one plane's vector in run k, computes the run and opens the next one. With two planes the
// first call leaves the run incomplete, so addRun appends nothing until the second plane is
// stored. True means that the record was found, not that the measurement was usable.
bool ProjectBalancer::storeMeasurement(
    int32_t k, uint32_t plane, const FILETIME& time, uint8_t manual, double amplitude, double phase, double speed)
{
    if (k < 0) {
        return false;
    }
    // Later runs were computed from the values now replaced. Run k itself stays, with its other
    // plane. This comes before the pointer is taken, since resizing would disturb it.
    truncateRuns(k);
    BalancerRun* run = record(k, plane);
    if (run == nullptr) {
        return false;
    }
    // The initial run sets the speed of the job: with rpm as speed unit, 3000 becomes 50 Hz. No
    // usable speed gives 0.
    if (k == 0) {
        const Unit hertz(UnitHertz);
        double hz = kNoValue;
        convertUnitValue(speed, hz, &settings_.speedUnit, &hertz);
        settings_.nominalSpeed = isNoValue(hz) ? 0.0 : hz;
    }
    // In run 0 this clears the plane's trial mass as well.
    run->clear();
    run->manual = manual;
    run->time = time;
    run->vibrationUnit = settings_.vibrationUnit;
    run->speedUnit = settings_.speedUnit;
    run->detector = settings_.detector;
    run->channel = getPlaneChannel(plane);
    // A vector without its speed is not kept at all; the cleared values stay.
    if (!isNoValue(speed)) {
        run->amplitude = amplitude;
        run->phase = phase;
        run->speed = speed;
    }
    computeRun(k);
    // Appending may move the records, so run must not be used from here on.
    addRun();
    return true;
}

// Enters a known coefficient in place of a trial measurement, so the run's vector is cleared. The
// values are taken as stored, in mm/s RMS per kg; setCoefficientDisplay is the one that converts.
// Only trial runs are accepted: t = 0 is run 1.
bool ProjectBalancer::storeManualCoefficient(
    int32_t t, uint32_t plane, const FILETIME& time, double amplitude, double phase)
{
    const int32_t k = t + 1;
    if (t < 0 || k > static_cast<int32_t>(planeCount())) {
        return false;
    }
    truncateRuns(k);
    BalancerRun* run = record(k, plane);
    if (run == nullptr) {
        return false;
    }
    run->clear();
    run->manual = 1;
    run->time = time;
    run->channel = getPlaneChannel(plane);
    run->setCoefficient(amplitude, phase);
    computeRun(k);
    addRun();
    return true;
}

// Takes the mass in the display unit and stores it in the record's own. The plane's trial run was
// made with the old mass, so it is emptied and the runs after it go: plane 1 of two empties run 2
// and keeps run 1.
void ProjectBalancer::setTrialMass(uint32_t plane, double mass)
{
    BalancerRun* run = record(0, plane);
    if (run == nullptr) {
        return;
    }
    convertUnitValue(mass, run->mass, &settings_.massUnit, &run->massUnit);
    resetRun(static_cast<int32_t>(plane) + 1);
}

// Empties one plane of run k, and drops all later runs; resetRun empties every plane.
void ProjectBalancer::resetRecord(int32_t k, uint32_t plane)
{
    if (k < 0) {
        return;
    }
    if (BalancerRun* run = record(k, plane)) {
        run->clear();
    }
    truncateRuns(k);
}

void ProjectBalancer::resetRun(int32_t k)
{
    if (k < 0) {
        return;
    }
    for (uint32_t plane = 0; plane < planeCount(); ++plane) {
        if (BalancerRun* run = record(k, plane)) {
            run->clear();
        }
    }
    truncateRuns(k);
}

// If the run had no warnings and was complete, nothing changes. Otherwise its results are gone,
// and the runs built on them are dropped too.
void ProjectBalancer::rejectWarnings(int32_t k)
{
    if (k < 0) {
        return;
    }
    for (uint32_t plane = 0; plane < planeCount(); ++plane) {
        if (BalancerRun* run = record(k, plane)) {
            run->rejectWarnings();
        }
    }
    if (!isRunComplete(k)) {
        truncateRuns(k);
    }
}

void ProjectBalancer::dropAllRuns()
{
    runs_.clear();
}

void ProjectBalancer::truncateRuns(int32_t k)
{
    // Keeps runs 0 to k: with two planes and k = 2 that is 6 records. k = -1 keeps none, and the
    // table never grows here.
    const size_t keep = static_cast<size_t>(std::max(k + 1, 0)) * planeCount();
    if (runs_.size() > keep) {
        runs_.resize(keep);
    }
}

// Walks from run 0, sets kind, trim flag and plane from the position, and cuts the table after the
// first incomplete run, which stays as the last one. With recompute, an incomplete run gets a
// chance to be computed first.
void ProjectBalancer::renumberRuns(bool recompute)
{
    const uint32_t planes = planeCount();
    for (int32_t k = 0;; ++k) {
        // The last plane's record is there only if those of the other planes are, as the table has
        // no gaps.
        if (getRecord(k, planes - 1) == nullptr) {
            // Records of a run that is only partly there.
            runs_.resize(static_cast<size_t>(k) * planes);
            return;
        }
        uint32_t kindCode = 0;
        uint32_t trimFlag = 0;
        getRunKind(k, kindCode, trimFlag);
        for (uint32_t plane = 0; plane < planes; ++plane) {
            BalancerRun* run = record(k, plane);
            run->kindCode = kindCode;
            run->trimFlag = trimFlag;
            run->plane = static_cast<uint8_t>(plane);
        }
        // A run with status bits was already computed and refused, so it is not tried again.
        if (recompute && !runHasFlags(k) && !isRunComplete(k)) {
            computeRun(k);
        }
        if (!isRunComplete(k)) {
            truncateRuns(k);
            return;
        }
    }
}

void ProjectBalancer::computeRun(int32_t k)
{
    if (planeCount() == 1) {
        computeOnePlane(k);
    } else {
        computeTwoPlanes(k);
    }
}

// ---- Tests

bool ProjectBalancer::isRecordComplete(int32_t k, uint32_t plane) const
{
    const BalancerRun* run = getRecord(k, plane);
    if (run == nullptr || run->status != 0) {
        return false;
    }
    // What makes a record complete depends on its place. The initial run needs a full vector; its
    // trial mass is not asked for here.
    if (k == 0) {
        return isPositive(run->speed) && isPositive(run->amplitude) && !isNoValue(run->phase);
    }
    if (isTrialRunIndex(k) && !isLastTrialRun(k)) {
        return hasCoefficient(*run);
    }
    // The last trial run supplies the final coefficient and with it the first correction, so it
    // needs both. With one plane this is run 1, and the case above never applies.
    if (isLastTrialRun(k)) {
        return hasCoefficient(*run) && hasCorrection(*run);
    }
    return hasCorrection(*run);
}

bool ProjectBalancer::isRunComplete(int32_t k) const
{
    for (uint32_t plane = 0; plane < planeCount(); ++plane) {
        if (!isRecordComplete(k, plane)) {
            return false;
        }
    }
    return true;
}

int32_t ProjectBalancer::lastCompleteRun() const
{
    for (int32_t k = getLastRunIndex(); k >= 0; --k) {
        if (isRunComplete(k)) {
            return k;
        }
    }
    return -1;
}

bool ProjectBalancer::isRunUsed(int32_t k) const
{
    for (uint32_t plane = 0; plane < planeCount(); ++plane) {
        const BalancerRun* run = getRecord(k, plane);
        // A measurement counts even if its status is bad, while a coefficient counts only with
        // status 0. The empty run that addRun appends is therefore not in use.
        if (run != nullptr
            && (hasMeasurement(*run) || (run->status == 0 && hasCoefficient(*run)) || hasCorrection(*run))) {
            return true;
        }
    }
    return false;
}

// Missing records count as free of flags; whether the run is there must be asked separately.
bool ProjectBalancer::runHasFlags(int32_t k) const
{
    for (uint32_t plane = 0; plane < planeCount(); ++plane) {
        const BalancerRun* run = getRecord(k, plane);
        if (run != nullptr && run->status != 0) {
            return true;
        }
    }
    return false;
}

bool ProjectBalancer::isRunMeasurementValid(int32_t k) const
{
    for (uint32_t plane = 0; plane < planeCount(); ++plane) {
        const BalancerRun* run = getRecord(k, plane);
        if (run == nullptr || !isMeasurementValid(*run)) {
            return false;
        }
    }
    return true;
}

// Needs valid vectors, so a coefficient typed in by hand does not count as a measured trial run;
// hasStoredCoefficients accepts both.
bool ProjectBalancer::allTrialRunsMeasured() const
{
    for (uint32_t plane = 0; plane < planeCount(); ++plane) {
        if (!trialMassDefined(plane)) {
            return false;
        }
    }
    for (int32_t k = 1; k <= static_cast<int32_t>(planeCount()); ++k) {
        if (!isRunMeasurementValid(k)) {
            return false;
        }
    }
    return true;
}

// k is the index of the trial plane, as in getCoefficient, so the coefficient is found in run k +
// 1.
bool ProjectBalancer::hasCoefficientForNextRun(int32_t k, uint32_t plane) const
{
    const BalancerRun* run = getRecord(k + 1, plane);
    return run != nullptr && run->status == 0 && hasCoefficient(*run);
}

bool ProjectBalancer::hasStoredCoefficients() const
{
    for (int32_t t = 0; t < static_cast<int32_t>(planeCount()); ++t) {
        for (uint32_t plane = 0; plane < planeCount(); ++plane) {
            if (!hasCoefficientForNextRun(t, plane)) {
                return false;
            }
        }
    }
    return true;
}

// The limit on k keeps out run 0, whose mass is the trial mass, and the first of two trial runs.
// Only plane 0 is looked at.
bool ProjectBalancer::hasCorrectionResult(int32_t k) const
{
    const BalancerRun* run = getRecord(k, 0);
    return k >= static_cast<int32_t>(planeCount()) && run != nullptr && !isNoValue(run->mass);
}

bool ProjectBalancer::hasTrialKeptResult(int32_t k) const
{
    const BalancerRun* run = getRecord(k, 0);
    return isLastTrialRun(k) && run != nullptr && isMeasurementValid(*run) && !isNoValue(run->massTrialKept);
}

bool ProjectBalancer::trialMassDefined(uint32_t plane) const
{
    const BalancerRun* run = getRecord(0, plane);
    return run != nullptr && !isNoValue(run->mass) && run->mass != 0.0;
}

bool ProjectBalancer::trialMassDefinedFor(int32_t planeNumber) const
{
    const int32_t plane = getPlaneIndex(planeNumber);
    return plane >= 0 && trialMassDefined(static_cast<uint32_t>(plane));
}

bool ProjectBalancer::trialMassMissingFor(int32_t planeNumber) const
{
    const int32_t plane = getPlaneIndex(planeNumber);
    return plane >= 0 && !trialMassDefined(static_cast<uint32_t>(plane));
}

// With rotation 0, indexes 1, 3 and 5 answer false, while 0, 2 and -1 answer true. Any other
// rotation reverses this.
bool ProjectBalancer::isMirroredIndex(int32_t index) const
{
    const bool positiveOdd = index > 0 && index % 2 == 1;
    return settings_.rotation == 0 ? !positiveOdd : positiveOdd;
}

// ---- Whole projects

namespace {

// A new project's file, made empty first so that an existing one is never overwritten; it does
// not stay behind when the project cannot be written into it.
int32_t saveNewProject(ProjectBalancer& project)
{
    const int32_t created = createEmptyFile(project.getPath());
    if (created != InterfaceError::NoError) {
        return created;
    }
    const int32_t saved = project.save();
    if (saved != InterfaceError::NoError) {
        // The result of the deletion is ignored, so the caller gets the reason why saving failed.
        deleteFile(project.getPath(), nullptr);
    }
    return saved;
}

} // namespace

// The new file holds settings and planes with default channels but no runs. The address is checked
// before anything reaches the disk.
int32_t createBalancerProject(std::wstring_view root, std::wstring_view name, const BalancerSettings& settings)
{
    const int32_t address = checkProjectAddress(root, name);
    if (address != InterfaceError::NoError) {
        return address;
    }
    ProjectBalancer project;
    project.setSettings(settings);
    project.root = root;
    project.name = name;
    return saveNewProject(project);
}

int32_t copyBalancerProject(std::wstring_view root, std::wstring_view newName, std::wstring_view sourceName)
{
    ProjectBalancer source;
    const int32_t opened = source.open(root, sourceName);
    if (opened != InterfaceError::NoError) {
        return opened;
    }
    const int32_t address = checkProjectAddress(root, newName);
    if (address != InterfaceError::NoError) {
        return address;
    }
    ProjectBalancer copy;
    // The settings go first, as setPlaneTable accepts only a table that fits their plane count.
    // The runs of the source are not copied.
    copy.setSettings(source.settings());
    copy.setPlaneTable(source.getPlaneTable());
    copy.root = root;
    copy.name = newName;
    return saveNewProject(copy);
}

// Settings and plane channels survive, including the nominal speed that the initial run had set. A
// project that cannot be opened is left as it is.
int32_t resetBalancerProject(std::wstring_view root, std::wstring_view name)
{
    ProjectBalancer project;
    const int32_t opened = project.open(root, name);
    if (opened != InterfaceError::NoError) {
        return opened;
    }
    project.dropAllRuns();
    return project.save();
}

// False also when the project cannot be opened, so it does not prove that a project is empty.
bool balancerProjectHasData(std::wstring_view root, std::wstring_view name)
{
    ProjectBalancer project;
    return project.open(root, name) == InterfaceError::NoError && project.isRunUsed(0);
}

} // namespace k6200
