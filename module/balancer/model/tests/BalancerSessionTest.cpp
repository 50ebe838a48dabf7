#include <gtest/gtest.h>

#include <filesystem>

#include "core/util/FileTime.h"
#include "module/balancer/model/BalancerSession.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

using namespace k6200;
namespace fs = std::filesystem;

namespace {

constexpr double rpm = 3000.0;

// A session on a new one-plane project in a temporary module folder.
struct Session {
    testing_support::TempDir dir;
    BalancerSession session;

    explicit Session(int32_t arrangement = UndefinedOnePlane)
    {
        BalancerSettings settings;
        settings.rotorArrangement = arrangement;
        EXPECT_EQ(createBalancerProject(dir.path().wstring(), L"job", settings), 0);
        bool convert = false;
        std::vector<std::wstring> messages;
        EXPECT_TRUE(session.open(dir.path().wstring(), L"job", convert, messages));
        session.gotoFirstOpenRun();
    }
    fs::file_time_type written() const { return fs::last_write_time(dir / "job"); }
};

} // namespace

TEST(BalancerSession, OpenReportsTheErrorText)
{
    testing_support::TempDir dir;
    BalancerSession session;
    bool convert = false;
    std::vector<std::wstring> messages;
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

    session.storeValues(0, fileTimeNow(), true, 12.0, 0.0, rpm);
    EXPECT_EQ(session.project().getRunCount(), 2) << "storing in run 0 removes and re-appends the later run";

    // The stored file holds the edits: a new session lands on the first incomplete run.
    BalancerSession reopened;
    bool convert = false;
    std::vector<std::wstring> messages;
    ASSERT_TRUE(reopened.open(s.dir.path().wstring(), L"job", convert, messages));
    reopened.gotoFirstOpenRun();
    EXPECT_EQ(reopened.currentRun(), 1);
    double amplitude = 0.0;
    double phase = 0.0;
    double speed = 0.0;
    reopened.previous();
    ASSERT_TRUE(reopened.runVector(0, amplitude, phase, speed));
    EXPECT_DOUBLE_EQ(amplitude, 12.0);
}

TEST(BalancerSession, UnchangedSettingsStoreNothing)
{
    Session s;
    BalancerSession& session = s.session;
    const auto before = s.written();
    const std::vector<BalancerPlaneEntry> table = session.project().getPlaneTable();
    EXPECT_TRUE(session.applySettings(session.project().settings(), &table));
    EXPECT_FALSE(session.modified());
    EXPECT_EQ(s.written(), before);

    BalancerSettings settings = session.project().settings();
    settings.bladeCount = 6;
    EXPECT_TRUE(session.applySettings(settings, nullptr));
    EXPECT_TRUE(session.modified());
    EXPECT_EQ(session.project().settings().bladeCount, 6);
}

TEST(BalancerSession, PlaneSelectionWhenPlanesShareAChannel)
{
    Session s(InsideRotorTwoPlanes);
    BalancerSession& session = s.session;
    session.updatePlaneSelection();
    EXPECT_EQ(session.planeSelection(), -1) << "plane i starts on channel i";

    std::vector<BalancerPlaneEntry> shared(2);
    shared[0].channel = 3;
    shared[1].channel = 3;
    ASSERT_TRUE(session.applySettings(session.project().settings(), &shared));
    session.updatePlaneSelection();
    EXPECT_EQ(session.planeSelection(), 0);
}

TEST(BalancerSession, InfluenceOnlyInATrialRunAndArcByDirectionAndPlane)
{
    Session s(InsideRotorTwoPlanes);
    BalancerSession& session = s.session;
    EXPECT_FALSE(session.setInfluence(0, fileTimeNow(), 1000.0, 0.0)) << "run 0 is not a trial run";
    session.storeValues(0, fileTimeNow(), true, 10.0, 0.0, rpm);
    session.storeValues(1, fileTimeNow(), true, 8.0, 90.0, rpm);
    ASSERT_TRUE(session.next());
    ASSERT_TRUE(session.setInfluence(1, fileTimeNow(), 200.0, 45.0));
    int32_t trialPlane = -1;
    double amplitude = 0.0;
    double angle = 0.0;
    ASSERT_TRUE(session.influence(1, trialPlane, amplitude, angle));
    EXPECT_EQ(trialPlane, 0);
    EXPECT_DOUBLE_EQ(amplitude, 200.0);

    double mass = 0.0;
    bool arc = false;
    session.correctionMass(0, mass, angle, arc);
    EXPECT_TRUE(arc) << "rotation 0, plane 0";
    session.correctionMass(1, mass, angle, arc);
    EXPECT_FALSE(arc) << "rotation 0, plane 1";
}
