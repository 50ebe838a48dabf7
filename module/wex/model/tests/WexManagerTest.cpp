/*
 * Runs the project manager against a temporary data folder and a second folder that plays the data
 * disc. Exports, imports, copies and new projects are judged by the files they leave on both
 * sides. The manager hands its jobs to the fixture, which runs them on their worker and answers
 * their questions from a script. The later tests run single steps under a tracer, which fails or
 * kills a chosen system call or notes the order of syncs and renames, to show that an interrupted
 * job loses no mesh and leaves no half-made project.
 */
#include "module/wex/model/WexManager.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/files/DataDiscTransfers.h"
#include "core/project/MeasurementSet.h"
#include "core/stream/InterfaceError.h"
#include "core/thread/LongProcess.h"
#include "core/thread/QuestionButtons.h"
#include "module/wex/model/ProjectFiles.h"
#include "module/wex/model/Record.h"
#include "module/wex/model/WexProject.h"
#include "platform/FsPath.h"
#include "testing/FailAtCall.h"
#include "testing/JobAnswers.h"
#include "testing/SyncTrace.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

namespace fs = std::filesystem;

namespace {

// Stands in for the user who plugs in a data disc: the disc is there at once, at the path in disc,
// and a transfer runs directly on the calling thread. Storage errors are dropped, so a test sees a
// failure by its return code or the files.
class Disc : public k6200::DataDiscUser {
public:
    std::wstring disc;
    std::wstring waitForDataDisc() override { return disc; }
    int runTransfer(k6200::DiscTransfer, k6200::LongProcess& job) override { return job.run(); }
    void showStorageError(int32_t) override { }
};

// Gives an empty string for a file that cannot be opened, so a comparison with the expected
// content also covers a missing file.
std::string text(const fs::path& file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes the parent folders first, since an ofstream creates the file but not its folders. The
// temporary stream is closed at the end of the statement, so the content can be read at once.
void writeText(const fs::path& file, const std::string& content)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << content;
}

// Sets up an empty project root and a disc that already has the module's folder, and points the
// manager at both. Tests fill answers before a call and look at titles and questions after it.
// Both lists grow over several calls, so a test that checks them a second time clears them first.
class WexManagerTest : public ::testing::Test {
protected:
    WexManagerTest()
    {
        fs::create_directories(root);
        fs::create_directories(discRoot / "Orvwex");
        disc.disc = platform::widePath(discRoot);
        manager.rootFolder = platform::widePath(root);
        manager.moduleFolder = L"Orvwex";
    }

    // Runs each job on its worker and answers its questions from the script.
    void runJob(const std::wstring& title, Processor& job)
    {
        titles.push_back(title);
        // The answering object is in place before the job starts, so that the job's first question
        // already finds it.
        testing_support::JobAnswers answering(job, answers);
        job.start();
        // The manager's call returns only after the worker has ended, so the tests can look at the
        // files straight away. The questions are copied after this wait, when the job no longer
        // adds to them.
        ASSERT_TRUE(testing_support::waitUntil([&] { return !job.isRunning(); }));
        for (const auto& question : answering.questions) {
            questions.push_back(question.text);
        }
    }

    // Members are initialised in the order of their declaration: dir must stay ahead of root and
    // discRoot, which are built from it, and disc ahead of manager, which is given it.
    testing_support::TempDir dir;
    fs::path root = dir / "data" / "Orvwex";
    fs::path discRoot = dir / "disc";
    Disc disc;
    std::deque<testing_support::JobAnswers::Answer> answers;
    std::vector<std::wstring> titles;
    std::vector<std::wstring> questions;
    wex::Manager manager { disc, [this](const std::wstring& title, Processor& job) { runJob(title, job); } };
};

} // namespace

TEST_F(WexManagerTest, ExportedDataAreNumberedPerProjectAndOverwritten)
{
    // The data file has the same name in both projects, so the exported file takes the project's
    // name instead: pump.wxd and fan.wxd.
    writeText(root / "pump" / "data" / "Data_00002.bin", "first");
    writeText(root / "fan" / "data" / "Data_00002.bin", "fan");
    EXPECT_TRUE(manager.canExportData(L"pump"));
    manager.exportProject({ L"pump", L"fan" });
    EXPECT_EQ(text(discRoot / "Orvwex" / "pump.wxd"), "first");
    EXPECT_EQ(text(discRoot / "Orvwex" / "fan.wxd"), "fan");
    // Two projects exported in one call make one job, hence one title.
    EXPECT_EQ(titles, (std::vector<std::wstring> { L"Exporting to ORV_DISC..." }));

    writeText(root / "pump" / "data" / "Data_00002.bin", "again");
    writeText(root / "pump" / "data" / "Data_00003.bin", "more");
    manager.exportProject({ L"pump" });
    EXPECT_TRUE(questions.empty()) << "overwritten without a question";
    EXPECT_TRUE(fs::exists(discRoot / "Orvwex" / "pump_1.wxd"));
    // Which of the two data files gets the plain name and which the _1 is left open, so either
    // order passes. The old content "first" may not survive in either.
    const std::string both = text(discRoot / "Orvwex" / "pump.wxd") + text(discRoot / "Orvwex" / "pump_1.wxd");
    EXPECT_TRUE(both == "againmore" || both == "moreagain") << both;
}

TEST_F(WexManagerTest, ImportedMeshesBecomeProjectsAndLeaveTheDisc)
{
    writeText(discRoot / "Line 3.wex", "{\"line\":3}");
    writeText(root / "pump" / "mesh", "old");
    writeText(discRoot / "Orvwex" / "pump.wex", "new");
    answers = { { questionButtons::Skip, {} } };
    manager.importFromFlash();
    EXPECT_EQ(text(root / "Line 3" / "mesh"), "{\"line\":3}");
    EXPECT_FALSE(fs::exists(discRoot / "Line 3.wex"));
    EXPECT_EQ(questions, (std::vector<std::wstring> { L"Project \"pump\" exists.\nRewrite the geometry?" }));
    // Skipping leaves both sides as they were, so the disc's mesh can still be imported below.
    EXPECT_EQ(text(root / "pump" / "mesh"), "old");
    EXPECT_TRUE(fs::exists(discRoot / "Orvwex" / "pump.wex"));

    questions.clear();
    answers = { { questionButtons::Rewrite, {} } };
    manager.importWexFiles();
    EXPECT_EQ(text(root / "pump" / "mesh"), "new");
    EXPECT_FALSE(fs::exists(discRoot / "Orvwex" / "pump.wex"));
}

// The disc's root is the user's: only its mesh files are taken, and its folders stay whatever
// their names; the module's own folder holds files only.
TEST_F(WexManagerTest, TheDiscsRootGivesItsMeshFilesAndKeepsEverythingElse)
{
    // A folder whose name ends like a mesh file, to show that the name alone does not make the
    // import take or delete it.
    writeText(discRoot / "Pump.wex" / "notes.txt", "the user's");
    writeText(discRoot / "Line 3.wex", "{\"line\":3}");
    writeText(discRoot / "Orvwex" / "stray.wex" / "part", "left part way");
    manager.importFromFlash();
    EXPECT_EQ(text(discRoot / "Pump.wex" / "notes.txt"), "the user's");
    EXPECT_EQ(text(root / "Line 3" / "mesh"), "{\"line\":3}");
    // Neither folder named like a mesh has become a project.
    EXPECT_EQ(testing_support::entryNames(root), std::vector<std::string> { "Line 3" });
    // In the module's own folder the stray folder is removed with its content, unlike the one in
    // the disc's root.
    EXPECT_TRUE(testing_support::entryNames(discRoot / "Orvwex").empty());
}

TEST_F(WexManagerTest, ACopyHasTheMeshAndDefinitionButNoResults)
{
    EXPECT_EQ(manager.createProject(L"pump"), InterfaceError::NoError);
    EXPECT_EQ(manager.createProject(L"pump"), InterfaceError::ItemExists);
    writeText(root / "pump" / "mesh", "mesh");
    {
        wex::Project project;
        project.open(platform::widePath(root / "pump"));
        k6200::MeasurementRecord definition = project.definition();
        // A type other than the default of a new project, so that the check on the copy below
        // proves the definition was copied and not made afresh.
        definition.params = k6200::MeasParams(k6200::DataTypeAps);
        project.setDefinition(definition);
        wex::RecordOrda result(definition.params.getDataLength());
        result.params() = definition.params;
        // The result has to fit the definition to be stored: the node is the project's measurement
        // node, 2, and the length is the one the parameters give.
        result.header().nodeId = 2;
        result.header().dataLength = static_cast<uint32_t>(definition.params.getDataLength());
        project.storeResult(1, result, nullptr, k6200::MeasurementSet {});
    }
    EXPECT_TRUE(manager.isValidProject(L"pump"));
    EXPECT_EQ(manager.copyProject(L"pump", L"pump_copy01"), InterfaceError::NoError);
    EXPECT_EQ(manager.copyProject(L"pump", L"pump_copy01"), InterfaceError::ItemExists);
    EXPECT_EQ(text(root / "pump_copy01" / "mesh"), "mesh");
    // The copy has its mesh and definition but no result, and so it does not count as valid and
    // has nothing to export.
    EXPECT_FALSE(manager.isValidProject(L"pump_copy01"));
    EXPECT_FALSE(manager.canExportData(L"pump_copy01"));
    wex::Project copy;
    copy.open(platform::widePath(root / "pump_copy01"));
    EXPECT_EQ(copy.definition().params.dataType(), k6200::DataTypeAps);

    // Reworking drops the results, which makes the project invalid again although its folder
    // stays.
    EXPECT_EQ(manager.reworkProject(L"pump"), InterfaceError::NoError);
    EXPECT_FALSE(manager.isValidProject(L"pump"));
}

// A copy failing at any of its writes leaves no project behind, nor one missing its mesh (the
// summary for the lists aside, which may fail).
TEST_F(WexManagerTest, ACopyFailingPartWayLeavesNothingBehind)
{
    ASSERT_EQ(manager.createProject(L"pump"), InterfaceError::NoError);
    writeText(root / "pump" / "mesh", "mesh");
    const auto picks = [](const testing_support::TracedCall& call) {
        return testing_support::writesTo(call, "/Orvwex/") && !testing_support::writesTo(call, "info");
    };
    // Each round makes the n-th picked write fail and expects the copy to be gone, until a round
    // has fewer than n such writes and the copy succeeds.
    int n = 1;
    for (bool failed = true; failed; ++n) {
        const int code = testing_support::runFailingAt(
            n, picks, [&] { return manager.copyProject(L"pump", L"copy"); }, failed);
        if (!failed) {
            EXPECT_EQ(code, InterfaceError::NoError);
            break;
        }
        EXPECT_NE(code, InterfaceError::NoError) << "write " << n;
        EXPECT_EQ(testing_support::entryNames(root), std::vector<std::string> { "pump" }) << "write " << n;
    }
    // The break skips the increment, so n is the number of the round that succeeded; above 2 means
    // at least two writes were made to fail before it.
    EXPECT_GT(n, 2) << "the settings, the tree and the mesh are written";
    EXPECT_EQ(text(root / "copy" / "mesh"), "mesh");

    // A project without a mesh yet fails at its last step.
    ASSERT_EQ(manager.createProject(L"fan"), InterfaceError::NoError);
    EXPECT_EQ(manager.copyProject(L"fan", L"fan_copy"), InterfaceError::Write);
    // The copy from the loop's last round is still there, but nothing is left of fan_copy.
    EXPECT_EQ(testing_support::entryNames(root), (std::vector<std::string> { "copy", "fan", "pump" }));
}

namespace {

// The importer's answer to "Rewrite the geometry?", run on the calling thread, which a traced
// child follows.
class RewritingImporter : public wex::Importer {
public:
    using Importer::Importer;
    using Importer::replaceTarget;
};

} // namespace

// The disc's mesh goes only once the new mesh has its name: a kill or a failure at that rename keeps
// it on the disc for the next import, beside the project's earlier mesh.
TEST_F(WexManagerTest, ARewrittenGeometryLeavesTheDiscOnlyOnceItHasItsName)
{
    const fs::path wex = discRoot / "Orvwex" / "pump.wex";
    const fs::path mesh = root / "pump" / "mesh";
    // The step is found by the rename's target and not by its number, so other file calls may come
    // or go without moving the point of failure.
    const auto atTheMeshsRename
        = [&](const testing_support::TracedCall& call) { return call.renamedTo() == mesh.string(); };
    for (const auto step : { testing_support::TraceStep::Kill, testing_support::TraceStep::Fail }) {
        SCOPED_TRACE(step == testing_support::TraceStep::Kill ? "killed" : "failed");
        // Both files are written again for each round, so the second does not depend on what the
        // first left.
        writeText(mesh, "old");
        writeText(wex, "new");
        RewritingImporter job(platform::widePath(discRoot), platform::widePath(root));
        testing_support::runTraced(
            [&] {
                job.replaceTarget(platform::widePath(wex), platform::widePath(mesh));
                return 0;
            },
            [&](const testing_support::TracedCall& call) {
                return atTheMeshsRename(call) ? step : testing_support::TraceStep::Go;
            });
        // The old mesh and the disc's file must both be whole: the rename has not happened, and
        // the deletion on the disc may not come before it.
        EXPECT_EQ(text(wex), "new");
        EXPECT_EQ(text(mesh), "old");
    }

    // Where nothing fails, the mesh is the disc's and the disc's file is gone.
    RewritingImporter job(platform::widePath(discRoot), platform::widePath(root));
    std::vector<testing_support::DiscCall> trace;
    testing_support::runNotingSyncs(
        [&] {
            job.replaceTarget(platform::widePath(wex), platform::widePath(mesh));
            return 0;
        },
        trace);
    EXPECT_EQ(text(mesh), "new");
    EXPECT_FALSE(fs::exists(wex));
    // The files alone would not show the order, so the trace is checked too: the new mesh must be
    // secured before its source is deleted.
    EXPECT_EQ(testing_support::sourceDeletionFault(trace, wex, mesh), "");
    // No temporary file stays beside the mesh.
    EXPECT_EQ(testing_support::entryNames(root / "pump"), std::vector<std::string> { "mesh" });
}

namespace {

// The import of one mesh on the calling thread, which a traced child follows.
class ImportOnThisThread : public wex::Importer {
public:
    using Importer::copyOne;
    using Importer::Importer;
};

} // namespace

// A new project's folder is on the disc with its name in the module folder before the project is
// there: made for the list's New, and for a mesh the import moves off the disc.
TEST_F(WexManagerTest, ANewProjectsFolderIsOnTheDiscWithItsName)
{
    const fs::path wex = discRoot / "Line 3.wex";
    writeText(wex, "{\"line\":3}");
    ImportOnThisThread import(platform::widePath(discRoot), platform::widePath(root));
    // Each job returns 0 when it has succeeded. copyOne is judged by its effect: the mesh must
    // have left the disc, otherwise the job gives 1 and the assertion below stops the test.
    const struct {
        const char* job;
        std::function<int()> run;
        const char* project;
    } jobs[] = {
        { "New", [&] { return manager.createProject(L"fan"); }, "fan" },
        { "an imported mesh",
            [&] {
                import.copyOne(platform::widePath(wex), platform::widePath(root / "Line 3" / "mesh"));
                return fs::exists(wex) ? 1 : 0;
            },
            "Line 3" },
    };
    for (const auto& job : jobs) {
        SCOPED_TRACE(job.job);
        std::vector<testing_support::DiscCall> trace;
        ASSERT_EQ(testing_support::runNotingSyncs(job.run, trace), 0);
        // Checks the recorded order for this job's own folder, since the folder's mere existence
        // would not tell whether its name was synced.
        EXPECT_EQ(testing_support::madeFolderFault(trace, root / job.project), "");
    }
}
