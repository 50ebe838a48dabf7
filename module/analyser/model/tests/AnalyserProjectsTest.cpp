/*
 * Checks creating, listing and copying projects on real folders in a temporary data directory.
 * Each test builds a Fixture, which holds one project named Sample, and calls AnalyserProjects
 * directly; results are read back through the list or from the files. The copy tests go from plain
 * success to a disc that is too small, one that fails at each write in turn, and the order in
 * which data reaches the disc.
 */
#include "module/analyser/model/AnalyserProjects.h"

#include <gtest/gtest.h>

#include "core/files/DataDiscTransfers.h"
#include "core/project/Project.h"
#include "core/stream/InterfaceError.h"
#include "core/thread/LongProcess.h"
#include "module/analyser/model/AnalyserMode.h"
#include "module/analyser/model/tests/SampleProject.h"
#include "testing/FailAtCall.h"
#include "testing/FileSizeLimit.h"
#include "testing/SyncTrace.h"
#include "testing/TempDir.h"

using namespace k6200;

namespace {

// No disc is ever there.
class NoDisc : public DataDiscUser {
public:
    std::wstring waitForDataDisc() override { return {}; }
    // Runs the job in the calling thread, so a copy has finished and its code is known when the
    // call returns.
    int runTransfer(DiscTransfer, LongProcess& job) override { return job.run(); }
    void showStorageError(int32_t) override { }
};

struct Row {
    std::wstring name;
    std::wstring value;
    int64_t time = 0;
};

class Rows : public ProjectList {
public:
    std::vector<Row> rows;
    void addItem(const std::wstring& label, int32_t, const std::vector<std::wstring>& values, int64_t timeStamp) override
    {
        // Keeps just the first value column, and an empty text when a project has none, so front()
        // is never called on an empty list.
        rows.push_back({ label, values.empty() ? std::wstring() : values.front(), timeStamp });
    }
};

struct Fixture : analyser_test::SampleData {
    NoDisc disc;
    // Declared after disc because it is constructed with it; members are initialised in the order
    // of declaration.
    AnalyserProjects projects { disc, AnalyserMode::forModule(1) };

    Fixture() { projects.rootFolder = analyser; }

    std::vector<Row> rows()
    {
        Rows list;
        projects.fillList(list);
        return list.rows;
    }
};

} // namespace

TEST(AnalyserProjects, NewProjectsStartWithTheirLevelNamedAfterThemAndListWithIt)
{
    Fixture f;
    struct Case {
        const wchar_t* name;
        uint32_t kind;
        const wchar_t* shortcut;
    };
    // The names sort in table order and ahead of "Sample", so row i of the list belongs to case i
    // and Sample is the fourth.
    const Case cases[] = { { L"A level 2", 0, L"L2" }, { L"B level 1", 1, L"L1" }, { L"C set", 2, L"S" } };
    for (const Case& c : cases) {
        // The template node belongs to the projects object and would carry over from the case
        // before, so it is reset each time.
        f.projects.newProjectNode = TreeNode();
        f.projects.newProjectNode.content.setKind(c.kind);
        ASSERT_EQ(f.projects.createProject(c.name), InterfaceError::NoError) << c.name;
        EXPECT_EQ(f.projects.firstLevel(c.name), static_cast<int>(c.kind)) << c.name;
    }
    const std::vector<Row> rows = f.rows();
    ASSERT_EQ(rows.size(), 4u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(rows[i].name, cases[i].name);
        EXPECT_EQ(rows[i].value, cases[i].shortcut) << cases[i].name;
        EXPECT_NE(rows[i].time, 0) << "the script's last change is shown";
    }
    EXPECT_EQ(rows[3].name, L"Sample");

    // A second object in route mode reads the same folder, so a difference in the rows comes from
    // the mode.
    AnalyserProjects route(f.disc, AnalyserMode::forModule(2));
    route.rootFolder = f.analyser;
    Rows routeRows;
    route.fillList(routeRows);
    EXPECT_EQ(routeRows.rows.front().value, L"") << "only the analyser shows the levels";
}

TEST(AnalyserProjects, ListingRemovesTheMarkersOfThePcProgram)
{
    Fixture f;
    const std::filesystem::path marker = f.data / "Orvanalyser" / "Sample" / "script.qtx";
    testing_support::writeBytes(marker, { 'x' });
    // The call to rows() is itself the step under test: listing deletes the marker, and the
    // project stays listed.
    ASSERT_EQ(f.rows().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(AnalyserProjects, ACopyIsTheWholeFolderAndNeverReplacesAProject)
{
    Fixture f;
    ASSERT_EQ(f.projects.copyProject(L"Sample", L"Copy"), InterfaceError::NoError);
    EXPECT_EQ(testing_support::readBytes(platform::fsPath(scriptFilePath(f.analyser, L"Copy"))),
        testing_support::readBytes(platform::fsPath(scriptFilePath(f.analyser, L"Sample"))));
    EXPECT_EQ(f.projects.copyProject(L"Sample", L"Copy"), InterfaceError::ItemExists);
    EXPECT_EQ(f.projects.copyProject(L"Sample", L".."), InterfaceError::InvalidName);
    // Sample and the first copy: the two refused calls have added no project.
    EXPECT_EQ(f.rows().size(), 2u);
}

// A disc without room for the copy is told before the copy starts, in the words the exports and the
// other copies give it.
TEST(AnalyserProjects, ACopyTheDiscHasNoRoomForIsNotEnoughSpace)
{
    Fixture f;
    const std::filesystem::path sample = f.data / "Orvanalyser" / "Sample";
    const std::filesystem::path result = sample / "data" / "Data_00001.bin";
    std::filesystem::create_directory(result.parent_path());
    testing_support::writeBytes(result, { 7 });
    // The file is made one byte longer than the free space. Extending it writes no data, so on a
    // file system with sparse files the test needs hardly any real room.
    std::filesystem::resize_file(result, std::filesystem::space(sample).available + 1);
    // A copy that started after all would soon find the disc full.
    const testing_support::FileSizeLimit full(1 << 20);
    EXPECT_EQ(f.projects.copyProject(L"Sample", L"Copy"), InterfaceError::NoSpace);
    EXPECT_EQ(testing_support::entryNames(sample.parent_path()), std::vector<std::string> { "Sample" });
}

TEST(AnalyserProjects, ACopyFailingPartWayLeavesNothingBehind)
{
    Fixture f;
    const std::filesystem::path sample = f.data / "Orvanalyser" / "Sample";
    std::filesystem::create_directory(sample / "data");
    for (int i = 1; i <= 5; ++i) {
        testing_support::writeBytes(
            sample / "data" / ("Data_0000" + std::to_string(i) + ".bin"), std::vector<uint8_t>(100, 7));
    }
    // The disc gives up at each write of the copy in turn.
    int n = 1;
    // Each round repeats the copy with write n failing. failed is set by the helper: once n is
    // past the last write nothing fails, the copy succeeds and the loop ends by break, which
    // leaves n as it was.
    for (bool failed = true; failed; ++n) {
        const int code = testing_support::runFailingAt(
            n, [](const testing_support::TracedCall& call) { return testing_support::writesTo(call, "/Orvanalyser/"); },
            [&] { return f.projects.copyProject(L"Sample", L"Copy"); }, failed);
        if (!failed) {
            EXPECT_EQ(code, InterfaceError::NoError) << "no write left to fail";
            break;
        }
        EXPECT_EQ(code, InterfaceError::Write) << "write " << n;
        // The folder is looked at directly as well as through the list, so a leftover under a
        // temporary name would show too.
        EXPECT_EQ(testing_support::entryNames(sample.parent_path()), std::vector<std::string> { "Sample" })
            << "write " << n;
        ASSERT_EQ(f.rows().size(), 1u) << "write " << n;
    }
    // Rounds 1 to 7 each fail one of the seven writes, and round 8 is the one that succeeds.
    EXPECT_EQ(n, 8) << "two files and five results written";
    const std::vector<Row> rows = f.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, L"Copy");
    // The last result file is compared byte for byte, since a copy that stopped short would most
    // likely miss it.
    EXPECT_EQ(testing_support::readBytes(sample.parent_path() / "Copy" / "data" / "Data_00005.bin"),
        std::vector<uint8_t>(100, 7));
}

TEST(AnalyserProjects, ACopyIsOnTheDiscBeforeItTakesItsName)
{
    Fixture f;
    const std::filesystem::path sample = f.data / "Orvanalyser" / "Sample";
    std::filesystem::create_directory(sample / "data");
    testing_support::writeBytes(sample / "data" / "Data_00001.bin", std::vector<uint8_t>(100, 7));
    std::vector<testing_support::DiscCall> trace;
    // Records the disc calls during the copy, so that their order can be judged afterwards against
    // the folder's final name.
    EXPECT_EQ(testing_support::runNotingSyncs([&] { return f.projects.copyProject(L"Sample", L"Copy"); }, trace),
        InterfaceError::NoError);
    EXPECT_EQ(testing_support::durabilityFault(trace, sample.parent_path() / "Copy"), "");
}
