// A folder made to hold what a job then calls stored is on the disc with its name before the job
// ends: a power loss right after cannot take it, and what was stored in it, away.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <sys/syscall.h>

#include "core/export/MeasurementProject.h"
#include "core/export/tests/ExportFixture.h"
#include "core/files/DataDiscTransfers.h"
#include "core/files/FileCreation.h"
#include "core/measure/MeasParams.h"
#include "core/project/ProjectAnalyser.h"
#include "core/project/ProjectCreation.h"
#include "core/project/ProjectFolder.h"
#include "core/project/tests/ProjectTrees.h"
#include "core/stream/InterfaceError.h"
#include "core/thread/LongProcess.h"
#include "testing/FailAtCall.h"
#include "testing/SyncTrace.h"

using namespace k6200;
using namespace k6200::project_test;
namespace fs = std::filesystem;

namespace {

// The data disc is the folder "disc"; a storage error is noted.
class DiscOfAFolder : public DataDiscUser {
public:
    explicit DiscOfAFolder(std::wstring folder)
        : folder_(std::move(folder))
    {
    }
    std::wstring waitForDataDisc() override { return folder_; }
    // Runs the job within the call and hands its result back, so the job has ended when a test
    // looks at the disc.
    int runTransfer(DiscTransfer, LongProcess& job) override { return job.run(); }
    void showStorageError(int32_t code) override { shownError = code; }

    // Holds the last code shown; the second test reads the outcome of an export from here.
    int32_t shownError = 0;

private:
    std::wstring folder_;
};

} // namespace

TEST(NewFoldersOnDisc, ProjectAndModuleFoldersAreOnTheDiscWithTheirNamesBeforeTheJobEnds)
{
    ModuleFolder folder;
    ProjectAnalyser source;
    buildPlant(source.nodes);
    // The project that the template and notes rows start from.
    ASSERT_EQ(source.create(folder.root, L"Template"), 0);
    fs::create_directory(folder / "disc");
    DiscOfAFolder disc(platform::widePath(folder / "disc"));
    auto place = makeNode(12, 3, NodeMeasPlace, "Place");
    export_testing::MeasurementFixture live { MeasParams(DataTypeSpec) };
    ASSERT_TRUE(live.store(export_testing::timeOf(2024, 5, 1, 12, 0, 0), [](DataBuffer&) {}));

    // The rows run in order on the same folders, and the last one exports the project P that the
    // second made. Each row names the folders it has to put on the disc, relative to the module
    // folder.
    const struct {
        const char* job;
        std::function<bool()> run;
        std::vector<const char*> made;
    } jobs[] = {
        { "a folder with the missing ones above it",
            [&] { return makeDirectoriesOnDisc(platform::widePath(folder / "A/B/C")) == 0; }, { "A", "A/B", "A/B/C" } },
        { "a new analyser project", [&] { return createAnalyserProject(folder.root, L"P", *place) == 0; }, { "P" } },
        { "a project from a template",
            [&] { return createProjectFromTemplate(folder.root, L"Copy", L"Template") == 0; }, { "Copy" } },
        { "a project of a live measurement",
            [&] {
                // The buffer stays locked while the project is made from it.
                std::lock_guard guard(*live.buffer);
                return createMeasurementProject(folder.root, L"Live", nullptr, *live.buffer) == 0;
            },
            { "Live" } },
        { "a project's folder of notes", [&] { return !noticesFolderPath(folder.root, L"Template").empty(); },
            { "Template/notices" } },
        { "a project announced on the data disc, with its module folder",
            [&] {
                createProjectOnDataDisc(disc, L"Orvanalyser", L"P");
                // Success is judged by the script file that the call leaves in the project folder.
                return fs::exists(folder / "disc/Orvanalyser/P/script.orv");
            },
            { "disc/Orvanalyser", "disc/Orvanalyser/P" } },
        { "the module folder of an export to the data disc",
            [&] { return exportToDataDisc(disc, L"Orvroute", folder.root, { L"P" }); }, { "disc/Orvroute" } },
    };
    for (const auto& job : jobs) {
        SCOPED_TRACE(job.job);
        std::vector<testing_support::DiscCall> trace;
        // The job's true becomes 0 here. A job that fails ends the whole test, since a later row
        // can depend on its folders.
        ASSERT_EQ(testing_support::runNotingSyncs([&] { return job.run() ? 0 : 1; }, trace), 0);
        // Each level is checked by itself, because a folder's name is kept in the folder above it:
        // syncing A/B stores the name C but not the name A.
        for (const char* made : job.made) {
            EXPECT_EQ(testing_support::madeFolderFault(trace, folder / made), "");
        }
    }
}

// A new folder whose name cannot be put on the disc is not there: the job fails with the write
// error, or tells it where it told a folder it could not make.
TEST(NewFoldersOnDisc, AFolderWhoseNameDoesNotReachTheDiscIsNotMade)
{
    ModuleFolder folder;
    fs::create_directory(folder / "disc");
    DiscOfAFolder disc(platform::widePath(folder / "disc"));
    auto place = makeNode(12, 3, NodeMeasPlace, "Place");
    // Here run gives the error code, and made is the one folder whose name is kept from reaching
    // the disc.
    const struct {
        const char* job;
        std::function<int32_t()> run;
        const char* made;
    } jobs[] = {
        { "a folder", [&] { return makeDirectoryOnDisc(platform::widePath(folder / "F")); }, "F" },
        { "a folder below a new one", [&] { return makeDirectoriesOnDisc(platform::widePath(folder / "G/H")); }, "G/H" },
        { "a new analyser project", [&] { return createAnalyserProject(folder.root, L"P", *place); }, "P" },
        { "the module folder of an export to the data disc",
            [&] {
                // The list of projects is empty, which leaves the module folder to be made; the
                // error is picked up from showStorageError().
                exportToDataDisc(disc, L"Orvroute", folder.root, {});
                return disc.shownError;
            },
            "disc/Orvroute" },
    };
    for (const auto& job : jobs) {
        SCOPED_TRACE(job.job);
        // Resolved before the job makes the folder, which weakly_canonical allows for a missing
        // path, so that links in the path do not spoil the comparison with the descriptor's path.
        const fs::path made = fs::weakly_canonical(folder / job.made);
        bool failed = false;
        const int code = testing_support::runFailingAt(
            1,
            [&](const testing_support::TracedCall& call) {
                // A new name reaches the disc with a sync of the parent folder, so this picks the
                // call to fail. For G/H that is the sync of G, while the sync of the module
                // folder, which stores the name G, goes through.
                return (call.number == SYS_fsync || call.number == SYS_fdatasync)
                    && call.descriptorPath(0) == made.parent_path().string();
            },
            [&] { return job.run(); }, failed);
        // Proves that the failure took place: a job that does not sync the parent folder stops
        // here.
        ASSERT_TRUE(failed);
        EXPECT_EQ(code, InterfaceError::Write);
        EXPECT_FALSE(fs::exists(made));
    }
}
