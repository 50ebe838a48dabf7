#include "core/files/EntryPlacement.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>

#include "core/files/DirListing.h"
#include "core/files/FreshEntry.h"
#include "core/files/tests/FilesTestSupport.h"
#include "core/stream/InterfaceError.h"

namespace {

using namespace k6200;
using files_test::TracedDisc;
using files_test::wide;
using testing_support::entryNames;
using testing_support::readText;
namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

void writePlacedText(const fs::path& file, const std::string& text)
{
    testing_support::writeBytes(file, { text.begin(), text.end() });
}

void writePlacedFiles(const fs::path& folder, const Files& files)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, text] : files) {
        writePlacedText(folder / name, text);
    }
}

// The entries of the folder that a user sees (not hidden), with their contents.
Files visibleFiles(const fs::path& folder)
{
    Files files;
    for (const std::string& name : entryNames(folder)) {
        if (name.front() != '.') {
            files[name] = readText(folder / name);
        }
    }
    return files;
}

// The files that a listing of the folder shows, once it has cleared what stopped jobs left.
Files listedFiles(const fs::path& folder)
{
    std::vector<DirEntry> listed;
    EXPECT_EQ(listAndClean(listed, wide(folder), L"*"), InterfaceError::NoError);
    Files files;
    for (const DirEntry& entry : listed) {
        const fs::path path = folder / platform::fsPath(entry.name);
        files[path.filename().string()] = readText(path);
    }
    return files;
}

const Files newPair { { "a", "new a" }, { "b", "new b" } };

int replacePair(const fs::path& folder)
{
    FreshEntrySet pair({ wide(folder / "a"), wide(folder / "b") });
    writePlacedText(platform::fsPath(pair.path(0)), "new a");
    writePlacedText(platform::fsPath(pair.path(1)), "new b");
    return pair.replace();
}

// Earlier pairs: whole, of one file only, or none.
const Files earlierPairs[] = {
    { { "a", "old a" }, { "b", "old b" }, { "user.bck", "mine" } },
    { { "a", "old a" }, { "user.bck", "mine" } },
    { { "b", "old b" } },
    {},
};

// The pair stands as before the job or as the job wrote it, together with what else was there.
::testing::AssertionResult isOneResult(const Files& files, const Files& earlier)
{
    Files replaced = earlier;
    replaced.insert_or_assign("a", "new a");
    replaced.insert_or_assign("b", "new b");
    if (files == earlier || files == replaced) {
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    for (const auto& [name, text] : files) {
        failure << name << ": " << text << "; ";
    }
    return failure;
}

std::vector<std::string> namesOf(const Files& files)
{
    std::vector<std::string> names;
    for (const auto& entry : files) {
        names.push_back(entry.first);
    }
    return names;
}

} // namespace

// Two files that belong together take their names as one result: a kill at any step leaves the
// earlier pair or the new one, once the next listing of the folder has completed or undone what
// the job left half placed, and no side name of the job stays behind.
TEST(FreshEntrySet, APairKilledAnywhereIsLeftBothEarlierOrBothNew)
{
    testing_support::TempDir dir;
    for (const Files& earlier : earlierPairs) {
        SCOPED_TRACE(earlier.size());
        TracedDisc disc { true, 0, files_test::changesFile, testing_support::TraceStep::Kill };
        for (disc.n = 1;; ++disc.n) {
            writePlacedFiles(dir.path(), earlier);
            const auto run = files_test::runOnDisc(disc, dir / "a", [&] { return replacePair(dir.path()); });
            const Files listed = listedFiles(dir.path());
            EXPECT_TRUE(isOneResult(listed, earlier)) << "change " << disc.n;
            EXPECT_EQ(entryNames(dir.path()), namesOf(listed)) << "change " << disc.n;
            if (!run.reached) {
                EXPECT_EQ(run.code, InterfaceError::NoError);
                EXPECT_TRUE(isOneResult(listed, earlier) && listed.count("a") == 1 && listed.at("a") == "new a");
                break;
            }
        }
    }
}

// A disc that fails a sync or a rename at any step fails the job, which leaves the earlier pair or,
// where only the sync after the last rename failed, the new one; never one file new and the other
// earlier.
TEST(FreshEntrySet, APairThatMeetsADiscErrorIsLeftBothEarlierOrBothNew)
{
    testing_support::TempDir dir;
    const auto syncOrRename = [](const testing_support::TracedCall& call) {
        return files_test::isSync(call) || !call.renamedTo().empty();
    };
    for (const Files& earlier : earlierPairs) {
        SCOPED_TRACE(earlier.size());
        TracedDisc disc { true, 0, syncOrRename, testing_support::TraceStep::Fail };
        for (disc.n = 1;; ++disc.n) {
            writePlacedFiles(dir.path(), earlier);
            const auto run = files_test::runOnDisc(disc, dir / "a", [&] { return replacePair(dir.path()); });
            if (!run.reached) {
                EXPECT_EQ(run.code, InterfaceError::NoError);
                break;
            }
            SCOPED_TRACE("call " + std::to_string(disc.n));
            EXPECT_EQ(run.code, InterfaceError::Write);
            EXPECT_TRUE(isOneResult(visibleFiles(dir.path()), earlier));
            const Files listed = listedFiles(dir.path());
            EXPECT_TRUE(isOneResult(listed, earlier));
            EXPECT_EQ(entryNames(dir.path()), namesOf(listed));
        }
    }
}

// After a restart the process id in a stopped job's side names may be this very program's: the
// job is still told to have stopped, its replacement is undone at the next listing, and the next
// replacement of the name takes none of the names it left.
TEST(EntryPlacement, AJobStoppedBeforeARestartIsUndoneUnderThisProcesssOwnId)
{
    testing_support::TempDir dir;
    const fs::path target = dir / "Sample";
    const auto writeSample = [](const fs::path& folder, const std::string& script) {
        fs::create_directories(folder);
        writePlacedText(folder / "script", script);
    };
    writeSample(target, "old");
    const auto toTarget = [&](const testing_support::TracedCall& call) { return call.renamedTo() == target.string(); };
    const auto run = files_test::runOnDisc({ false, 1, toTarget, testing_support::TraceStep::Kill }, target, [&] {
        FreshEntry fresh(wide(target));
        fresh.makeFolder();
        writeSample(platform::fsPath(fresh.path()), "new");
        return fresh.replace();
    });
    ASSERT_TRUE(run.reached);
    ASSERT_FALSE(fs::exists(target));

    // The killed job's mark, "<boot>-<start>-<pid>-<n>", as the same job's would read after a
    // restart that gave this process its id.
    const std::string earlierTag = ".Sample.~replaced-";
    std::string mark;
    for (const std::string& name : entryNames(dir.path())) {
        if (name.rfind(earlierTag, 0) == 0) {
            mark = name.substr(earlierTag.size());
        }
    }
    ASSERT_EQ(std::count(mark.begin(), mark.end(), '-'), 3) << mark;
    const size_t pidStart = mark.find('-', mark.find('-') + 1) + 1;
    const std::string afterRestart = (mark.rfind("0123456789abcdef", 0) == 0 ? "fedcba9876543210" : "0123456789abcdef")
        + mark.substr(16, pidStart - 16) + std::to_string(::getpid()) + mark.substr(mark.rfind('-'));
    const auto restarted = [&](std::string text) {
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
            text.replace(at, mark.size(), afterRestart);
        }
        return text;
    };
    for (const std::string& name : entryNames(dir.path())) {
        if (name.find(".~placing-") != std::string::npos) {
            writePlacedText(dir / name, restarted(readText(dir / name)));
        }
        fs::rename(dir / name, dir / restarted(name));
    }
    ASSERT_EQ(entryNames(dir.path()).size(), 3u) << "the fresh folder, the earlier one and the plan";

    std::vector<DirEntry> listed;
    ASSERT_EQ(listValidFolders(listed, wide(dir.path()), L"script", L"*"), InterfaceError::NoError);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, L"Sample");
    EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> { "Sample" });
    EXPECT_EQ(readText(target / "script"), "old");

    FreshEntry fresh(wide(target));
    ASSERT_EQ(fresh.makeFolder(), InterfaceError::NoError);
    writeSample(platform::fsPath(fresh.path()), "new");
    ASSERT_EQ(fresh.replace(), InterfaceError::NoError);
    EXPECT_EQ(readText(target / "script"), "new");
    EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> { "Sample" });
}

// A job never writes under a side name that is there already, even one of this very process.
TEST(EntryPlacement, ANameThatIsThereIsNeverTaken)
{
    testing_support::TempDir dir;
    const fs::path target = dir / "P1";
    fs::create_directories(target);
    // The next marks this process gives, their numbers counting on from this one's.
    std::string next;
    unsigned number = 0;
    {
        const platform::JobMark probe;
        const std::string name = probe.sideName(target, platform::SideKind::Earlier).filename().string();
        next = name.substr(0, name.rfind('-') + 1);
        number = static_cast<unsigned>(std::stoul(name.substr(name.rfind('-') + 1)));
    }
    std::vector<std::string> taken;
    for (unsigned n = number + 1; n <= number + 4; ++n) {
        taken.push_back(next + std::to_string(n));
        fs::create_directories(dir / taken.back());
        writePlacedText(dir / taken.back() / "script", "kept");
    }
    FreshEntry fresh(wide(target));
    ASSERT_EQ(fresh.makeFolder(), InterfaceError::NoError);
    writePlacedText(platform::fsPath(fresh.path()) / "script", "new");
    ASSERT_EQ(fresh.replace(), InterfaceError::NoError);
    EXPECT_EQ(readText(target / "script"), "new");
    for (const std::string& name : taken) {
        EXPECT_EQ(readText(dir / name / "script"), "kept") << name;
    }
}

// A folder placed over an earlier one, on a file system that swaps two names and on one that
// cannot: the earlier folder stays when the placement fails, nothing of the job is left behind
// either way, and a user's folder named as a backup is never touched.
TEST(EntryPlacement, AFolderTakesItsNameOrLeavesTheEarlierOneAndNothingBehind)
{
    testing_support::TempDir dir;
    struct Case {
        const char* what;
        const char* target;
        bool earlier, fresh;
        int32_t code;
        const char* expected; // what the target folder ends with, nothing for none
    };
    const Case cases[] = {
        { "over an earlier folder", "set", true, true, InterfaceError::NoError, "new" },
        { "where none was", "set", false, true, InterfaceError::NoError, "new" },
        { "with no fresh folder", "set", true, false, InterfaceError::Write, "old" },
        { "into a missing parent", "missing/set", false, true, InterfaceError::Write, nullptr },
    };
    for (const bool swaps : { true, false }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (swaps ? "" : " without the swap"));
            writePlacedFiles(dir.path(), {});
            const fs::path target = dir / c.target;
            fs::create_directories(dir / "set.bck");
            writePlacedText(dir / "set.bck" / "data", "mine");
            if (c.earlier) {
                fs::create_directories(target);
                writePlacedText(target / "data", "old");
            }
            if (c.fresh) {
                fs::create_directories(dir / "fresh");
                writePlacedText(dir / "fresh" / "data", "new");
            }
            const auto run = files_test::runOnDisc({ swaps, 0, {}, testing_support::TraceStep::Go }, target, [&] {
                const platform::JobMark job;
                return placeTogether({ { wide(dir / "fresh"), wide(target) } }, job);
            });
            EXPECT_EQ(run.code, c.code);
            EXPECT_EQ(readText(dir / "set.bck" / "data"), "mine");
            std::vector<std::string> names { "set.bck" };
            if (c.expected != nullptr) {
                EXPECT_EQ(readText(target / "data"), c.expected);
                names.insert(names.begin(), "set");
            }
            EXPECT_EQ(entryNames(dir.path()), names);
        }
    }
}

namespace {

// A plan as a placement writes it: target, fresh and earlier name of each entry, each ended by a
// 0 byte, and one more at the end.
void writePlan(const fs::path& plan, const std::vector<std::array<std::string, 3>>& entries)
{
    std::string text;
    for (const auto& entry : entries) {
        for (const std::string& name : entry) {
            text += name + '\0';
        }
    }
    writePlacedText(plan, text + '\0');
}

} // namespace

// Plans left on a disc that name a user's own folders, as a fresh or an earlier entry or as a
// target that the plan is not of: the listing leaves the user's folders as they are.
TEST(EntryPlacement, APlanThatNamesAUsersFolderLeavesItAlone)
{
    testing_support::TempDir dir;
    std::string job;
    {
        const platform::JobMark stopped;
        const std::string plan = stopped.sideName(dir / "x", platform::SideKind::Plan).filename().string();
        const std::string tag = ".~placing-";
        job = plan.substr(plan.find(tag) + tag.size());
    }
    const auto side = [&](const std::string& target, const char* kind) { return "." + target + ".~" + kind + "-" + job; };
    const struct {
        const char* what;
        std::string plan;
        std::vector<std::array<std::string, 3>> entries;
        std::vector<std::string> madeHidden;
    } cases[] = {
        { "a user's folder as the fresh entry", side("Fan", "placing"), { { "Fan", "Pump", side("Fan", "replaced") } }, {} },
        { "a user's folder as the earlier entry", side("Fan", "placing"),
            { { "Fan", side("Fan", "replacing"), "Pump" } }, {} },
        { "a target the plan is not of", side("Fan", "placing"),
            { { "Pump", side("Pump", "replacing"), side("Pump", "replaced") },
                { "Fan", side("Fan", "replacing"), side("Fan", "replaced") } },
            { side("Fan", "replacing") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writePlacedFiles(dir.path(), {});
        for (const char* name : { "Pump", "Fan" }) {
            fs::create_directories(dir / name);
            writePlacedText(dir / name / "script", name);
        }
        for (const std::string& name : c.madeHidden) {
            fs::create_directories(dir / name);
        }
        writePlan(dir / c.plan, c.entries);

        std::vector<DirEntry> listed;
        ASSERT_EQ(listValidFolders(listed, wide(dir.path()), L"script", L"*"), InterfaceError::NoError);
        EXPECT_EQ(listed.size(), 2u);
        EXPECT_EQ(readText(dir / "Pump" / "script"), "Pump");
        EXPECT_EQ(readText(dir / "Fan" / "script"), "Fan");
    }
}

// A placement without the swap, killed as a fresh entry was to take its name, whose fresh entry is
// then removed (a PC shows hidden names): the next listing gives every earlier entry back.
TEST(EntryPlacement, AFreshEntryRemovedBeforeItTookItsNameGivesTheEarlierEntriesBack)
{
    testing_support::TempDir dir;
    const struct {
        const char* what;
        bool folders; // the entries are folders holding a "script"
        Files earlier;
        const char* cut; // the target whose fresh entry was to take its name
        std::function<int()> place;
    } cases[] = {
        { "a folder", true, { { "set", "old" } }, "set",
            [&] {
                FreshEntry fresh(wide(dir / "set"));
                fresh.makeFolder();
                writePlacedText(platform::fsPath(fresh.path()) / "script", "new");
                return fresh.replace();
            } },
        { "the second of a pair", false, earlierPairs[0], "b", [&] { return replacePair(dir.path()); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writePlacedFiles(dir.path(), {});
        for (const auto& [name, text] : c.earlier) {
            if (c.folders) {
                fs::create_directories(dir / name);
                writePlacedText(dir / name / "script", text);
            } else {
                writePlacedText(dir / name, text);
            }
        }
        const fs::path cut = dir / c.cut;
        const auto toCut = [&](const testing_support::TracedCall& call) { return call.renamedTo() == cut.string(); };
        const auto run = files_test::runOnDisc({ false, 1, toCut, testing_support::TraceStep::Kill }, cut, c.place);
        ASSERT_TRUE(run.reached);
        ASSERT_FALSE(fs::exists(cut));
        const std::string fresh = "." + std::string(c.cut) + ".~replacing-";
        for (const std::string& name : entryNames(dir.path())) {
            if (name.rfind(fresh, 0) == 0) {
                fs::remove_all(dir / name);
            }
        }

        std::vector<DirEntry> listed;
        ASSERT_EQ(listAndClean(listed, wide(dir.path()), L"*"), InterfaceError::NoError);
        EXPECT_EQ(entryNames(dir.path()), namesOf(c.earlier));
        for (const auto& [name, text] : c.earlier) {
            EXPECT_EQ(readText(c.folders ? dir / name / "script" : dir / name), text) << name;
        }
    }
}
