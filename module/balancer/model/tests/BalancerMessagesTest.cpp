/*
 * Checks the wording picked from a page, a plane count and a run index, and the error lines that a
 * run check draws from a stored job. The text tests call free functions with literal arguments.
 * The last test goes through a file: it creates a two-plane job in a temporary folder, stores one
 * good and one bad record in run 0 and then has that run checked.
 */
#include <gtest/gtest.h>

#include "core/balancer/ProjectBalancer.h"
#include "core/util/FileTime.h"
#include "core/util/NoValue.h"
#include "module/balancer/model/BalancerMessages.h"
#include "testing/TempDir.h"

using namespace k6200;

TEST(BalancerMessages, PageTextsByPlanesAndRun)
{
    struct Case {
        int32_t page;
        uint32_t planes;
        int32_t run;
        const wchar_t* text;
    };
    // There are as many trial runs as planes, so run 2 already measures the balancing effect with
    // one plane but is still a trial with two. The result page shifts in the same way: run 2
    // speaks of the next mass with one plane and of the first with two. A plane count of 3 on the
    // result page gives an empty text.
    const Case cases[] = {
        { RunPage, 1, 0, L"Initial measurement" },
        { RunPage, 1, 1, L"Measurement with trial" },
        { RunPage, 1, 5, L"Balancing effect measurement" },
        { RunPage, 2, 0, L"Initial measurements" },
        { RunPage, 2, 2, L"Measurements with trial in plane2" },
        { RunPage, 2, 3, L"Balancing effect measurements" },
        { ResultPage, 1, 1, L"Weight and position of balancing mass" },
        { ResultPage, 1, 2, L"Weight and position of next balancing mass" },
        { ResultPage, 2, 2, L"Weight and position of balancing mass" },
        { ResultPage, 3, 4, L"" },
        { TrialMassPage, 2, 1, L"Enter trial mass weight" },
        { ValuesPage, 1, 0, L"Enter values" },
        { InfluencePage, 1, 1, L"" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(balancerPageText(c.page, c.planes, c.run), c.text) << c.page << "/" << c.planes << "/" << c.run;
    }
    EXPECT_EQ(trialMassReminder(0), L"Remove trial mass");
    EXPECT_EQ(trialMassReminder(1), L"Do not remove trial mass");
}

// Every run has a title of its own: the two trial runs of a two-plane job too, and the trims by number.
TEST(BalancerMessages, RunTitles)
{
    const std::vector<std::wstring> onePlane { L"Initial measurement", L"Measurement with trial",
        L"Balancing effect measurement", L"Trim 1", L"Trim 2" };
    // The second trial run pushes the trims back by one: "Trim 1" is run 3 with one plane and run
    // 4 with two.
    const std::vector<std::wstring> twoPlanes { L"Initial measurements", L"Measurements with trial in plane1",
        L"Measurements with trial in plane2", L"Balancing effect measurements", L"Trim 1" };
    for (int32_t run = 0; run < 5; ++run) {
        EXPECT_EQ(balancerRunTitle(1, run), onePlane[static_cast<size_t>(run)]) << run;
        EXPECT_EQ(balancerRunTitle(2, run), twoPlanes[static_cast<size_t>(run)]) << run;
    }
    // The fallback uses the run index as it is, so index 2 reads "Run 2" and not "Run 3".
    EXPECT_EQ(balancerRunTitle(3, 2), L"Run 2") << "a plane count without titles of its own";
}

TEST(BalancerMessages, ARunsErrorsAndWarningsByPlane)
{
    testing_support::TempDir dir;
    BalancerSettings settings;
    settings.rotorArrangement = InsideRotorTwoPlanes;
    // The file has to exist before it can be opened, so a failure in either step ends the test.
    ASSERT_EQ(createBalancerProject(dir.path().wstring(), L"job", settings), 0);
    ProjectBalancer project;
    ASSERT_EQ(project.open(dir.path().wstring(), L"job"), 0);
    project.addRun();
    project.storeMeasurement(0, 0, fileTimeNow(), 1, 10.0, 0.0, 3000.0);
    // Plane 2 typed without an amplitude: a bad measurement, told in two lines.
    project.storeMeasurement(0, 1, fileTimeNow(), 1, kNoValue, 0.0, 3000.0);

    // The second record was stored under plane index 1, and the texts count planes from 1. The
    // vectors are compared in order, so the phase line has to come before the amplitude line.
    const BalancerRunCheck check = checkBalancerRun(project, 0);
    EXPECT_EQ(check.errors,
        (std::vector<std::wstring> { L"Plane 2:The phase is unstable.", L"Plane 2:Amplitude error" }));
    EXPECT_TRUE(check.warnings.empty());
}
