#include "core/project/ProjectManager.h"

#include <gtest/gtest.h>

#include "core/files/DataDiscTransfers.h"
#include "core/stream/InterfaceError.h"
#include "core/thread/LongProcess.h"
#include "platform/FsPath.h"
#include "testing/LogCapture.h"
#include "testing/ReadOnlyFolder.h"
#include "testing/TempDir.h"

using namespace k6200;
using testing_support::entryNames;
using testing_support::TempDir;

namespace {

// Parent folders are created as needed, so one call makes a whole project. An empty text gives an
// empty file, which is enough for a marker.
void writeText(const std::filesystem::path& file, const std::string& text = "x")
{
    std::filesystem::create_directories(file.parent_path());
    testing_support::writeBytes(file, { text.begin(), text.end() });
}

// Plays the user interface: the disc is there at once (or never), jobs run in place.
class DiscUser : public DataDiscUser {
public:
    // An empty path stands for no disc.
    std::wstring disc;
    std::vector<DiscTransfer> transfers;
    std::vector<int> results;
    std::vector<int32_t> errors;
    // Counting the requests lets a test show that a call gave up before it looked for the disc.
    int discRequests = 0;

    std::wstring waitForDataDisc() override
    {
        ++discRequests;
        return disc;
    }
    // The job runs on the calling thread and its code is both kept and returned. Both lists grow
    // by one for each transfer, so their sizes also tell how many jobs ran.
    int runTransfer(DiscTransfer transfer, LongProcess& job) override
    {
        transfers.push_back(transfer);
        results.push_back(job.run());
        return results.back();
    }
    void showStorageError(int32_t code) override { errors.push_back(code); }
};

// A module whose projects are plain folders.
class FolderProjects : public ProjectManagerForDirectories {
public:
    using ProjectManagerForDirectories::ProjectManagerForDirectories;

    bool offersFlashCopy() const override { return true; }
    bool offersExport() const override { return false; }
    int32_t createProject(const std::wstring&) override { return InterfaceError::NoError; }
    int32_t copyProject(const std::wstring&, const std::wstring&) override { return InterfaceError::NoError; }
    int32_t reworkProject(const std::wstring&) override { return InterfaceError::NoError; }
    // Every folder is accepted here, so whatever the listing leaves out was sorted out by the base
    // class.
    bool isValidProject(const std::wstring&) override { return true; }
    // Import goes straight to the base class, which looks for the disc and runs the job.
    void importFromFlash() override { importProjects(); }
    bool canExportData(const std::wstring&) override { return true; }
    void exportProject(const std::vector<std::wstring>&) override { }
    bool canExportProject(const std::wstring&) override { return true; }
};

// Labels are kept in the order they arrive, which makes the sorting visible. Each row must come
// with zero time stamp and identifier and no values, as plain folders supply none of these.
class Rows : public ProjectList {
public:
    std::vector<std::wstring> labels;
    void addItem(const std::wstring& label, int32_t identifier, const std::vector<std::wstring>& values,
        int64_t timeStamp) override
    {
        EXPECT_EQ(timeStamp, 0);
        EXPECT_EQ(identifier, 0);
        EXPECT_TRUE(values.empty());
        labels.push_back(label);
    }
};

// Members are built in the order they are declared: temp must come before the paths made from it,
// and user before the manager that receives it. Destruction runs backwards, so the temporary
// directory goes last.
struct Fixture {
    TempDir temp;
    std::filesystem::path root = temp / "data" / "Orvwex";
    std::filesystem::path disc = temp / "disc";
    DiscUser user;
    FolderProjects manager { user };

    Fixture()
    {
        std::filesystem::create_directories(root);
        std::filesystem::create_directories(disc);
        user.disc = platform::widePath(disc);
        manager.rootFolder = platform::widePath(root);
        // The same name is used for the module's folder on the disc, so exports land in
        // disc/Orvwex. That folder is not made here.
        manager.moduleFolder = L"Orvwex";
    }
};

} // namespace

TEST(ProjectManager, ListsValidFoldersByNameIgnoringCase)
{
    Fixture f;
    // A comparison by character code would put "Gamma" first, since capitals sort before small
    // letters.
    for (const char* name : { "beta", "Gamma", "alpha" }) {
        writeText(f.root / name / "mesh");
    }
    writeText(f.root / "file.txt");
    // The file error.orv marks a folder whose job did not finish.
    writeText(f.root / "unfinished" / "error.orv");
    Rows rows;
    f.manager.fillList(rows);
    EXPECT_EQ(rows.labels, (std::vector<std::wstring> { L"alpha", L"beta", L"Gamma" }));
    // A folder an interrupted job left behind is cleaned up by the listing.
    EXPECT_FALSE(std::filesystem::exists(f.root / "unfinished"));
}

TEST(ProjectManager, RenameNeverReplacesAProject)
{
    Fixture f;
    writeText(f.root / "old" / "mesh", "old");
    writeText(f.root / "other" / "mesh", "other");
    std::filesystem::create_directories(f.root / "empty");
    EXPECT_EQ(f.manager.renameProject(L"old", L"other"), InterfaceError::ItemExists);
    // Even an empty folder of that name stays what it is.
    EXPECT_EQ(f.manager.renameProject(L"old", L"empty"), InterfaceError::ItemExists);
    EXPECT_EQ(entryNames(f.root), (std::vector<std::string> { "empty", "old", "other" }));
    EXPECT_EQ(f.manager.renameProject(L"old", L"new"), InterfaceError::NoError);
    EXPECT_EQ(entryNames(f.root), (std::vector<std::string> { "empty", "new", "other" }));
    // A missing source is reported as a write error, not as a name error.
    EXPECT_EQ(f.manager.renameProject(L"gone", L"any"), InterfaceError::Write);
}

TEST(ProjectManager, NamesOutsideTheRootAreRefused)
{
    Fixture f;
    writeText(f.root / "project" / "mesh");
    // This file lies next to the root, in the folder that "../data" leads to, and shows whether a
    // refused name reached outside.
    writeText(f.temp / "data" / "keep.txt");
    struct Case {
        std::wstring name;
        int32_t code;
    };
    // An empty name has its own code; the other five are refused as invalid, among them a path to
    // something that does exist inside a project.
    const Case cases[] = {
        { L"", InterfaceError::FileNotSpecified },
        { L".", InterfaceError::InvalidName },
        { L"..", InterfaceError::InvalidName },
        { L"../data", InterfaceError::InvalidName },
        { L"project/mesh", InterfaceError::InvalidName },
        { L"a\\b", InterfaceError::InvalidName },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.manager.deleteProject(c.name), c.code);
        EXPECT_EQ(f.manager.renameProject(L"project", c.name), c.code);
        EXPECT_EQ(f.manager.renameProject(c.name, L"moved"), c.code);
        // The valid project comes first in the list, and the disc must still be empty afterwards:
        // one bad name refuses the whole copy before anything is written.
        EXPECT_FALSE(f.manager.copyToFlash({ L"project", c.name }));
        // No code comes back from setCurrent, so its refusal shows only in the folder listings
        // after the loop.
        f.manager.setCurrent(c.name);
    }
    EXPECT_EQ(entryNames(f.temp / "data"), (std::vector<std::string> { "Orvwex", "keep.txt" }));
    EXPECT_EQ(entryNames(f.root), std::vector<std::string> { "project" });
    EXPECT_TRUE(entryNames(f.disc).empty());
    // An ordinary name still works, so the refusals above are due to the names.
    EXPECT_EQ(f.manager.deleteProject(L"project"), InterfaceError::NoError);
    EXPECT_TRUE(entryNames(f.root).empty());
}

TEST(ProjectManager, CopiesProjectsToTheDataDisc)
{
    Fixture f;
    writeText(f.root / "pump" / "mesh", "pump mesh");
    writeText(f.root / "fan" / "data" / "result", "fan result");

    EXPECT_FALSE(f.manager.copyToFlash({}));
    EXPECT_EQ(f.user.discRequests, 0); // the disc is not even looked for

    ASSERT_TRUE(f.manager.copyToFlash({ L"pump", L"fan" }));
    // Two projects travel in a single job.
    EXPECT_EQ(f.user.transfers, std::vector<DiscTransfer> { DiscTransfer::Export });
    const auto bytes = testing_support::readBytes(f.disc / "Orvwex" / "fan" / "data" / "result");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "fan result");
    EXPECT_TRUE(std::filesystem::exists(f.disc / "Orvwex" / "pump" / "mesh"));

    // Making a project current puts script.orv into its folder on the disc. For "new", which was
    // never exported, that folder is created and holds nothing else.
    f.manager.setCurrent(L"pump");
    f.manager.setCurrent(L"new");
    EXPECT_TRUE(std::filesystem::exists(f.disc / "Orvwex" / "pump" / "script.orv"));
    EXPECT_EQ(entryNames(f.disc / "Orvwex" / "new"), std::vector<std::string> { "script.orv" });

    // Without a disc nothing is copied.
    f.user.disc.clear();
    EXPECT_FALSE(f.manager.copyToFlash({ L"pump" }));
}

TEST(ProjectManager, ImportsPreparedProjectsFromTheDataDisc)
{
    Fixture f;
    testing_support::LogCapture log;
    // The marker script.qtx asks for an import. A folder with script.orv instead is passed over,
    // as the check of the root shows.
    writeText(f.disc / "Orvwex" / "prepared" / "script.qtx", "");
    writeText(f.disc / "Orvwex" / "prepared" / "mesh", "from the PC");
    writeText(f.disc / "Orvwex" / "exported" / "script.orv", "");
    // The local project of the same name holds a file the disc lacks, so a merge would be noticed.
    writeText(f.root / "prepared" / "stale", "old");

    f.manager.importFromFlash();
    EXPECT_EQ(f.user.transfers, std::vector<DiscTransfer> { DiscTransfer::Import });
    EXPECT_EQ(entryNames(f.root), std::vector<std::string> { "prepared" });
    // The import replaces the local folder's contents and takes the exchange marker off both copies.
    EXPECT_EQ(entryNames(f.root / "prepared"), std::vector<std::string> { "mesh" });
    EXPECT_EQ(entryNames(f.disc / "Orvwex" / "prepared"), std::vector<std::string> { "mesh" });
    EXPECT_TRUE(log.contains("To import: prepared"));

    // Nothing to import runs no job.
    f.manager.importFromFlash();
    // The count stays at one because the first import removed the marker.
    EXPECT_EQ(f.user.transfers.size(), 1u);
}

// A write-protected stick keeps the PC's marker: the page then leaves the local project as it is
// and says why, at every entry, so what was measured into it since is never replaced.
TEST(ProjectManager, AProjectWhoseMarkerStaysOnTheDiscIsNotImported)
{
    Fixture f;
    const std::filesystem::path prepared = f.disc / "Orvwex" / "prepared";
    writeText(prepared / "script.qtx", "");
    writeText(prepared / "mesh", "from the PC");
    writeText(f.root / "prepared" / "mesh", "measured here");
    {
        // Deleting a file needs write permission on its folder, so the marker cannot be removed
        // while this object lives. The end of the block unlocks it.
        testing_support::ReadOnlyFolder locked(prepared);
        f.manager.importFromFlash();
        // Written between the two attempts, this file shows that the second one spares newer
        // results as well.
        writeText(f.root / "prepared" / "data" / "Data_00009.bin", "stored since");
        f.manager.importFromFlash();
    }
    // Both attempts ran a job and failed, so the refusal is reported each time.
    EXPECT_EQ(f.user.results, (std::vector<int> { InterfaceError::Write, InterfaceError::Write }));
    EXPECT_EQ(entryNames(f.root), std::vector<std::string> { "prepared" });
    EXPECT_EQ(entryNames(f.root / "prepared"), (std::vector<std::string> { "data", "mesh" }));
    EXPECT_TRUE(std::filesystem::exists(f.root / "prepared" / "data" / "Data_00009.bin"));
    const auto mesh = testing_support::readBytes(f.root / "prepared" / "mesh");
    EXPECT_EQ(std::string(mesh.begin(), mesh.end()), "measured here");

    // Unlocked, the stick's project is taken, once.
    f.manager.importFromFlash();
    EXPECT_EQ(f.user.results.back(), InterfaceError::NoError);
    // The import that succeeds replaces the folder's contents, including the data stored before
    // it.
    EXPECT_EQ(entryNames(f.root / "prepared"), std::vector<std::string> { "mesh" });
    writeText(f.root / "prepared" / "data" / "Data_00009.bin", "stored since");
    f.manager.importFromFlash();
    // With the marker gone no fourth job runs, and the newly stored result stays.
    EXPECT_EQ(f.user.results.size(), 3u);
    EXPECT_TRUE(std::filesystem::exists(f.root / "prepared" / "data" / "Data_00009.bin"));
}
