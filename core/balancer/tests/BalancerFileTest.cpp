/*
 * Checks how a balancing job is laid out on disk and how it is read back, working on real files in
 * a temporary folder. The shared fixture builds a two-plane job through the public calls and saves
 * it; the tests then reopen that file whole, cut short, with altered bytes, or as the source of a
 * copy or reset. Expected sizes follow one layout: a version word, the settings block, one entry
 * per plane, then the run records in run-major order.
 */
#include "core/balancer/ProjectBalancer.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/stream/InterfaceError.h"
#include "platform/FsPath.h"
#include "testing/GoldenBytes.h"
#include "testing/RecordBytes.h"
#include "testing/TempDir.h"

using namespace k6200;
using testing_support::GoldenBytes;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;
using testing_support::writtenBytes;

namespace {

// The temporary folder must stay declared before root, because members are initialised in
// declaration order and root is built from its path.
struct BalancerFolder {
    TempDir temp;
    std::wstring root = platform::widePath(temp.path());

    std::filesystem::path file(const std::string& name) const { return temp / name; }

    // A two-plane job on channels 2 and 3 whose initial and first trial runs are measured.
    void makeJob(const std::string& name) const
    {
        // The ASSERT macros return only from this helper, so a failure here does not by itself
        // stop the calling test. They also require the helper to return void.
        BalancerSettings settings;
        settings.rotorArrangement = InsideRotorTwoPlanes;
        ASSERT_EQ(createBalancerProject(root, platform::widePath(name), settings), InterfaceError::NoError);
        ProjectBalancer project;
        ASSERT_EQ(project.open(root, platform::widePath(name)), InterfaceError::NoError);
        // Channels 2 and 3 differ from the default 0 and 1 of a new table, so a later load shows
        // that the table really came from the file.
        ASSERT_TRUE(project.setPlaneTable({ BalancerPlaneEntry { 2 }, BalancerPlaneEntry { 3 } }));
        // Only the first run is added by hand; storing the last plane of a complete run appends
        // the next one.
        ASSERT_TRUE(project.addRun());
        const FILETIME now = fileTimeNow();
        project.storeMeasurement(0, 0, now, 0, 10.0, 0.0, 1500.0);
        project.storeMeasurement(0, 1, now, 0, 8.0, 90.0, 1500.0);
        // The trial masses have to be set before run 1 is measured, since setting plane 0's mass
        // clears its trial run and all later ones.
        project.setTrialMass(0, 10.0);
        project.setTrialMass(1, 10.0);
        project.storeMeasurement(1, 0, now, 0, 20.0, 0.0, 1500.0);
        project.storeMeasurement(1, 1, now, 0, 12.0, 60.0, 1500.0);
        ASSERT_EQ(project.getRunCount(), 3); // run 2 waits to be measured
        ASSERT_EQ(project.save(), InterfaceError::NoError);
    }
};

// Builds the expected start of a file. Each plane entry is a 4-byte size followed by the channel
// byte, and the size counts itself, hence 5.
std::vector<uint8_t> headerBytes(BalancerSettings& settings, std::initializer_list<uint8_t> channels)
{
    GoldenBytes bytes;
    bytes.u32(4).append(writtenBytes(settings));
    for (const uint8_t channel : channels) {
        bytes.u32(5).u8(channel);
    }
    return bytes;
}

} // namespace

TEST(BalancerFile, LayoutOfANewProject)
{
    BalancerFolder folder;
    BalancerSettings settings;
    settings.rotorArrangement = TwoOutsideRotors;
    settings.nominalSpeed = 12.5;
    ASSERT_EQ(createBalancerProject(folder.root, L"fan", settings), InterfaceError::NoError);
    const std::vector<uint8_t> bytes = readBytes(folder.file("fan"));
    // With two planes and no runs this is 4 + 177 + 10 = 191 bytes.
    ASSERT_EQ(bytes.size(), 4u + 177u + 2 * 5u);
    std::vector<uint8_t> expected = headerBytes(settings, { 0, 1 });
    // The time stamp is the save's: take it from the file.
    const auto time = bytes.begin() + 4 + 169;
    // The stamp fills the last 8 bytes of the settings block (169 + 8 = 177). It is tested for
    // being non-zero before it is copied into the expected bytes, as the copy would otherwise hide
    // a stamp that was never written.
    EXPECT_NE(std::vector<uint8_t>(time, time + 8), std::vector<uint8_t>(8, 0));
    std::copy(time, time + 8, expected.begin() + 4 + 169);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected);

    // Creating a project under a name already taken is refused, not treated as an overwrite.
    EXPECT_EQ(createBalancerProject(folder.root, L"fan", settings), InterfaceError::ItemExists);
}

TEST(BalancerFile, SavedJobLoadsWithItsRuns)
{
    BalancerFolder folder;
    folder.makeJob("rotor");
    const std::vector<uint8_t> bytes = readBytes(folder.file("rotor"));
    // Three runs of two planes give six records, including the two still empty ones of run 2: 191
    // + 6 * 253 = 1709 bytes.
    EXPECT_EQ(bytes.size(), 4u + 177u + 2 * 5u + 6 * 253u);
    // The job must be the only entry in the folder, so saving may leave no auxiliary file behind.
    EXPECT_EQ(testing_support::entryNames(folder.temp.path()), std::vector<std::string> { "rotor" });

    ProjectBalancer project;
    ASSERT_EQ(project.open(folder.root, L"rotor"), InterfaceError::NoError);
    EXPECT_EQ(project.isOpen, 1);
    EXPECT_EQ(project.getRunCount(), 3);
    EXPECT_EQ(project.getPlaneChannel(0), 2);
    EXPECT_EQ(project.getPlaneChannel(1), 3);
    EXPECT_TRUE(project.isRunComplete(1));
    double amplitude = 0.0;
    double phase = 0.0;
    // The effect of plane 0's trial mass on plane 1, which is kept in run 1.
    EXPECT_TRUE(project.getCoefficient(0, 1, amplitude, phase));
    // A coefficient of trial t sits in run t + 1, so the largest int32_t has to be rejected
    // without overflowing that sum.
    EXPECT_FALSE(project.getCoefficient(std::numeric_limits<int32_t>::max(), 0, amplitude, phase));
    EXPECT_TRUE(balancerProjectHasData(folder.root, L"rotor"));
}

// A file that ends among the run records still opens without error, but only whole runs survive.
// In the second case records 0 to 2 are intact, yet record 2 is plane 0 of run 1 and its partner
// is cut, so only run 0 remains.
TEST(BalancerFile, TruncatedLastRunLoadsTheCompleteRuns)
{
    BalancerFolder folder;
    folder.makeJob("rotor");
    std::vector<uint8_t> bytes = readBytes(folder.file("rotor"));
    const size_t runsStart = 4 + 177 + 2 * 5;
    struct Case {
        size_t length;
        int32_t runs;
    };
    const Case cases[] = {
        { runsStart + 5 * 253 + 100, 2 }, // inside plane 1 of run 2: run 2 drops its partial records
        { runsStart + 3 * 253 + 10, 1 }, // inside plane 1 of run 1: run 1 is gone, run 0 complete
        { runsStart + 2, 0 }, // inside the first record's size: nothing complete, nothing left
    };
    for (const Case& c : cases) {
        writeBytes(folder.file("cut"), { bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.length) });
        ProjectBalancer project;
        ASSERT_EQ(project.open(folder.root, L"cut"), InterfaceError::NoError) << c.length;
        EXPECT_EQ(project.getRunCount(), c.runs) << c.length;
    }
}

TEST(BalancerFile, VersionsAndDamage)
{
    BalancerFolder folder;
    folder.makeJob("rotor");
    const std::vector<uint8_t> bytes = readBytes(folder.file("rotor"));
    // Changing the lowest byte is enough because the version is a small little-endian number. The
    // body stays as saved, so version 3 is expected to load with the same layout as version 4.
    const auto withVersion = [&](uint32_t version) {
        std::vector<uint8_t> changed = bytes;
        changed[0] = static_cast<uint8_t>(version);
        return changed;
    };
    std::vector<uint8_t> damaged = bytes;
    // The low byte of the first record's size. A block of 2 bytes could not even hold its own
    // 4-byte size field, and this must be reported as an error, unlike a file that merely ends
    // early.
    damaged[4 + 177 + 2 * 5] = 2; // the first run's block states 2 bytes
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        int32_t code;
    };
    const Case cases[] = {
        { "version 3", withVersion(3), InterfaceError::NoError },
        { "version 2", withVersion(2), InterfaceError::BadVersionConvertable },
        { "version 0", withVersion(0), InterfaceError::BadVersionConvertable },
        { "version 5", withVersion(5), InterfaceError::BadVersion },
        { "damaged run", damaged, InterfaceError::StructSizeError },
        { "version only", { 4, 0, 0, 0 }, InterfaceError::Eof },
        { "empty", {}, InterfaceError::Eof },
    };
    for (const Case& c : cases) {
        writeBytes(folder.file("other"), c.file);
        ProjectBalancer project;
        EXPECT_EQ(project.open(folder.root, L"other"), c.code) << c.what;
        EXPECT_EQ(project.isOpen, c.code == InterfaceError::NoError ? 1 : 0) << c.what;
        // A failed open must leave no runs behind, whichever part of the file caused it.
        if (c.code != InterfaceError::NoError) {
            EXPECT_EQ(project.getRunCount(), 0) << c.what;
        }
    }
    ProjectBalancer project;
    EXPECT_EQ(project.open(folder.root, L"missing"), InterfaceError::FileDescriptor);
}

TEST(BalancerFile, WholeProjectOperations)
{
    BalancerFolder folder;
    folder.makeJob("rotor");

    // The source has three runs and channels 2 and 3; the copy must take over the channels and the
    // rotor arrangement but none of the runs.
    ASSERT_EQ(copyBalancerProject(folder.root, L"copy", L"rotor"), InterfaceError::NoError);
    ProjectBalancer copy;
    ASSERT_EQ(copy.open(folder.root, L"copy"), InterfaceError::NoError);
    EXPECT_EQ(copy.getRunCount(), 0);
    EXPECT_EQ(copy.getPlaneChannel(1), 3);
    EXPECT_EQ(copy.settings().rotorArrangement, InsideRotorTwoPlanes);
    EXPECT_FALSE(balancerProjectHasData(folder.root, L"copy"));
    EXPECT_EQ(copyBalancerProject(folder.root, L"copy", L"rotor"), InterfaceError::ItemExists);
    // When the source is absent, the copy reports the same code as opening a missing project.
    EXPECT_EQ(copyBalancerProject(folder.root, L"other", L"missing"), InterfaceError::FileDescriptor);

    // Resetting clears the measured data of the project in its own file, as the check reads it
    // back by name.
    ASSERT_EQ(resetBalancerProject(folder.root, L"rotor"), InterfaceError::NoError);
    EXPECT_FALSE(balancerProjectHasData(folder.root, L"rotor"));
}

// Creating, opening and saving each have to check the name themselves. Saving is tested through
// the public root and name fields, which can be set without any earlier open.
TEST(BalancerFile, NamesThatLeaveTheFolderAreRefused)
{
    BalancerFolder folder;
    for (const std::wstring name : { L"", L".", L"..", L"../x", L"a/b" }) {
        // An empty name counts as not specified, while the others are invalid, including "a/b",
        // which would lie below the root but not directly in it.
        const int32_t expected = name.empty() ? InterfaceError::FileNotSpecified : InterfaceError::InvalidName;
        EXPECT_EQ(createBalancerProject(folder.root, name, BalancerSettings()), expected);
        ProjectBalancer project;
        EXPECT_EQ(project.open(folder.root, name), expected);
        project.root = folder.root;
        project.name = name;
        EXPECT_EQ(project.save(), expected);
    }
    // None of the refused calls may have left a file or folder behind.
    EXPECT_TRUE(testing_support::entryNames(folder.temp.path()).empty());
}
