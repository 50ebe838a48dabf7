/*
 * Drives a balancing session through its job without an instrument: values are typed in through
 * storeValues or written by hand into the measurement buffers, then read back through the session,
 * its project or a second session on the same file. A measurement goes from prepareMeasurement
 * through the buffers to storeMeasuredRun, which keeps it, or discardMeasurement, which drops it.
 * Each test works on its own temporary folder, so nothing passes from one to the next. Several
 * tests watch the file itself: when it is written, when it must stay untouched and what is
 * reported when writing fails.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/buffer/DataBufferAps.h"
#include "core/measure/DataType.h"
#include "core/project/TreeNode.h"
#include "core/result/ResultStatus.h"
#include "core/stream/InterfaceError.h"
#include "core/util/FileTime.h"
#include "core/util/NoValue.h"
#include "module/balancer/model/BalancerSession.h"
#include "platform/FsPath.h"
#include "testing/FileSizeLimit.h"
#include "testing/TempDir.h"

using namespace k6200;
namespace fs = std::filesystem;

namespace {

// Buffers carry the speed in hertz while the session takes and gives rpm: the 50 Hz delivered
// below are 50 * 60 = 3000 here.
constexpr double rpm = 3000.0;

// A session on a new one-plane project in a temporary module folder.
struct Session {
    // Declared before the session and therefore destroyed after it, so the folder outlives the
    // session that works in it.
    testing_support::TempDir dir;
    BalancerSession session;

    explicit Session(int32_t arrangement = UndefinedOnePlane)
    {
        BalancerSettings settings;
        settings.rotorArrangement = arrangement;
        // These are EXPECT checks because the fatal ASSERT macros return from the function, which
        // a constructor does not allow.
        EXPECT_EQ(createBalancerProject(dir.path().wstring(), L"job", settings), 0);
        bool convert = false;
        std::vector<std::wstring> messages;
        EXPECT_TRUE(session.open(dir.path().wstring(), L"job", convert, messages));
        session.gotoFirstOpenRun();
    }
    // Equal times before and after a step are taken as the sign that the step did not write the
    // job.
    fs::file_time_type written() const { return fs::last_write_time(dir / "job"); }
};

} // namespace

TEST(BalancerSession, OpenReportsTheErrorText)
{
    testing_support::TempDir dir;
    BalancerSession session;
    bool convert = false;
    std::vector<std::wstring> messages;
    // A failed open still has to fill its outputs: convert stays false and exactly one message,
    // not empty, tells the reason.
    EXPECT_FALSE(session.open(dir.path().wstring(), L"missing", convert, messages));
    EXPECT_FALSE(convert);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(messages[0].empty());
    EXPECT_FALSE(session.modified());
}

TEST(BalancerSession, RunCursorFollowsTheJob)
{
    Session s;
    BalancerSession& session = s.session;
    EXPECT_EQ(session.currentRun(), 0);
    // The cursor stops at run 0 going back, and going forward it leaves a run only when that run
    // is complete. Moving, or trying to, does not count as a change.
    EXPECT_FALSE(session.previous());
    EXPECT_EQ(session.currentRun(), 0);
    EXPECT_FALSE(session.next()) << "run 0 is not complete";
    EXPECT_FALSE(session.modified());

    session.storeValues(0, fileTimeNow(), true, 10.0, 0.0, rpm);
    EXPECT_TRUE(session.modified());
    EXPECT_TRUE(session.project().isRunComplete(0));
    EXPECT_EQ(session.project().getRunCount(), 2) << "a complete run appends the next";
    ASSERT_TRUE(session.next());
    EXPECT_TRUE(session.isTrialRun());
    EXPECT_FALSE(session.next()) << "the trial run is not complete";
    ASSERT_TRUE(session.previous());

    // The cursor is back on run 0, so 12 replaces the 10 stored before. The count stays at 2 and
    // does not grow to 3.
    session.storeValues(0, fileTimeNow(), true, 12.0, 0.0, rpm);
    EXPECT_EQ(session.project().getRunCount(), 2) << "storing in run 0 removes and re-appends the later run";

    // The stored file holds the edits: a new session lands on the first incomplete run.
    BalancerSession reopened;
    bool convert = false;
    std::vector<std::wstring> messages;
    // No save was called before this point: storing the values must itself have written them to
    // the file.
    ASSERT_TRUE(reopened.open(s.dir.path().wstring(), L"job", convert, messages));
    reopened.gotoFirstOpenRun();
    EXPECT_EQ(reopened.currentRun(), 1);
    double amplitude = 0.0;
    double phase = 0.0;
    double speed = 0.0;
    // runVector reads the run under the cursor, so the cursor steps back from run 1 to run 0
    // first.
    reopened.previous();
    ASSERT_TRUE(reopened.runVector(0, amplitude, phase, speed));
    EXPECT_DOUBLE_EQ(amplitude, 12.0);
}

TEST(BalancerSession, UnchangedSettingsStoreNothing)
{
    Session s;
    BalancerSession& session = s.session;
    // Taken after the constructor has created and opened the job, so only a write by applySettings
    // could change the time.
    const auto before = s.written();
    // The table is a separate copy with equal contents, so the session has to compare values to
    // see that nothing changed.
    const std::vector<BalancerPlaneEntry> table = session.project().getPlaneTable();
    EXPECT_TRUE(session.applySettings(session.project().settings(), &table));
    EXPECT_FALSE(session.modified());
    EXPECT_EQ(s.written(), before);

    BalancerSettings settings = session.project().settings();
    settings.bladeCount = 6;
    // Settings can be applied without a table: a null pointer is accepted in its place.
    EXPECT_TRUE(session.applySettings(settings, nullptr));
    EXPECT_TRUE(session.modified());
    EXPECT_EQ(session.project().settings().bladeCount, 6);
}

TEST(BalancerSession, PlaneSelectionWhenPlanesShareAChannel)
{
    Session s(InsideRotorTwoPlanes);
    BalancerSession& session = s.session;
    session.updatePlaneSelection();
    // -1 stands for no selection: with a channel of its own, each plane can be measured in the
    // same run.
    EXPECT_EQ(session.planeSelection(), -1) << "plane i starts on channel i";

    std::vector<BalancerPlaneEntry> shared(2);
    shared[0].channel = 3;
    shared[1].channel = 3;
    ASSERT_TRUE(session.applySettings(session.project().settings(), &shared));
    // The selection is worked out from the channels just applied, so this call has to follow
    // applySettings. It starts on the first plane.
    session.updatePlaneSelection();
    EXPECT_EQ(session.planeSelection(), 0);
}

TEST(BalancerSession, InfluenceOnlyInATrialRunAndArcByDirectionAndPlane)
{
    Session s(InsideRotorTwoPlanes);
    BalancerSession& session = s.session;
    EXPECT_FALSE(session.setInfluence(0, fileTimeNow(), 1000.0, 0.0)) << "run 0 is not a trial run";
    // Run 0 needs a vector for both planes before next() can move on to the first trial run, where
    // an influence is accepted.
    session.storeValues(0, fileTimeNow(), true, 10.0, 0.0, rpm);
    session.storeValues(1, fileTimeNow(), true, 8.0, 90.0, rpm);
    ASSERT_TRUE(session.next());
    ASSERT_TRUE(session.setInfluence(1, fileTimeNow(), 200.0, 45.0));
    int32_t trialPlane = -1;
    double amplitude = 0.0;
    double angle = 0.0;
    ASSERT_TRUE(session.influence(1, trialPlane, amplitude, angle));
    // In run 1 the trial mass sits in the first plane, so the influence entered for plane 1
    // belongs to trial plane 0.
    EXPECT_EQ(trialPlane, 0);
    EXPECT_DOUBLE_EQ(amplitude, 200.0);

    double mass = 0.0;
    bool arc = false;
    // Only the arc flag is checked; the mass and the angle are outputs the call has to fill as
    // well. With the same rotation the flag differs between the two planes.
    session.correctionMass(0, mass, angle, arc);
    EXPECT_TRUE(arc) << "rotation 0, plane 0";
    session.correctionMass(1, mass, angle, arc);
    EXPECT_FALSE(arc) << "rotation 0, plane 1";
}

namespace {

// A result as the 1x processor leaves it in a buffer.
void deliver(DataBuffer* buffer, double amplitude, double phase, double hz, uint32_t status = 0)
{
    // The session hands out base pointers, and the cast gives null for another kind of buffer. The
    // assertion then leaves this helper only, and the calling test goes on.
    auto* aps = dynamic_cast<DataBufferAps*>(buffer);
    ASSERT_NE(aps, nullptr);
    // Held until the function returns, so a reader that takes the same lock sees the values and
    // the result flag change together.
    std::lock_guard lock(*aps);
    aps->amplitude = amplitude;
    aps->phase = phase;
    aps->header.speed = hz;
    aps->header.status = status;
    // Without this flag liveValues reports that there is no result yet, whatever the other fields
    // hold.
    aps->hasResult = true;
}

} // namespace

TEST(BalancerSession, ACancelledMeasurementLeavesTheStoredRunsAsTheyWere)
{
    Session s;
    BalancerSession& session = s.session;
    // Completes run 0, which appends run 1: this later run is the one a cancelled measurement must
    // not remove.
    session.storeValues(0, fileTimeNow(), true, 10.0, 30.0, rpm);
    ASSERT_EQ(session.project().getRunCount(), 2);
    session.previous();
    const auto before = s.written();

    const std::vector<DataBuffer*> buffers = session.prepareMeasurement();
    ASSERT_EQ(buffers.size(), 1u);
    EXPECT_TRUE(session.measuring());
    // 99 is far from the stored 10, so a value that leaked from the buffer into the run would show
    // at once.
    deliver(buffers[0], 99.0, 0.0, 50.0);
    session.discardMeasurement();

    EXPECT_FALSE(session.measuring());
    EXPECT_EQ(session.project().getRunCount(), 2) << "the run after the measured one stays";
    double amplitude = 0.0;
    double phase = 0.0;
    double speed = 0.0;
    ASSERT_TRUE(session.runVector(0, amplitude, phase, speed));
    EXPECT_DOUBLE_EQ(amplitude, 10.0);
    EXPECT_EQ(s.written(), before);
}

TEST(BalancerSession, AMeasuredRunIsStoredFromTheBuffers)
{
    Session s;
    BalancerSession& session = s.session;
    const std::vector<DataBuffer*> buffers = session.prepareMeasurement();
    ASSERT_EQ(buffers.size(), 1u);
    EXPECT_EQ(buffers[0]->getNode()->id, 0u);
    EXPECT_EQ(buffers[0]->dataType(), DataTypeAps);

    double amplitude = 0.0;
    double phase = 0.0;
    double speed = 0.0;
    bool low = false;
    bool high = false;
    // False means that there is nothing to show, either because no result has arrived or, as
    // further down, because the plane does not exist.
    EXPECT_FALSE(session.liveValues(0, amplitude, phase, speed, low, high)) << "no result yet";
    deliver(buffers[0], 4.0, 45.0, 50.0);
    ASSERT_TRUE(session.liveValues(0, amplitude, phase, speed, low, high));
    EXPECT_DOUBLE_EQ(amplitude, 4.0) << "RMS shown as RMS";
    EXPECT_DOUBLE_EQ(speed, 3000.0) << "50 Hz in RPM";
    EXPECT_FALSE(session.liveValues(1, amplitude, phase, speed, low, high)) << "no such plane";

    // Storing takes the values out of the buffers into run 0 and ends the measurement in the same
    // call.
    session.storeMeasuredRun(fileTimeNow());
    EXPECT_FALSE(session.measuring());
    EXPECT_TRUE(session.project().isRunComplete(0));
    ASSERT_TRUE(session.runVector(0, amplitude, phase, speed));
    EXPECT_DOUBLE_EQ(phase, 45.0);
    // Compared with a small tolerance, which leaves room for rounding in the stored speed.
    EXPECT_NEAR(speed, 3000.0, 1e-9);
}

TEST(BalancerSession, AFaultyResultGivesNoValuesAndItsSpeedFlags)
{
    Session s;
    BalancerSession& session = s.session;
    const std::vector<DataBuffer*> buffers = session.prepareMeasurement();
    // The fault comes from the status given here and not from a check of the 1 Hz, which is 60
    // rpm.
    deliver(buffers[0], 4.0, 45.0, 1.0, ResultStatus::LowSpeed);
    double amplitude = 0.0;
    double phase = 0.0;
    double speed = 0.0;
    bool low = false;
    bool high = false;
    // A faulty result is still a result, so the call returns true; the fault shows as an amplitude
    // without a value and as the low speed flag.
    ASSERT_TRUE(session.liveValues(0, amplitude, phase, speed, low, high));
    EXPECT_TRUE(isNoValue(amplitude));
    EXPECT_TRUE(low);
    EXPECT_FALSE(high);
    EXPECT_TRUE(session.anyBufferFault());
    EXPECT_FALSE(session.firstFaultText().empty());

    session.storeMeasuredRun(fileTimeNow());
    EXPECT_FALSE(session.project().isRunComplete(0));
    // Two outcomes are accepted: no vector at all, or one whose amplitude has no value.
    EXPECT_FALSE(session.runVector(0, amplitude, phase, speed) && !isNoValue(amplitude));
}

TEST(BalancerSession, NodesFollowThePlanesChannels)
{
    Session own(InsideRotorTwoPlanes);
    // Leaves no plane selected, as both have their own channels, so two buffers come back in plane
    // order.
    own.session.updatePlaneSelection();
    const std::vector<DataBuffer*> both = own.session.prepareMeasurement();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0]->getNode()->id, 0u);
    EXPECT_EQ(both[1]->getNode()->id, 1u);

    // On one channel only the selected plane is measured, and the other plane's record stays.
    Session s(InsideRotorTwoPlanes);
    BalancerSession& session = s.session;
    // Both entries are built alike and therefore share a channel without one being named.
    std::vector<BalancerPlaneEntry> shared(2);
    ASSERT_TRUE(session.applySettings(session.project().settings(), &shared));
    session.updatePlaneSelection();
    // The update picks plane 0, so the choice of plane 1 has to come after it.
    session.setPlaneSelection(1);
    session.storeValues(0, fileTimeNow(), true, 7.0, 10.0, rpm);
    const std::vector<DataBuffer*> one = session.prepareMeasurement();
    ASSERT_EQ(one.size(), 1u);
    // The node id is that of the selected plane, although its buffer is the first and only one in
    // the list.
    EXPECT_EQ(one[0]->getNode()->id, 1u);
    deliver(one[0], 5.0, 20.0, 50.0);
    session.storeMeasuredRun(fileTimeNow());
    double amplitude = 0.0;
    double phase = 0.0;
    double speed = 0.0;
    ASSERT_TRUE(session.runVector(0, amplitude, phase, speed));
    // Plane 0 keeps the typed 7 while plane 1 takes the measured 5, and the two together complete
    // the run.
    EXPECT_DOUBLE_EQ(amplitude, 7.0);
    ASSERT_TRUE(session.runVector(1, amplitude, phase, speed));
    EXPECT_DOUBLE_EQ(amplitude, 5.0);
    EXPECT_TRUE(session.project().isRunComplete(0));
}

// A disc that does not take the job is told, with the write error, at the first store that fails
// and again at the first after each new measurement or entry, whose values the page shows but the
// disc lost; the further stores that keep failing tell nothing more, and a store that succeeds
// re-arms it.
TEST(BalancerSession, AFailingStoreIsToldOnceForEachNewMeasurementOrEntry)
{
    Session s(InsideRotorTwoPlanes);
    BalancerSession& session = s.session;
    std::vector<int32_t> told;
    session.onStoreFailure([&told](int32_t code) { told.push_back(code); });
    // Clearing the run begins a new entry. The two stores that follow belong to it, so even if
    // both fail they add one report and not two.
    const auto enterValues = [&](double amplitude) {
        session.clearCurrentRun();
        session.storeValues(0, fileTimeNow(), true, amplitude, 0.0, rpm);
        session.storeValues(1, fileTimeNow(), true, amplitude, 90.0, rpm);
    };
    {
        // The limit lasts as long as this object, so stores can succeed again once the block ends.
        const testing_support::FileSizeLimit full(16);
        enterValues(10.0);
        // Serves here as a store that brings no new values: it fails too but must stay silent.
        session.rejectWarnings();
        EXPECT_EQ(told.size(), 1u) << "one entry over both planes, then a store with nothing new";
        // No result is delivered before storing, yet the measurement counts as new and its failed
        // store is reported.
        session.prepareMeasurement();
        session.storeMeasuredRun(fileTimeNow());
        EXPECT_EQ(told.size(), 2u) << "a new measurement";
        session.rejectWarnings();
        EXPECT_EQ(told.size(), 2u);
        enterValues(11.0);
        EXPECT_EQ(told.size(), 3u) << "values typed anew";
        session.setTrialMassWeight(0, 20.0);
        EXPECT_EQ(told.size(), 4u) << "a trial mass";
        BalancerSettings settings = session.project().settings();
        settings.bladeCount = 6;
        session.applySettings(settings, nullptr);
        EXPECT_EQ(told.size(), 5u) << "settings";
        session.rejectWarnings();
    }
    EXPECT_EQ(told, std::vector<int32_t>(5, InterfaceError::Write));
    // These stores succeed and so re-arm the report, which the next block relies on.
    enterValues(12.0);
    session.setTrialMassWeight(0, 21.0);
    EXPECT_EQ(told.size(), 5u) << "stores that succeed tell nothing";
    {
        const testing_support::FileSizeLimit full(16);
        // Two failing stores in a row add one report, from 5 to 6.
        session.rejectWarnings();
        session.rejectWarnings();
    }
    EXPECT_EQ(told.size(), 6u) << "the first failure after a store that succeeded";
}
