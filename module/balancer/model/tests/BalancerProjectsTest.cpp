/*
 * Takes project files through their life in one folder: create, list, measure, copy, rework,
 * rename, delete and copy to the data disc. The steps build on each other, so their order matters:
 * "a" needs a stored run before it is copied, and "b" must last to the end, first as the name a
 * rename may not take and then as the file for the disc. Two small helpers replace the user
 * interface, one handing over the disc and the other recording the list.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/balancer/ProjectBalancer.h"
#include "core/files/DataDiscTransfers.h"
#include "core/thread/LongProcess.h"
#include "core/util/FileModifiedTime.h"
#include "module/balancer/model/BalancerProjects.h"
#include "testing/TempDir.h"

using namespace k6200;
namespace fs = std::filesystem;

namespace {

// The disc is there at once and jobs run in place.
class DiscUser : public DataDiscUser {
public:
    // An ordinary temporary folder in the test, so no real disc is needed.
    std::wstring disc;
    std::wstring waitForDataDisc() override { return disc; }
    int runTransfer(DiscTransfer, LongProcess& job) override { return job.run(); }
    // Storage errors are dropped here, so a failed transfer shows only in the result of
    // copyToFlash.
    void showStorageError(int32_t) override { }
};

// Names and times grow together: the same index in both vectors belongs to one listed item.
class Names : public ProjectList {
public:
    std::vector<std::wstring> names;
    std::vector<int64_t> times;
    void addItem(const std::wstring& label, int32_t, const std::vector<std::wstring>& values, int64_t timeStamp) override
    {
        EXPECT_TRUE(values.empty()) << "a value would be drawn after the name";
        names.push_back(label);
        times.push_back(timeStamp);
    }
};

} // namespace

TEST(BalancerProjects, FilesInTheModuleFolderWithTheDiscCopyKept)
{
    testing_support::TempDir local;
    testing_support::TempDir disc;
    DiscUser user;
    user.disc = disc.path().wstring();
    BalancerProjects projects(user);
    projects.rootFolder = local.path().wstring();

    ASSERT_EQ(projects.createProject(L"b"), 0);
    ASSERT_EQ(projects.createProject(L"a"), 0);
    EXPECT_NE(projects.createProject(L"a"), 0) << "a name is taken once";
    EXPECT_NE(projects.createProject(L"../x"), 0) << "no way out of the folder";
    Names list;
    projects.fillList(list);
    // "b" was created first, so the list does not follow the order of creation.
    EXPECT_EQ(list.names, (std::vector<std::wstring> { L"a", L"b" }));
    ASSERT_EQ(list.times.size(), 2U);
    // The file's time is read before the block below saves "a" again, which would change it.
    EXPECT_EQ(list.times[0], fileTimeTicks(fileModifiedTime(local.path() / "a"))) << "the file's own time";
    EXPECT_NE(list.times[0], 0);

    // Runs of "a"; the copy takes its settings but none of its runs.
    {
        // The block ends this object's life before the same file is copied, reworked and renamed.
        ProjectBalancer project;
        ASSERT_EQ(project.open(projects.rootFolder, L"a"), 0);
        BalancerSettings settings = project.settings();
        settings.bladeCount = 7;
        project.setSettings(settings);
        project.addRun();
        project.storeMeasurement(0, 0, fileTimeNow(), 1, 5.0, 0.0, 3000.0);
        ASSERT_EQ(project.save(), 0);
    }
    // A stored measurement makes the difference: "a" has one, while "b" and the fresh copy "c" do
    // not.
    EXPECT_TRUE(projects.isValidProject(L"a"));
    EXPECT_FALSE(projects.isValidProject(L"b"));
    ASSERT_EQ(projects.copyProject(L"a", L"c"), 0);
    EXPECT_FALSE(projects.isValidProject(L"c"));
    ProjectBalancer copy;
    ASSERT_EQ(copy.open(projects.rootFolder, L"c"), 0);
    EXPECT_EQ(copy.settings().bladeCount, 7);

    // Rework takes away the validity but leaves the file, which the rename below still needs.
    ASSERT_EQ(projects.reworkProject(L"a"), 0);
    EXPECT_FALSE(projects.isValidProject(L"a"));
    ASSERT_EQ(projects.renameProject(L"a", L"d"), 0);
    EXPECT_TRUE(fs::exists(local / "d"));
    EXPECT_NE(projects.renameProject(L"d", L"b"), 0) << "never over another project";
    ASSERT_EQ(projects.deleteProject(L"d"), 0);
    EXPECT_FALSE(fs::exists(local / "d"));

    ASSERT_TRUE(projects.copyToFlash({ L"b" }));
    EXPECT_TRUE(fs::is_regular_file(disc / "Orvbalancer" / "b"));
}
